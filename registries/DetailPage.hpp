#pragma once

#include <functional>

#include <QList>
#include <QWidget>

#include "db/Connection.hpp"
#include "db/Lookups.hpp"
#include "registries/RegistrySubPage.hpp"

class QAbstractItemModel;
class QLabel;
class QTableView;

namespace registries {

class PagedRegistryTab;

// A page beside "Dados" that browses its rows in a grid and edits one of them in the fields above it. While a
// row is edited the grid is locked and the fields open; "Desfazer" and "Voltar" close them again.
class DetailPage : public QWidget, public RegistrySubPage {
    Q_OBJECT

public:
    QTableView* grid() const { return m_grid; }

    void alterar() override;
    void desfazer() override;
    void voltar() override;

protected:
    explicit DetailPage(PagedRegistryTab& tab, QWidget* parent = nullptr);

    // grid: the page's rows; fields: open only while a row is edited, the first one takes the focus.
    void setEditWidgets(QTableView* grid, QList<QWidget*> fields);
    // "Registros: n" in label, following the rows of model.
    void countRows(QLabel* label, QAbstractItemModel* model);
    // The subjects for a drop-down; none when they cannot be read.
    db::NamedKeys readSubjects() const;
    // Edits row (-1: a new one).
    void beginEdit(int row);
    void leaveEdit();

    // The row "Alterar" edits; -1 when there is none.
    virtual int currentRow() const = 0;
    // The fields show the row being edited (-1: a new one).
    virtual void showEdited(int row) = 0;
    virtual void showButtons() = 0;

    PagedRegistryTab& m_tab;
    bool m_editing = false;
    int m_editRow = -1; // -1: a new row

private:
    QTableView* m_grid = nullptr;
    QList<QWidget*> m_fields;
};

} // namespace registries
