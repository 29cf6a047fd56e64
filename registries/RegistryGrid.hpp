#pragma once

#include <QList>

class QTableView;

namespace registries {

class RecordEditor;
class RecordModel;

// The browse grid of a registry tab: read only, whole rows selected, its current row the editor's current row.
struct RegistryGrid {
    static QTableView* create(const QString& objectName, RecordModel& model);
    // Keeps the grid's current row and the editor's current row the same.
    static void follow(QTableView* grid, RecordEditor& editor);
};

} // namespace registries
