#include "registries/RecordModel.hpp"

#include <QTime>

#include "ui/GridColumn.hpp"

namespace registries {

RecordModel::RecordModel(QStringList columns, QString keyColumn, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns))
    , m_keyColumn(std::move(keyColumn))
    , m_headers(m_columns) {}

void RecordModel::load(const db::ResultSet& rows) {
    beginResetModel();
    m_rows.clear();
    for (int row = 0; row < rows.size(); ++row) {
        QVariantList values;
        for (const QString& name : m_columns)
            values << rows.value(row, name);
        m_rows << values;
    }
    m_pending = -1;
    m_original.clear();
    endResetModel();
    setState(State::Browse);
}

QVariant RecordModel::value(int row, const QString& column) const {
    const int at = this->column(column);
    if (row < 0 || row >= m_rows.size() || at < 0)
        return {};
    return m_rows[row].value(at);
}

void RecordModel::setValue(int row, const QString& column, const QVariant& value) {
    const int at = this->column(column);
    if (row < 0 || row >= m_rows.size() || at < 0)
        return;
    m_rows[row][at] = value;
    emit dataChanged(index(row, at), index(row, at));
}

int RecordModel::beginInsert() {
    if (m_state != State::Browse)
        return -1;
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    QVariantList empty;
    for (int i = 0; i < m_columns.size(); ++i)
        empty << QVariant();
    m_rows << empty;
    endInsertRows();
    m_pending = row;
    setState(State::Insert);
    return row;
}

bool RecordModel::beginEdit(int row) {
    if (m_state != State::Browse || row < 0 || row >= m_rows.size())
        return false;
    m_pending = row;
    m_original = m_rows[row];
    setState(State::Edit);
    return true;
}

void RecordModel::cancel() {
    if (m_state == State::Insert) {
        beginRemoveRows({}, m_pending, m_pending);
        m_rows.removeAt(m_pending);
        endRemoveRows();
    } else if (m_state == State::Edit) {
        m_rows[m_pending] = m_original;
        emit dataChanged(index(m_pending, 0), index(m_pending, columnCount() - 1));
    }
    m_pending = -1;
    m_original.clear();
    setState(State::Browse);
}

void RecordModel::acceptPending(const QVariantList& stored) {
    if (m_state == State::Browse)
        return;
    m_rows[m_pending] = stored;
    emit dataChanged(index(m_pending, 0), index(m_pending, columnCount() - 1));
    m_pending = -1;
    m_original.clear();
    setState(State::Browse);
}

void RecordModel::removeRecord(int row) {
    if (row < 0 || row >= m_rows.size() || row == m_pending)
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

QString RecordModel::nineDigits(const QVariant& key) {
    if (key.isNull() || key.toString().isEmpty())
        return {};
    return QStringLiteral("%1").arg(key.toLongLong(), 9, 10, QLatin1Char('0'));
}

int RecordModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecordModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RecordModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::ToolTipRole) // the whole text of a cell cut by its column
        return data(index, Qt::DisplayRole);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariant value = m_rows[index.row()].value(index.column());
    if (m_columns[index.column()] == m_keyColumn)
        return nineDigits(value);
    if (value.typeId() == QMetaType::QTime)
        return value.toTime().toString(QStringLiteral("HH:mm"));
    if (value.isNull())
        return QString();
    return value;
}

bool RecordModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.row() != m_pending)
        return false;
    if (m_columns[index.column()] == m_keyColumn)
        return false; // the key is written by the program, never typed
    m_rows[index.row()][index.column()] = value;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags RecordModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.row() == m_pending)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant RecordModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section >= 0 && section < m_headers.size()) {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return m_headers[section];
        if (role == GridColumn::kColumnRole)
            return m_columns[section];
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool RecordModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0 ||
        section >= m_headers.size())
        return false;
    m_headers[section] = value.toString();
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

void RecordModel::setState(State state) {
    m_state = state;
    emit stateChanged(state);
}

} // namespace registries
