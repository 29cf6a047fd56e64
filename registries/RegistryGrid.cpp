#include "registries/RegistryGrid.hpp"

#include <QHeaderView>
#include <QTableView>

#include "registries/DetailGrid.hpp"
#include "registries/RecordEditor.hpp"

namespace registries {

QTableView* RegistryGrid::create(const QString& objectName, RecordModel& model) {
    QTableView* grid = DetailGrid::create(objectName, &model);
    grid->verticalHeader()->setMinimumWidth(14); // wide enough for two-digit row numbers
    return grid;
}

void RegistryGrid::follow(QTableView* grid, RecordEditor& editor) {
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, &editor,
                     [&editor](const QModelIndex& current) {
                         if (current.isValid() && !editor.isEditing() && current.row() != editor.currentRow())
                             editor.setCurrentRow(current.row());
                     });
    QObject::connect(&editor, &RecordEditor::currentRowChanged, grid, [grid](int row) {
        if (row >= 0 && grid->currentIndex().row() != row)
            grid->selectRow(row);
    });
}

} // namespace registries
