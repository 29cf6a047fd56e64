#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include "db/ResultSet.hpp"
#include "ui/GridColumn.hpp"

namespace app {

class ResultSetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ResultSetModel(QList<registries::GridColumn> columns, QObject* parent = nullptr);

    void setRows(db::ResultSet rows);
    const QList<registries::GridColumn>& columnLayouts() const { return m_columns; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<registries::GridColumn> m_columns;
    db::ResultSet m_rows;
    QList<int> m_indexes;
};

// A read-only grid over a result set: a column without a width keeps the default one, the last column reaches
// the grid's right edge.
class ResultGrid : public QTableView {
    Q_OBJECT

public:
    explicit ResultGrid(QList<registries::GridColumn> columns, QWidget* parent = nullptr);
    void setRows(db::ResultSet rows);
    ResultSetModel* resultModel() const { return m_model; }

private:
    ResultSetModel* m_model;
};

} // namespace app
