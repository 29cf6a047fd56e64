#include "db/ClassQueries.hpp"

#include "schoolfile/Names.hpp"

namespace db {

namespace {

bool isNumber(const QString& text) {
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

} // namespace

ResultSet ClassQueries::classesOf(const QString& period, const QString& year) {
    const QString sql = QStringLiteral("SELECT * FROM TURMA WHERE SEM_PER = ? AND ANO = ? ORDER BY COD");
    // An empty period compared with the integer column would fail to convert instead of matching nothing.
    if (!isNumber(period) || !isNumber(year))
        return m_connection.query(sql, {QVariant(), QVariant()});
    return m_connection.query(sql, {period, year});
}

QList<SeriesChoice> ClassQueries::seriesOfCourse(int course) {
    const ResultSet rows = m_connection.query(
        QStringLiteral(
            "SELECT SM.NOME, SM.COD, SM.TURNO FROM SERIE_MODULO SM WHERE SM.COD_CURSO = ? ORDER BY SM.NOME ASC"),
        {course});
    QList<SeriesChoice> series;
    for (int row = 0; row < rows.size(); ++row)
        series.append({rows.integer(row, QStringLiteral("COD")), rows.text(row, QStringLiteral("NOME")),
                       rows.text(row, QStringLiteral("TURNO"))});
    return series;
}

bool ClassQueries::seriesHas(const QString& table, const QString& course, const QString& series) {
    return !m_connection
                .query(QStringLiteral("SELECT FIRST 1 SM.COD FROM SERIE_MODULO SM, ") + table +
                           QStringLiteral(" SMH WHERE SM.COD = SMH.COD AND SM.CURSO = ? AND SM.NOME = ? "
                                          "AND SM.TURNO <> ''"),
                       {course, series})
                .isEmpty();
}

bool ClassQueries::seriesHasSlots(const QString& course, const QString& series) {
    return seriesHas(QStringLiteral("SERIE_MODULO_HORARIOS"), course, series);
}

bool ClassQueries::seriesHasLoads(const QString& course, const QString& series) {
    return seriesHas(QStringLiteral("SERIE_MODULO_DISCIPLINA"), course, series);
}

bool ClassQueries::classExists(const QString& period, const QString& year, const QString& series, const QString& course,
                               const QString& shift, const QString& name, const QVariant& except) {
    if (!isNumber(period) || !isNumber(year))
        return false;
    // Compared as names, so that a row stored with other spaces or another Unicode form of its letters is found.
    const ResultSet rows = m_connection.query(
        QStringLiteral("SELECT COD, NOME, SERIE, CURSO, TURNO FROM TURMA WHERE SEM_PER = ? AND ANO = ?"),
        {period, year});
    for (int i = 0; i < rows.size(); ++i) {
        if (except.isValid() && !except.isNull() && rows.integer(i, QStringLiteral("COD")) == except.toInt())
            continue;
        if (names::same(rows.text(i, QStringLiteral("NOME")), name) &&
            names::same(rows.text(i, QStringLiteral("SERIE")), series) &&
            names::same(rows.text(i, QStringLiteral("CURSO")), course) &&
            names::same(rows.text(i, QStringLiteral("TURNO")), shift))
            return true;
    }
    return false;
}

} // namespace db
