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
        QStringLiteral("SELECT TP.NOME_PROFESSOR, T.SEM_PER, T.ANO, SM.TURNO, SUM(SMD.QTD_AULA) AS QTD_AULA "
                       "FROM TURMA_PROFESSOR TP JOIN TURMA T ON T.COD = TP.COD_TURMA JOIN SERIE_MODULO_DISCIPLINA SMD "
                       "ON SMD.COD_CARGA = TP.COD_CARGA JOIN SERIE_MODULO SM ON SM.COD = SMD.COD WHERE "
                       "TP.NOME_PROFESSOR <> '' AND T.SEM_PER = ? AND T.ANO = ? "
                       "GROUP BY TP.NOME_PROFESSOR, T.SEM_PER, T.ANO, SM.TURNO "
                       "ORDER BY TP.NOME_PROFESSOR, SUM(SMD.QTD_AULA) ASC"),
        {number(period), number(year)});
}

bool ResultQueries::hasTimetable(const QString& period, const QString& year) {
    return !m_connection
                .query(QStringLiteral("SELECT FIRST 1 COD_AUTO FROM CABECALHO WHERE SEM_PER = ? AND ANO = ?"),
                       {number(period), number(year)})
                .isEmpty();
}

} // namespace db
