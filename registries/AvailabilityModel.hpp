#pragma once

#include <QAbstractTableModel>

#include "db/ResultSet.hpp"
#include "ui/GridColumn.hpp"

namespace registries {

// The rows of one owner and shift in an availability grid: one line per time slot, one column per weekday
// showing the slot text and a check box ("S" ticked, "N" empty, anything else undetermined). The rows as
// loaded are kept, so that a save can find each changed row by its old values.
class AvailabilityModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // The seven weekday columns, Sunday first, each named by its slot text's field.
    static const QList<GridColumn>& columns();

    void load(const db::ResultSet& rows);
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }

    QString dayText(int row, int day) const;
    QString mark(int row, int day) const;
    // Rows changed since loading or the last acceptChanges(): old and new values.
    QList<QVariantList> changedOriginals() const;
    QList<QVariantList> changedRows() const;
    void acceptChanges();
    void revertChanges();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant column(int row, const QString& name) const;

    QStringList m_columns;
    QList<QVariantList> m_rows;
    QList<QVariantList> m_original;
    bool m_editable = false;
};

} // namespace registries
