#include "db/RoomStore.hpp"

#include <algorithm>

namespace db {

QStringList RoomStore::kinds() {
    QStringList names;
    for (const char* sql : {"SELECT NOME FROM TIPO_SALA", "SELECT DISTINCT TIPO AS NOME FROM SALA"}) {
        const ResultSet rows = m_reader.query(QString::fromLatin1(sql));
        for (int row = 0; row < rows.size(); ++row) {
            const QString name = rows.text(row, QStringLiteral("NOME")).trimmed();
            if (!name.isEmpty() && !names.contains(name))
                names << name;
        }
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    return names;
}

void RoomStore::addKind(Transaction& transaction, const QString& kind) {
    transaction.execute(QStringLiteral("UPDATE OR INSERT INTO TIPO_SALA (NOME) VALUES (?) MATCHING (NOME)"), {kind});
}

std::optional<StoredRoom> RoomStore::room(int key) {
    const ResultSet rows =
        m_reader.query(QStringLiteral("SELECT COD, NOME, TIPO, CAPACIDADE FROM SALA WHERE COD = ?"), {key});
    if (rows.isEmpty())
        return std::nullopt;
    return StoredRoom{key, rows.text(0, QStringLiteral("NOME")), rows.text(0, QStringLiteral("TIPO")),
                      rows.integer(0, QStringLiteral("CAPACIDADE"))};
}

int RoomStore::roomsOfKind(const QString& kind, int exceptRoom) {
    return m_reader
        .query(QStringLiteral("SELECT COUNT(*) AS QTD FROM SALA WHERE TIPO = ? AND COD <> ?"), {kind, exceptRoom})
        .integer(0, QStringLiteral("QTD"));
}

QStringList RoomStore::classesInRoom(int room, const QVariant& period, const QVariant& year, const QString& shift,
                                     int exceptClass) {
    const ResultSet rows = m_reader.query(
        QStringLiteral("SELECT NOME FROM TURMA WHERE COD_SALA = ? AND SEM_PER IS NOT DISTINCT FROM ? AND ANO IS NOT "
                       "DISTINCT FROM ? AND TURNO IS NOT DISTINCT FROM ? AND COD <> ? ORDER BY NOME"),
        {room, period, year, shift, exceptClass});
    QStringList names;
    for (int row = 0; row < rows.size(); ++row)
        names << rows.text(row, QStringLiteral("NOME"));
    return names;
}

QList<std::pair<QString, int>> RoomStore::ownersPerShift(int room) {
    const ResultSet rows = m_reader.query(QStringLiteral("SELECT SEM_PER, ANO, TURNO, COUNT(*) AS QTD FROM TURMA WHERE "
                                                         "COD_SALA = ? GROUP BY SEM_PER, ANO, TURNO"),
                                          {room});
    QList<std::pair<QString, int>> owners;
    for (int row = 0; row < rows.size(); ++row)
        owners.append({rows.text(row, QStringLiteral("TURNO")), rows.integer(row, QStringLiteral("QTD"))});
    return owners;
}

QStringList RoomStore::needersOfKind(const QString& kind) {
    QStringList names;
    const ResultSet subjects = m_reader.query(
        QStringLiteral("SELECT DISCIPLINA FROM DISCIPLINAS WHERE TIPO_SALA = ? ORDER BY DISCIPLINA"), {kind});
    for (int row = 0; row < subjects.size(); ++row)
        names << subjects.text(row, QStringLiteral("DISCIPLINA"));
    const ResultSet loads = m_reader.query(
        QStringLiteral("SELECT DISTINCT L.DISCIPLINA, S.NOME FROM SERIE_MODULO_DISCIPLINA L JOIN SERIE_MODULO S ON "
                       "S.COD = L.COD WHERE L.TIPO_SALA = ? ORDER BY L.DISCIPLINA, S.NOME"),
        {kind});
    for (int row = 0; row < loads.size(); ++row)
        names << loads.text(row, QStringLiteral("DISCIPLINA")) + QStringLiteral(" (") +
                     loads.text(row, QStringLiteral("NOME")) + QLatin1Char(')');
    names.removeDuplicates();
    return names;
}

QStringList RoomStore::usersOfRoom(int room) {
    QStringList names;
    const ResultSet classes =
        m_reader.query(QStringLiteral("SELECT DISTINCT NOME FROM TURMA WHERE COD_SALA = ? ORDER BY NOME"), {room});
    for (int row = 0; row < classes.size(); ++row)
        names << QStringLiteral("turma ") + classes.text(row, QStringLiteral("NOME"));
    const ResultSet loads = m_reader.query(
        QStringLiteral("SELECT DISTINCT L.DISCIPLINA, S.NOME FROM SERIE_MODULO_DISCIPLINA L JOIN SERIE_MODULO S ON "
                       "S.COD = L.COD WHERE L.COD_SALA = ? ORDER BY L.DISCIPLINA, S.NOME"),
        {room});
    for (int row = 0; row < loads.size(); ++row)
        names << loads.text(row, QStringLiteral("DISCIPLINA")) + QStringLiteral(" (") +
                     loads.text(row, QStringLiteral("NOME")) + QLatin1Char(')');
    return names;
}

} // namespace db
