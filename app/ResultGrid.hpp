#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include "db/ResultSet.hpp"

namespace app {

// A column of a read-only result grid: the result column, its title and width (0: stretch to content).
struct ResultColumn {
    QString column;
    QString title;
    int width = 0;
};

class ResultSetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ResultSetModel(QList<ResultColumn> columns, QObject* parent = nullptr);

    void setRows(db::ResultSet rows);
    const QList<ResultColumn>& columnLayouts() const { return m_columns; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ResultColumn> m_columns;
    db::ResultSet m_rows;
    QList<int> m_indexes;
};

// A read-only grid over a result set.
class ResultGrid : public QTableView {
    Q_OBJECT

public:
    explicit ResultGrid(QList<ResultColumn> columns, QWidget* parent = nullptr);
    void setRows(db::ResultSet rows);
    ResultSetModel* resultModel() const { return m_model; }

private:
    ResultSetModel* m_model;
};

} // namespace app
