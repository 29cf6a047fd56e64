#include "db/AvailabilityStore.hpp"

#include <QTime>

namespace db {

QString shiftName(Shift shift) {
    switch (shift) {
    case Shift::Morning:
        return QStringLiteral("MATUTINO");
    case Shift::Afternoon:
        return QStringLiteral("VESPERTINO");
    case Shift::Night:
        return QStringLiteral("NOTURNO");
    }
    return {};
}

std::optional<Shift> shiftNamed(const QString& name) {
    for (const Shift shift : kShifts) {
        if (shiftName(shift) == name)
            return shift;
    }
    return std::nullopt;
}

const std::array<QString, 7>& dayColumns() {
    static const std::array<QString, 7> names = {
        QStringLiteral("DOMINGO"), QStringLiteral("SEGUNDA"), QStringLiteral("TERCA"), QStringLiteral("QUARTA"),
        QStringLiteral("QUINTA"),  QStringLiteral("SEXTA"),   QStringLiteral("SABADO")};
    return names;
}

const std::array<QString, 7>& checkColumns() {
    static const std::array<QString, 7> names = {QStringLiteral("CHECK_DOM"), QStringLiteral("CHECK_SEG"),
                                                 QStringLiteral("CHECK_TER"), QStringLiteral("CHECK_QUA"),
                                                 QStringLiteral("CHECK_QUI"), QStringLiteral("CHECK_SEX"),
                                                 QStringLiteral("CHECK_SAB")};
    return names;
}

AvailabilityStore::AvailabilityStore(Database& database, AvailabilityTable table)
    : m_database(database)
    , m_table(table) {}

QString AvailabilityStore::table() const {
    return tableName(m_table);
}

QString AvailabilityStore::tableName(AvailabilityTable table) {
    switch (table) {
    case AvailabilityTable::Series:
        return QStringLiteral("SERIE_MODULO_HORARIOS");
    case AvailabilityTable::Subject:
        return QStringLiteral("DISCIPLINAS_HORARIO");
    case AvailabilityTable::TeacherUnavailable:
        return QStringLiteral("PROFESSOR_HOR_INV");
    case AvailabilityTable::TeacherUndesirable:
        return QStringLiteral("PROFESSOR_HOR_IND");
    case AvailabilityTable::RoomUnavailable:
        return QStringLiteral("SALA_HORARIO");
    case AvailabilityTable::MeetingSlots:
        return QStringLiteral("REUNIAO_HORARIO");
    }
    return {};
}

QString AvailabilityStore::ownerTable() const {
    switch (m_table) {
    case AvailabilityTable::Series:
        return QStringLiteral("SERIE_MODULO");
    case AvailabilityTable::Subject:
        return QStringLiteral("DISCIPLINAS");
    case AvailabilityTable::TeacherUnavailable:
    case AvailabilityTable::TeacherUndesirable:
        return QStringLiteral("PROFESSOR");
    case AvailabilityTable::RoomUnavailable:
        return QStringLiteral("SALA");
    case AvailabilityTable::MeetingSlots:
        return QStringLiteral("REUNIAO");
    }
    return {};
}

QStringList AvailabilityStore::columns() {
    QStringList names = {QStringLiteral("COD"), QStringLiteral("COD_TURNO_HORARIO"), QStringLiteral("MATUTINO"),
                         QStringLiteral("VESPERTINO"), QStringLiteral("NOTURNO")};
    for (const QString& day : dayColumns())
        names << day;
    for (const QString& check : checkColumns())
        names << check;
    names << QStringLiteral("TURNO");
    return names;
}

QString AvailabilityStore::anyMark() {
    QStringList marks;
    for (const QString& check : checkColumns())
        marks << check + QStringLiteral(" = 'S'");
    return QStringLiteral("(") + marks.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

void AvailabilityStore::createRows(int owner) {
    m_database.inTransaction([&](Transaction& transaction) { createRows(transaction, m_table, owner); });
}

void AvailabilityStore::createRows(Transaction& transaction, AvailabilityTable table, int owner) {
    // Slots in start-time order within each shift, so that every owner's grid reads from top to bottom.
    const ResultSet slotList = transaction.query(
        QStringLiteral("SELECT T.COD, T.NOME, T.DOMINGO, T.SEGUNDA, T.TERCA, T.QUARTA, T.QUINTA, T.SEXTA, T.SABADO, "
                       "TH.HORA_INICIAL, TH.HORA_FINAL FROM TURNO T, TURNO_HORARIO TH WHERE T.COD = TH.COD "
                       "ORDER BY T.COD, TH.HORA_INICIAL"));
    QStringList names = {QStringLiteral("COD"), QStringLiteral("COD_TURNO_HORARIO")};
    for (const QString& day : dayColumns())
        names << day;
    names << QStringLiteral("TURNO");
    {
        // The shift flag column differs per row; three statements, one per shift.
        std::array<std::unique_ptr<PreparedStatement>, 3> inserts;
        for (int row = 0; row < slotList.size(); ++row) {
            const std::optional<Shift> shift = shiftNamed(slotList.text(row, QStringLiteral("NOME")));
            if (!shift)
                continue;
            auto& insert = inserts[size_t(*shift)];
            if (!insert) {
                QStringList marks;
                for (int i = 0; i <= names.size(); ++i)
                    marks << QStringLiteral("?");
                insert = transaction.prepare(QStringLiteral("INSERT INTO ") + tableName(table) + QStringLiteral(" (") +
                                             names.join(QStringLiteral(", ")) + QStringLiteral(", ") +
                                             shiftName(*shift) + QStringLiteral(") VALUES (") +
                                             marks.join(QStringLiteral(", ")) + QStringLiteral(")"));
            }
            const QString text = slotList.value(row, QStringLiteral("HORA_INICIAL")).toTime().toString("HH:mm") +
                                 QStringLiteral(" - ") +
                                 slotList.value(row, QStringLiteral("HORA_FINAL")).toTime().toString("HH:mm");
            QVariantList values = {owner, slotList.value(row, QStringLiteral("COD"))};
            for (const QString& day : dayColumns())
                values << (slotList.text(row, day) == QLatin1String("S") ? QVariant(text) : QVariant());
            values << shiftName(*shift) << QStringLiteral("S");
            insert->execute(values);
        }
    }
}

ResultSet AvailabilityStore::load(int owner, Shift shift) {
    return m_database.connection().query(QStringLiteral("SELECT ") + columns().join(QStringLiteral(", ")) +
                                             QStringLiteral(" FROM ") + table() + QStringLiteral(" WHERE ") +
                                             shiftName(shift) + QStringLiteral(" = 'S' AND COD = ?"),
                                         {owner});
}

void AvailabilityStore::saveMarks(Transaction& transaction, int owner, const QList<QVariantList>& oldRows,
                                  const QList<QVariantList>& newRows) {
    const QStringList names = columns();
    QStringList assignments = {QStringLiteral("COD = ?")};
    for (const QString& check : checkColumns())
        assignments << check + QStringLiteral(" = ?");
    QStringList conditions;
    for (const QString& name : names)
        conditions << name + QStringLiteral(" IS NOT DISTINCT FROM ?");
    // Two slotList of a shift may be identical; changing either of two identical rows is the same change.
    auto update = transaction.prepare(QStringLiteral("UPDATE ") + table() + QStringLiteral(" SET ") +
                                      assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                                      conditions.join(QStringLiteral(" AND ")) + QStringLiteral(" ROWS 1"));
    for (int row = 0; row < newRows.size(); ++row) {
        QVariantList values = {owner};
        for (const QString& check : checkColumns())
            values << newRows[row].value(int(names.indexOf(check)));
        values << oldRows[row];
        if (update->execute(values) != 1)
            throw DbError(
                QStringLiteral("%1: o registro não existe mais (foi excluído por outro usuário?)").arg(table()));
    }
}

void AvailabilityStore::setDays(int owner, Shift shift, const QList<int>& days, const QString& value) {
    if (days.isEmpty())
        return;
    QStringList assignments;
    QVariantList values;
    for (const int day : days) {
        assignments << checkColumns().at(size_t(day)) + QStringLiteral(" = ?");
        values << value;
    }
    values << owner;
    m_database.inTransaction([&](Transaction& transaction) {
        transaction.execute(QStringLiteral("UPDATE ") + table() + QStringLiteral(" SET ") +
                                assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + shiftName(shift) +
                                QStringLiteral(" = 'S' AND COD = ?"),
                            values);
    });
}

QList<std::pair<Shift, int>> AvailabilityStore::markedRowsPerShift(int owner) {
    const ResultSet rows = m_database.connection().query(
        QStringLiteral("SELECT COUNT(*) AS QTD, X.TURNO FROM ") + ownerTable() + QStringLiteral(" O, ") + table() +
            QStringLiteral(" X WHERE O.COD = X.COD AND O.COD = ? AND ") + anyMark() +
            QStringLiteral(" GROUP BY X.TURNO"),
        {owner});
    QList<std::pair<Shift, int>> counts;
    for (const Shift shift : kShifts) {
        for (int row = 0; row < rows.size(); ++row) {
            if (rows.text(row, QStringLiteral("TURNO")) == shiftName(shift))
                counts.append({shift, rows.integer(row, QStringLiteral("QTD"))});
        }
    }
    return counts;
}

int AvailabilityStore::countMarks(int owner) {
    const ResultSet rows = m_database.connection().query(
        QStringLiteral("SELECT X.* FROM ") + ownerTable() + QStringLiteral(" O, ") + table() +
            QStringLiteral(" X WHERE O.COD = X.COD AND O.COD = ? AND ") + anyMark(),
        {owner});
    int marks = 0;
    for (int row = 0; row < rows.size(); ++row) {
        for (const QString& check : checkColumns())
            marks += rows.text(row, check) == QLatin1String("S") ? 1 : 0;
    }
    return marks;
}

void AvailabilityStore::setSeriesShift(int series, Shift shift) {
    m_database.inTransaction([&](Transaction& transaction) { setSeriesShift(transaction, series, shift); });
}

void AvailabilityStore::setSeriesShift(Transaction& transaction, int series, Shift shift) {
    transaction.execute(QStringLiteral("UPDATE SERIE_MODULO SET TURNO = ? WHERE COD = ?"), {shiftName(shift), series});
}

} // namespace db
