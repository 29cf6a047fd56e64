#pragma once

#include <functional>

#include <QWidget>

#include "registries/RegistrySubPage.hpp"

class QLabel;
class QLineEdit;

namespace registries {

class PagedRegistryTab;

// The teacher's "Semana": the fewest and the most days a week with lessons the teacher wishes for (empty: no
// limit). Alterar, Gravar and Desfazer act on the two fields; the generator avoids going beyond them.
class TeacherWeekPage : public QWidget, public RegistrySubPage {
    Q_OBJECT

public:
    // teacher: the key of the tab's current row; header: the text above the fields.
    TeacherWeekPage(PagedRegistryTab& tab, std::function<int()> teacher, std::function<QString()> header,
                    QWidget* parent = nullptr);

    QLineEdit* minimumEdit() const { return m_minimum; }
    QLineEdit* maximumEdit() const { return m_maximum; }

    bool enter() override;
    void alterar() override;
    void gravar() override;
    void desfazer() override;
    void voltar() override;

private:
    void show(bool editing);
    bool reread();

    PagedRegistryTab& m_tab;
    std::function<int()> m_teacher;
    std::function<QString()> m_header;
    QLabel* m_headerLabel;
    QLineEdit* m_minimum;
    QLineEdit* m_maximum;
    bool m_editing = false;
};

} // namespace registries
