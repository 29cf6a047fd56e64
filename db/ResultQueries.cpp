#include "db/ResultQueries.hpp"

namespace db {
namespace {

// The tabs pass the texts of the period lists; an empty or odd text matches no row.
QVariant number(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? QVariant(value) : QVariant();
}

} // namespace

ResultSet ResultQueries::pendingLessons(const QString& period, const QString& year) {
    return m_connection.query(QStringLiteral("SELECT * FROM GERAR_HORARIOS WHERE SEM_PER = ? AND ANO = ? "
                                             "AND ALOCADA = 'N' ORDER BY ALOCADA, TURNO, CURSO DESC"),
                              {number(period), number(year)});
}

ResultSet ResultQueries::generatedHours(const QString& period, const QString& year) {
    return m_connection.query(
        QStringLiteral("SELECT * FROM CONTAB_HORAS_PROF WHERE SEM_PER = ? AND ANO = ? ORDER BY PROFESSOR ASC"),
        {number(period), number(year)});
}

ResultSet ResultQueries::wantedHours(const QString& period, const QString& year) {
    return m_connection.query(
        QStringLiteral("SELECT SMD.NOME_PROFESSOR, SMD.SEM_PER, SMD.ANO, SM.TURNO, SUM(QTD_AULA) AS QTD_AULA "
                       "FROM SERIE_MODULO_DISCIPLINA SMD, SERIE_MODULO SM WHERE SMD.COD = SM.COD AND "
                       "SMD.NOME_PROFESSOR <> '' AND SEM_PER = ? AND ANO = ? "
                       "GROUP BY SMD.NOME_PROFESSOR, SMD.SEM_PER, SMD.ANO, SM.TURNO "
                       "ORDER BY SMD.NOME_PROFESSOR, SUM(QTD_AULA) ASC"),
        {number(period), number(year)});
}

bool ResultQueries::hasTimetable(const QString& period, const QString& year) {
    return !m_connection
                .query(QStringLiteral("SELECT FIRST 1 COD_AUTO FROM CABECALHO WHERE SEM_PER = ? AND ANO = ?"),
                       {number(period), number(year)})
                .isEmpty();
}

} // namespace db
