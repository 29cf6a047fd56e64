#pragma once

#include <QDialog>

#include "db/ResultSet.hpp"
#include "ui/Dialogs.hpp"
#include "ui/GridColumn.hpp"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;

namespace app {

// A search-and-edit window: the page "Pesquisar" finds rows, the page "Formulário" edits one; only one of the
// two tabs is visible at a time. Subclasses name the grid's columns, add their fields and do the work.
class SearchEditDialog : public QDialog {
    Q_OBJECT

public:
    explicit SearchEditDialog(registries::Dialogs& dialogs, QWidget* parent = nullptr);
    ~SearchEditDialog() override;

    // "Alternar": shows the other page.
    void switchPage();
    bool isSearchPageShown() const;
    bool isEditing() const { return m_editing; }
    // The column name of the searchable column chosen.
    QString searchColumn() const;

    QTabWidget* pages() const { return m_pages; }
    QComboBox* columnList() const { return m_columns; }
    QLabel* columnCaption() const { return m_columnCaption; }
    QLineEdit* filterField() const { return m_filter; }
    QComboBox* activeList() const { return m_active; }
    QTableWidget* grid() const { return m_grid; }
    QPushButton* searchButton() const { return m_search; }
    QPushButton* newButton() const { return m_new; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* undoButton() const { return m_undo; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* changeButton() const { return m_change; }
    QPushButton* formSwitchButton() const { return m_formSwitch; }
    // "Novo" on the search page: opens the form on a new row.
    QPushButton* searchNewButton() const { return m_searchNew; }
    QPushButton* closeButton() const { return m_close; }
    QStatusBar* statusBar() const { return m_status; }

protected:
    // The grid's columns; every one is visible and searchable, in this order. Selects the first for searching.
    void setGridColumns(const QList<registries::GridColumn>& columns);
    void selectSearchColumn(int index);
    // The fields of one row, enabled only while editing.
    QWidget* formFields() const { return m_fields; }
    registries::Dialogs& dialogs() const { return m_dialogs; }

    // Rows shown in the grid (each GridColumn read by its column); texts are shown as they are, formatted by
    // displayText().
    void showRows(const db::ResultSet& rows);
    const db::ResultSet& rows() const { return m_rows; }
    int currentRow() const;
    void selectRow(int row);
    void setEditing(bool editing);

    virtual QString displayText(const QString& column, const QVariant& value) const;
    // The filter text changed.
    virtual void searchAsTyped() {}
    // "Pesquisar".
    virtual void searchActive() {}
    virtual void newRecord() {}
    virtual void changeRecord() {}
    virtual void saveRecord() {}
    virtual void undoRecord() {}
    virtual void deleteRecord() {}
    // The grid's current row changed while browsing.
    virtual void showCurrentRow() {}

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSearchPage();
    QWidget* buildFormPage();
    QPushButton* button(const QString& text, const QString& hint, const char* name);
    void newFromSearch();

    registries::Dialogs& m_dialogs;
    QList<registries::GridColumn> m_gridColumns;
    db::ResultSet m_rows;
    bool m_editing = false;
    QTabWidget* m_pages = nullptr;
    QComboBox* m_columns = nullptr;
    QLabel* m_columnCaption = nullptr;
    QLineEdit* m_filter = nullptr;
    QComboBox* m_active = nullptr;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_search = nullptr;
    QPushButton* m_searchSwitch = nullptr;
    QPushButton* m_searchNew = nullptr;
    QPushButton* m_close = nullptr;
    QStatusBar* m_status = nullptr;
    QPushButton* m_formSwitch = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_undo = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_change = nullptr;
    QWidget* m_fields = nullptr;
};

} // namespace app
