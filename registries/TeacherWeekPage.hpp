#pragma once

#include <functional>

#include "registries/RecordPage.hpp"

class QLineEdit;

namespace registries {

// The teacher's "Semana": the fewest and the most days a week with lessons the teacher wishes for (empty: no
// limit). Alterar, Gravar and Desfazer act on the two fields; the generator avoids going beyond them.
class TeacherWeekPage : public RecordPage {
    Q_OBJECT

public:
    // teacher: the key of the tab's current row; header: the text above the fields.
    TeacherWeekPage(PagedRegistryTab& tab, std::function<int()> teacher, std::function<QString()> header,
                    QWidget* parent = nullptr);

    QLineEdit* minimumEdit() const { return m_minimum; }
    QLineEdit* maximumEdit() const { return m_maximum; }

private:
    bool reread() override;
    void setFieldsEnabled(bool enabled) override;
    void focusFields() override;
    bool save() override;

    QLineEdit* m_minimum;
    QLineEdit* m_maximum;
};

} // namespace registries
