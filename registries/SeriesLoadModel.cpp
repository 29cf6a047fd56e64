#include "registries/SeriesLoadModel.hpp"

#include <algorithm>

#include <QColor>
#include <QFont>

#include "db/SeriesLoadStore.hpp"

namespace registries {

void SeriesLoadModel::load(int series, const db::SeriesLoads& loads) {
    beginResetModel();
    m_series = series;
    m_loads = loads;
    m_stored.clear();
    for (const db::SeriesLoad& load : loads)
        m_stored.append(load);
    endResetModel();
}

void SeriesLoadModel::show(int series, const std::function<db::SeriesLoads()>& read) {
    if (series == m_series && series != 0)
        return;
    if (m_series != 0 && hasPending())
        m_held.insert(m_series, {m_loads, m_stored});
    if (m_held.contains(series)) {
        const Held held = m_held.take(series);
        beginResetModel();
        m_series = series;
        m_loads = held.loads;
        m_stored = held.stored;
        endResetModel();
        return;
    }
    load(series, read());
}

void SeriesLoadModel::showStored(int series, db::Connection& connection) {
    show(series, [&] {
        try {
            return db::SeriesLoadStore(connection).loadsOf(series);
        } catch (const db::DbError&) {
            return db::SeriesLoads();
        }
    });
}

void SeriesLoadModel::dropHeld() {
    m_held.clear();
    load(0, {});
}

bool SeriesLoadModel::holdsLoads(int series) const {
    if (series == m_series)
        return !m_loads.isEmpty();
    return m_held.contains(series) && !m_held[series].loads.isEmpty();
}

int SeriesLoadModel::append(const db::SeriesLoad& load) {
    const auto after =
        std::upper_bound(m_loads.cbegin(), m_loads.cend(), load,
                         [](const db::SeriesLoad& a, const db::SeriesLoad& b) { return a.subject < b.subject; });
    const int row = int(after - m_loads.cbegin());
    beginInsertRows({}, row, row);
    m_loads.insert(row, load);
    m_stored.insert(row, std::nullopt);
    endInsertRows();
    return row;
}

void SeriesLoadModel::replace(int row, const db::SeriesLoad& load) {
    if (row < 0 || row >= m_loads.size())
        return;
    m_loads[row] = load;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

std::optional<db::SeriesLoad> SeriesLoadModel::stored(int row) const {
    return m_stored.value(row);
}

bool SeriesLoadModel::isPending(int row) const {
    return row >= 0 && row < m_loads.size() && m_stored[row] != m_loads[row];
}

int SeriesLoadModel::pendingCount() const {
    int count = 0;
    for (int row = 0; row < m_loads.size(); ++row)
        count += isPending(row) ? 1 : 0;
    return count;
}

void SeriesLoadModel::removeAt(int row) {
    if (row < 0 || row >= m_loads.size())
        return;
    beginRemoveRows({}, row, row);
    m_loads.removeAt(row);
    m_stored.removeAt(row);
    endRemoveRows();
}

bool SeriesLoadModel::hasPending() const {
    for (int row = 0; row < m_loads.size(); ++row) {
        if (m_stored[row] != m_loads[row])
            return true;
    }
    return false;
}

void SeriesLoadModel::acceptPending() {
    for (int row = 0; row < m_loads.size(); ++row)
        m_stored[row] = m_loads[row];
    if (!m_loads.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_loads.size()) - 1, ColumnCount - 1));
}

int SeriesLoadModel::totalLessons() const {
    int total = 0;
    for (const db::SeriesLoad& load : m_loads)
        total += load.lessons;
    return total;
}

void SeriesLoadModel::setRoomNames(QHash<int, QString> names) {
    m_roomNames = std::move(names);
    if (!m_loads.isEmpty())
        emit dataChanged(index(0, RoomColumn), index(int(m_loads.size()) - 1, RoomColumn));
}

int SeriesLoadModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_loads.size());
}

int SeriesLoadModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SeriesLoadModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_loads.size())
        return {};
    const db::SeriesLoad& load = m_loads[index.row()];
    if (role == Qt::TextAlignmentRole)
        return int(columns().at(index.column()).alignment);
    // A load held in the window only is set apart until it is written.
    if (role == Qt::FontRole && isPending(index.row())) {
        QFont italic;
        italic.setItalic(true);
        return italic;
    }
    if (role == Qt::ForegroundRole && isPending(index.row()))
        return QColor(0xA0, 0x30, 0x00);
    if (role == Qt::ToolTipRole && isPending(index.row()))
        return QStringLiteral("Pendente: ainda não gravada");
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case SubjectColumn:
        return load.subject;
    case LessonsColumn:
        return load.lessons;
    case TeacherColumn:
        return load.teacher;
    case DoublesColumn:
        return load.doubles > 0 ? QVariant(load.doubles) : QVariant();
    case RoomColumn:
        return load.room > 0 ? m_roomNames.value(load.room) : load.roomKind;
    default:
        return {};
    }
}

const QList<GridColumn>& SeriesLoadModel::columns() {
    static const QList<GridColumn> columns = {
        {QStringLiteral("DISCIPLINA"), QStringLiteral("Disciplina")},
        {QStringLiteral("QTD_AULA"), QStringLiteral("Qtd. Aula"), 0, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("NOME_PROFESSOR"), QStringLiteral("Professor")},
        {QStringLiteral("AULAS_DUPLAS"), QStringLiteral("Aulas duplas"), 0, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("SALA"), QStringLiteral("Sala")}};
    return columns;
}

Qt::ItemFlags SeriesLoadModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && m_editableColumns.contains(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant SeriesLoadModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    return GridColumn::header(columns(), section, role);
}

} // namespace registries
