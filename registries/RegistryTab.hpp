#pragma once

#include <QWidget>

#include "registries/RecordEditor.hpp"
#include "registries/RegistryButtons.hpp"
#include "ui/GridColumn.hpp"

class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableView;

namespace registries {

// What distinguishes one plain registry tab from another.
struct RegistryTabSetup {
    QString objectName;
    ButtonNames buttons;
    QString gridName;                          // "DBGrid1", ...
    const rules::Registry* registry = nullptr; // the table's rules, from rules/Registries.hpp
    QList<GridColumn> gridColumns;
    bool showCount = false; // "Registros:" and the number of rows below the grid
    QString pageCaption;    // when set, grid and fields sit on a single page tab of this caption ("Dados")
};

// A registry tab of one table: the button bar above, the browse grid covering the edit fields until a row is
// created or changed. The tab subclass builds its fields into form() and binds them through editor():
//
//   InstitutionTab::InstitutionTab(AppContext& context, QWidget* parent)
//       : RegistryTab(context, setup(), parent) {
//       auto* name = CapitalsValidator::edit("nameEdit", db::length::kInstitutionName);
//       editor().bind(name, db::col::NOME);
//       RegistryForm fields(form());
//       fields.addRow("&Nome", name);
//       fields.finish();
//   }
//
// Keys: Enter on the grid runs Alterar, Enter in the fields Gravar, Esc Desfazer. A double click runs Alterar.
class RegistryTab : public QWidget, public RegistryPage {
    Q_OBJECT

public:
    RegistryTab(AppContext& context, RegistryTabSetup setup, QWidget* parent = nullptr);
    ~RegistryTab() override;

    RecordEditor& editor() { return *m_editor; }
    RegistryButtons& buttons() { return *m_buttons; }
    QTableView* grid() const { return m_grid; }
    QWidget* form() const { return m_form; }
    QLabel* countLabel() const { return m_count; }
    // The key field every tab shows first: read only, nine digits.
    QLineEdit* keyField() const { return m_key; }

    void returnToBrowsing() override;
    void load() override;

protected:
    // Run after the layout follows the editing state; a tab shows or hides its own extra widgets here.
    virtual void editingChanged(bool editing) { Q_UNUSED(editing); }
    // A double click or Enter on the grid: "Alterar" of the tab's rows, with the tab's own checks.
    virtual void alterFromGrid() { m_editor->changeCurrent(); }

private:
    void applyEditing(bool editing);
    void updateCount();

    AppContext& m_context;
    RecordEditor* m_editor;
    RegistryButtons* m_buttons;
    QStackedWidget* m_stack;
    QWidget* m_browsePage;
    QTableView* m_grid;
    QWidget* m_form;
    QLabel* m_count;
    QLineEdit* m_key;
};

} // namespace registries
