#include "db/TimetableStore.hpp"

#include <algorithm>

#include <QMap>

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

QString TimetableStore::cellKey(const QString& series, const QString& className, const QString& shift, int day,
                                const QString& time) {
    return series.trimmed() + u'\n' + className.trimmed() + u'\n' + shift.trimmed() + u'\n' + QString::number(day) +
           u'\n' + time.trimmed();
}

QHash<QString, QString> TimetableStore::roomsByCell(const QString& period, const QString& year) {
    QHash<QString, QString> rooms;
    const ResultSet rows = m_connection.query(
        QStringLiteral("SELECT SERIE, TURMA, TURNO, DIA, HORARIO, SALA FROM AULA_SALA WHERE SEM_PER = ? AND ANO = ?"),
        {period, year});
    for (int row = 0; row < rows.size(); ++row)
        rooms.insert(cellKey(rows.text(row, QStringLiteral("SERIE")), rows.text(row, QStringLiteral("TURMA")),
                             rows.text(row, QStringLiteral("TURNO")), rows.integer(row, QStringLiteral("DIA")),
                             rows.text(row, QStringLiteral("HORARIO"))),
                     rows.text(row, QStringLiteral("SALA")));
    return rooms;
}

bool TimetableStore::hasRoomRows(const QString& period, const QString& year) {
    return !m_connection
                .query(QStringLiteral("SELECT FIRST 1 1 AS FOUND FROM AULA_SALA WHERE SEM_PER = ? AND ANO = ?"),
                       {period, year})
                .isEmpty();
}

namespace {

// Each room's week, shift by shift: a title row, then a row per slot time its lessons use.
QList<ReportRow> roomRows(const ResultSet& lessons) {
    static const std::array<QString, 7> captions = {
        QStringLiteral("Domingo"), QStringLiteral("Segunda"), QStringLiteral("Terça"), QStringLiteral("Quarta"),
        QStringLiteral("Quinta"),  QStringLiteral("Sexta"),   QStringLiteral("Sábado")};
    QList<ReportRow> report;
    QString block;
    QMap<QString, int> rowOfTime;
    QList<ReportRow> timeRows;
    const auto flush = [&] {
        for (const ReportRow& slot : std::as_const(timeRows))
            report.append(slot);
        timeRows.clear();
        rowOfTime.clear();
    };
    for (int row = 0; row < lessons.size(); ++row) {
        const QString room = lessons.text(row, QStringLiteral("SALA"));
        const QString shift = lessons.text(row, QStringLiteral("TURNO"));
        const QString kind = lessons.text(row, QStringLiteral("TIPO"));
        const QString heading = room + (kind.isEmpty() ? QString() : QStringLiteral(" (") + kind + u')') +
                                QStringLiteral(" - TURNO (") + shift + u')';
        if (heading != block) {
            flush();
            block = heading;
            ReportRow title;
            title.horario = QStringLiteral("HORÁRIO");
            title.title = heading;
            title.days = captions;
            report.append(title);
        }
        const QString time = lessons.text(row, QStringLiteral("HORARIO"));
        if (!rowOfTime.contains(time)) {
            ReportRow slot;
            slot.horario = time;
            rowOfTime.insert(time, int(timeRows.size()));
            timeRows.append(slot);
        }
        QString& cell =
            timeRows[rowOfTime.value(time)].days[size_t(std::clamp(lessons.integer(row, QStringLiteral("DIA")), 0, 6))];
        const QString lesson = lessons.text(row, QStringLiteral("DISCIPLINA")) + QStringLiteral(" - ") +
                               lessons.text(row, QStringLiteral("TURMA"));
        cell = cell.isEmpty() ? lesson : cell + QStringLiteral(" / ") + lesson;
    }
    flush();
    return report;
}

} // namespace

QList<ReportRow> TimetableStore::reportRows(ReportTable table, const QString& period, const QString& year) {
    if (table == ReportTable::Rooms)
        return roomRows(m_connection.query(
            QStringLiteral("SELECT A.SALA, A.TURNO, A.HORARIO, A.DIA, A.DISCIPLINA, A.TURMA, S.TIPO FROM AULA_SALA A "
                           "LEFT JOIN SALA S ON S.COD = A.COD_SALA WHERE A.SEM_PER = ? AND A.ANO = ? ORDER BY A.SALA, "
                           "A.TURNO, A.HORARIO, A.DIA"),
            {period, year}));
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
