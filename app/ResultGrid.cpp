#include "app/ResultGrid.hpp"

#include <QHeaderView>

namespace app {

ResultSetModel::ResultSetModel(QList<registries::GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns)) {}

void ResultSetModel::setRows(db::ResultSet rows) {
    beginResetModel();
    m_rows = std::move(rows);
    m_indexes.clear();
    for (const registries::GridColumn& column : m_columns)
        m_indexes << m_rows.indexOf(column.column);
    endResetModel();
}

int ResultSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows.size();
}

int ResultSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ResultSetModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::TextAlignmentRole && index.isValid())
        return int(m_columns.value(index.column()).alignment);
    // The tool tip carries the whole text of a cell too narrow for it.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid() ||
        m_indexes.value(index.column(), -1) < 0)
        return {};
    return m_rows.rows()[index.row()][m_indexes[index.column()]];
}

QVariant ResultSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    return registries::GridColumn::header(m_columns, section, role);
}

ResultGrid::ResultGrid(QList<registries::GridColumn> columns, QWidget* parent)
    : QTableView(parent)
    , m_model(new ResultSetModel(std::move(columns), this)) {
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->hide();
    const auto& layouts = m_model->columnLayouts();
    for (int c = 0; c < layouts.size(); ++c) {
        if (layouts[c].width > 0)
            setColumnWidth(c, layouts[c].width);
    }
    horizontalHeader()->setStretchLastSection(true);
}

void ResultGrid::setRows(db::ResultSet rows) {
    m_model->setRows(std::move(rows));
}

} // namespace app
