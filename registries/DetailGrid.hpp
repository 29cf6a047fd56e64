#pragma once

#include <QString>

class QAbstractItemModel;
class QLabel;
class QTableView;

namespace registries {

// The read-only grids and bold header lines of the pages beside "Dados".
struct DetailGrid {
    static QTableView* create(const QString& objectName, QAbstractItemModel* model);
    static QLabel* header(const QString& objectName, const QString& text = {});
};

} // namespace registries
