#include "registries/AvailabilityModel.hpp"

#include "db/AvailabilityStore.hpp"

namespace registries {

const QList<GridColumn>& AvailabilityModel::columns() {
    static const QList<GridColumn> columns = [] {
        const QStringList captions = {QStringLiteral("Domingo"), QStringLiteral("Segunda"), QStringLiteral("Terça"),
                                      QStringLiteral("Quarta"),  QStringLiteral("Quinta"),  QStringLiteral("Sexta"),
                                      QStringLiteral("Sábado")};
        QList<GridColumn> days;
        for (int day = 0; day < 7; ++day)
            days.append({db::dayColumns().at(size_t(day)), captions[day]});
        return days;
    }();
    return columns;
}

void AvailabilityModel::load(const db::ResultSet& rows) {
    beginResetModel();
    m_columns = db::AvailabilityStore::columns();
    m_rows.clear();
    for (int row = 0; row < rows.size(); ++row) {
        QVariantList values;
        for (const QString& name : std::as_const(m_columns))
            values << rows.value(row, name);
        m_rows << values;
    }
    m_original = m_rows;
    endResetModel();
}

void AvailabilityModel::setEditable(bool editable) {
    m_editable = editable;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QVariant AvailabilityModel::column(int row, const QString& name) const {
    return m_rows.value(row).value(int(m_columns.indexOf(name)));
}

QString AvailabilityModel::dayText(int row, int day) const {
    return column(row, db::dayColumns().at(size_t(day))).toString();
}

QString AvailabilityModel::mark(int row, int day) const {
    return column(row, db::checkColumns().at(size_t(day))).toString();
}

QList<QVariantList> AvailabilityModel::changedOriginals() const {
    QList<QVariantList> changed;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row] != m_original[row])
            changed << m_original[row];
    }
    return changed;
}

QList<QVariantList> AvailabilityModel::changedRows() const {
    QList<QVariantList> changed;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row] != m_original[row])
            changed << m_rows[row];
    }
    return changed;
}

void AvailabilityModel::acceptChanges() {
    m_original = m_rows;
}

void AvailabilityModel::revertChanges() {
    m_rows = m_original;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int AvailabilityModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AvailabilityModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 7;
}

QVariant AvailabilityModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return dayText(index.row(), index.column());
    if (role == Qt::CheckStateRole) {
        const QString value = mark(index.row(), index.column());
        if (value == QLatin1String("S"))
            return Qt::Checked;
        if (value == QLatin1String("N"))
            return Qt::Unchecked;
        return Qt::PartiallyChecked;
    }
    return {};
}

bool AvailabilityModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole || !m_editable)
        return false;
    const int at = int(m_columns.indexOf(db::checkColumns().at(size_t(index.column()))));
    m_rows[index.row()][at] = value.toInt() == Qt::Checked ? QStringLiteral("S") : QStringLiteral("N");
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags AvailabilityModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant AvailabilityModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal)
        return GridColumn::header(columns(), section, role);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace registries
