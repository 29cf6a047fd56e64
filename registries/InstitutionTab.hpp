#pragma once

#include "registries/RegistryTab.hpp"

class QComboBox;
class QLabel;

namespace registries {

// "(2) Instituição ": the ESCOLA rows.
class InstitutionTab : public RegistryTab {
    Q_OBJECT

public:
    explicit InstitutionTab(AppContext& context, QWidget* parent = nullptr);

    static QStringList categories();
    static QStringList states();

protected:
    // "Categoria" and "Estado" are shown only while a row is edited.
    void editingChanged(bool editing) override;

private:
    QList<QWidget*> m_lists;
};

} // namespace registries
