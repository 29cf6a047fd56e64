#pragma once

#include <QAbstractTableModel>
#include <QSet>

#include "db/ResultSet.hpp"

namespace registries {

// The rows of one table as read, plus at most one pending change: a new row (insert) or a changed row (edit).
// Only the pending row accepts setData, so a view or mapper can never change a row that is not being edited.
// Keys are shown with nine digits, times as HH:mm.
class RecordModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class State { Browse, Insert, Edit };

    RecordModel(QStringList columns, QString keyColumn, QObject* parent = nullptr);

    const QStringList& columns() const { return m_columns; }
    int column(const QString& name) const { return int(m_columns.indexOf(name)); }

    // Replaces every row (a pending change is dropped).
    void load(const db::ResultSet& rows);

    QVariant value(int row, const QString& column) const;
    QVariantList rowValues(int row) const { return m_rows.value(row); }
    void setValue(int row, const QString& column, const QVariant& value);

    State state() const { return m_state; }
    int pendingRow() const { return m_pending; }
    // Appends an empty row and makes it the pending insert; returns its row number.
    int beginInsert();
    // Makes an existing row the pending edit; false when another change is pending or the row does not exist.
    bool beginEdit(int row);
    // A new row disappears, a changed row gets its old values back.
    void cancel();
    // The pending row takes the values as stored by the database and becomes an ordinary row.
    void acceptPending(const QVariantList& stored);
    void removeRecord(int row);

    static QString nineDigits(const QVariant& key);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The header names each column's field too (GridColumn::kColumnRole); a grid gives the captions.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

signals:
    void stateChanged(State state);

private:
    void setState(State state);

    QStringList m_columns;
    QString m_keyColumn;
    QStringList m_headers;
    QList<QVariantList> m_rows;
    State m_state = State::Browse;
    int m_pending = -1;
    QVariantList m_original;
};

} // namespace registries
