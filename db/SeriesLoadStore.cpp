#include "db/SeriesLoadStore.hpp"

#include "db/ClassTeacherStore.hpp"

namespace db {

namespace {

QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariantList valuesOf(const SeriesLoad& load) {
    return {load.series,     load.subject,  load.subjectKey, load.lessons, textOrNull(load.teacher),
            load.teacherKey, load.classKey, load.period,     load.year,    textOrNull(load.abbreviation)};
}

// TIPO_SALA and COD_SALA: null when the load asks for no room of its own.
QVariantList roomsOf(const SeriesLoad& load) {
    return {textOrNull(load.roomKind), load.room > 0 ? QVariant(load.room) : QVariant()};
}

} // namespace

SeriesLoads SeriesLoadStore::loadsOf(int series) {
    const ResultSet rows = m_connection.query(
        QStringLiteral("SELECT * FROM SERIE_MODULO_DISCIPLINA WHERE COD = ? ORDER BY DISCIPLINA ASC"), {series});
    SeriesLoads loads;
    for (int row = 0; row < rows.size(); ++row)
        loads.append(SeriesLoad::fromRow(rows, row));
    return loads;
}

bool SeriesLoadStore::hasLoads(int series) {
    return !m_connection
                .query(QStringLiteral("SELECT FIRST 1 COD FROM SERIE_MODULO_DISCIPLINA WHERE COD = ?"), {series})
                .isEmpty();
}

void SeriesLoadStore::insert(Transaction& transaction, const SeriesLoad& load) {
    transaction.execute(QStringLiteral("INSERT INTO SERIE_MODULO_DISCIPLINA (COD, DISCIPLINA, COD_DISCIPLINA, "
                                       "QTD_AULA, NOME_PROFESSOR, COD_PROFESSOR, COD_TURMA, SEM_PER, ANO, SIGLA_DISC, "
                                       "AULAS_DUPLAS, TIPO_SALA, COD_SALA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                       "?)"),
                        valuesOf(load) << load.doubles << roomsOf(load));
}

void SeriesLoadStore::update(Transaction& transaction, const SeriesLoad& stored, const SeriesLoad& changed) {
    // Two loads may hold the same values (nothing forbids a subject twice): ROWS 1 changes one of them, and the
    // next update of the other still finds it by the old values.
    QVariantList params = valuesOf(changed);
    params << changed.doubles << roomsOf(changed);
    params += valuesOf(stored);
    const quint64 changedRows = transaction.execute(
        QStringLiteral("UPDATE SERIE_MODULO_DISCIPLINA SET COD = ?, DISCIPLINA = ?, COD_DISCIPLINA = ?, QTD_AULA = ?, "
                       "NOME_PROFESSOR = ?, COD_PROFESSOR = ?, COD_TURMA = ?, SEM_PER = ?, ANO = ?, SIGLA_DISC = ?, "
                       "AULAS_DUPLAS = ?, TIPO_SALA = ?, COD_SALA = ? WHERE COD = ? AND DISCIPLINA = ? AND "
                       "COD_DISCIPLINA = ? AND QTD_AULA = ? "
                       "AND NOME_PROFESSOR IS NOT DISTINCT FROM ? AND COD_PROFESSOR IS NOT DISTINCT FROM ? "
                       "AND COD_TURMA IS NOT DISTINCT FROM ? AND SEM_PER IS NOT DISTINCT FROM ? "
                       "AND ANO IS NOT DISTINCT FROM ? AND SIGLA_DISC IS NOT DISTINCT FROM ? ROWS 1"),
        params);
    if (changedRows != 1)
        throw DbError(QStringLiteral("A carga da disciplina %1 da série %2 foi alterada ou excluída por outro usuário")
                          .arg(stored.subject)
                          .arg(stored.series));
    if (changed.subjectKey != stored.subjectKey)
        ClassTeacherStore::clearLoad(transaction, stored.key);
}

void SeriesLoadStore::removeAll(Transaction& transaction, int series) {
    ClassTeacherStore::clearSeries(transaction, series);
    transaction.execute(QStringLiteral("DELETE FROM SERIE_MODULO_DISCIPLINA WHERE COD = ?"), {series});
}

void SeriesLoadStore::removeOne(Transaction& transaction, const SeriesLoad& stored) {
    const quint64 removed = transaction.execute(
        QStringLiteral("DELETE FROM SERIE_MODULO_DISCIPLINA WHERE COD = ? AND DISCIPLINA = ? AND COD_DISCIPLINA = ? "
                       "AND QTD_AULA = ? AND NOME_PROFESSOR IS NOT DISTINCT FROM ? AND COD_PROFESSOR IS NOT DISTINCT "
                       "FROM ? AND COD_TURMA IS NOT DISTINCT FROM ? AND SEM_PER IS NOT DISTINCT FROM ? AND ANO IS NOT "
                       "DISTINCT FROM ? AND SIGLA_DISC IS NOT DISTINCT FROM ? ROWS 1"),
        valuesOf(stored));
    if (removed != 1)
        throw DbError(QStringLiteral("A carga da disciplina %1 da série %2 foi alterada ou excluída por outro usuário")
                          .arg(stored.subject)
                          .arg(stored.series));
    ClassTeacherStore::clearLoad(transaction, stored.key);
}

} // namespace db
