#include "db/TimetableStore.hpp"

namespace db {

const std::array<QString, 7>& TimetableStore::dayColumns() {
    static const std::array<QString, 7> columns = {
        QStringLiteral("DOMINGO"), QStringLiteral("SEGUNDA"), QStringLiteral("TERCA"), QStringLiteral("QUARTA"),
        QStringLiteral("QUINTA"),  QStringLiteral("SEXTA"),   QStringLiteral("SABADO")};
    return columns;
}

const std::array<QString, 7>& TimetableStore::daySuffixes() {
    static const std::array<QString, 7> suffixes = {QStringLiteral("DOM"), QStringLiteral("SEG"), QStringLiteral("TER"),
                                                    QStringLiteral("QUA"), QStringLiteral("QUI"), QStringLiteral("SEX"),
                                                    QStringLiteral("SAB")};
    return suffixes;
}

ResultSet TimetableStore::classRows(const QString& period, const QString& year) {
    return m_connection.query(
        QStringLiteral("SELECT * FROM CABECALHO WHERE SEM_PER = ? AND ANO = ? ORDER BY COD_AUTO ASC"), {period, year});
}

ResultSet TimetableStore::teacherRows(const QString& period, const QString& year) {
    return m_connection.query(
        QStringLiteral("SELECT * FROM CABECALHO_INDIV WHERE SEM_PER = ? AND ANO = ? ORDER BY COD_AUTO ASC"),
        {period, year});
}

ResultSet TimetableStore::teacherHours(const QString& period, const QString& year) {
    return m_connection.query(
        QStringLiteral("SELECT * FROM CONTAB_HORAS_PROF WHERE SEM_PER = ? AND ANO = ? ORDER BY PROFESSOR ASC"),
        {period, year});
}

QStringList TimetableStore::teacherList() {
    QStringList parts;
    for (const QString& suffix : daySuffixes()) {
        const QString column = QStringLiteral("C.PROF_") + suffix;
        parts << QStringLiteral("SELECT %1 FROM CABECALHO C WHERE %1 <> '' GROUP BY %1").arg(column);
    }
    const ResultSet rows =
        m_connection.query(QStringLiteral("SELECT DISTINCT PROF_DOM FROM (") + parts.join(QStringLiteral(" UNION ")) +
                           QStringLiteral(") PROF ORDER BY 1"));
    QStringList names;
    for (const QVariantList& row : rows.rows())
        names << row.value(0).toString();
    return names;
}

bool TimetableStore::hasRows(const QString& table, const QString& period, const QString& year) {
    // The table name comes from this class only.
    const ResultSet rows = m_connection.query(
        QStringLiteral("SELECT FIRST 1 COD_AUTO FROM %1 WHERE SEM_PER = ? AND ANO = ?").arg(table), {period, year});
    return !rows.isEmpty();
}

bool TimetableStore::hasClassRows(const QString& period, const QString& year) {
    return hasRows(QStringLiteral("CABECALHO"), period, year);
}

bool TimetableStore::hasTeacherRows(const QString& period, const QString& year) {
    return hasRows(QStringLiteral("CABECALHO_INDIV"), period, year);
}

QList<ReportRow> TimetableStore::reportRows(ReportTable table, const QString& period, const QString& year) {
    const QString name =
        table == ReportTable::Complete ? QStringLiteral("CABECALHO_REL") : QStringLiteral("CABECALHO_IND_REL");
    const ResultSet rows = m_connection.query(
        QStringLiteral("SELECT * FROM %1 WHERE SEM_PER = ? AND ANO = ? ORDER BY COD_AUTO ASC").arg(name),
        {period, year});
    QList<ReportRow> report;
    report.reserve(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        ReportRow printed;
        printed.horario = rows.text(row, QStringLiteral("HORARIO"));
        for (int day = 0; day < 7; ++day)
            printed.days[day] = rows.text(row, dayColumns()[day]);
        printed.title = rows.text(row, QStringLiteral("TITULO"));
        report.append(printed);
    }
    return report;
}

QString TimetableStore::schoolName() {
    const ResultSet rows = m_connection.query(QStringLiteral("SELECT FIRST 1 NOME FROM ESCOLA ORDER BY COD"));
    return rows.isEmpty() ? QString() : rows.text(0, QStringLiteral("NOME")).trimmed();
}

QString TimetableStore::noReportMessage(const QString& period, const QString& year) {
    return QStringLiteral("Não existem informações para a emissão do relatório para o  Período/Semestre ") + period +
           QStringLiteral(" e Ano ") + year + u'.';
}

} // namespace db
