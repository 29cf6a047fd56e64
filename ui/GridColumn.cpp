#include "ui/GridColumn.hpp"

#include <QHeaderView>
#include <QTableView>

namespace registries {

QVariant GridColumn::header(const QList<GridColumn>& columns, int section, int role) {
    if (section < 0 || section >= columns.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return columns[section].caption;
    case kColumnRole:
        return columns[section].column;
    default:
        return {};
    }
}

void GridColumn::show(QTableView* grid, const QList<GridColumn>& columns) {
    QAbstractItemModel* model = grid->model();
    QHeaderView* header = grid->horizontalHeader();
    for (int c = 0; c < model->columnCount(); ++c)
        grid->setColumnHidden(c, true);
    for (const GridColumn& shown : columns) {
        int c = 0;
        while (c < model->columnCount() && model->headerData(c, Qt::Horizontal, kColumnRole).toString() != shown.column)
            ++c;
        Q_ASSERT_X(c < model->columnCount(), "GridColumn::show", qPrintable(shown.column));
        if (c == model->columnCount())
            continue;
        if (!shown.caption.isEmpty())
            model->setHeaderData(c, Qt::Horizontal, shown.caption);
        grid->setColumnHidden(c, false);
        if (shown.width > 0) {
            header->setSectionResizeMode(c, QHeaderView::Interactive);
            grid->setColumnWidth(c, shown.width);
        } else {
            header->setSectionResizeMode(c, QHeaderView::Stretch);
        }
    }
}

} // namespace registries
