#include "db/TimetableStore.hpp"

#include <algorithm>

#include <QMap>

#include "db/EditTables.hpp"
#include "db/MeetingStore.hpp"
#include "db/StoredClassGrid.hpp"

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

namespace {

std::string str(const ResultSet& rows, int row, const QString& column) {
    return rows.text(row, column).toStdString();
}

} // namespace

std::vector<std::string> TimetableStore::teacherList() {
    QStringList parts;
    for (const QString& suffix : daySuffixes()) {
        const QString column = QStringLiteral("C.PROF_") + suffix;
        parts << QStringLiteral("SELECT %1 FROM CABECALHO C WHERE %1 <> '' GROUP BY %1").arg(column);
    }
    const ResultSet rows =
        m_connection.query(QStringLiteral("SELECT DISTINCT PROF_DOM FROM (") + parts.join(QStringLiteral(" UNION ")) +
                           QStringLiteral(") PROF ORDER BY 1"));
    std::vector<std::string> names;
    for (const QVariantList& row : rows.rows())
        names.push_back(row.value(0).toString().toStdString());
    return names;
}

TimetableView TimetableStore::view(const QString& period, const QString& year) {
    TimetableRows rows;
    rows.cabecalho = readClassGrid(m_connection, period.toInt(), year.toInt());
    if (rows.cabecalho.empty())
        return {};

    ClassCodes classCodes;
    const ResultSet classes = m_connection.query(
        QStringLiteral("SELECT COD, NOME, SERIE, CURSO, TURNO FROM TURMA WHERE SEM_PER = ? AND ANO = ?"),
        {period, year});
    for (int r = 0; r < classes.size(); ++r)
        classCodes.emplace(
            std::make_tuple(str(classes, r, QStringLiteral("CURSO")), str(classes, r, QStringLiteral("NOME")),
                            str(classes, r, QStringLiteral("SERIE")), str(classes, r, QStringLiteral("TURNO"))),
            classes.integer(r, QStringLiteral("COD")));

    const ResultSet rooms = m_connection.query(
        QStringLiteral("SELECT COD_TURMA, DIA, HORARIO, COD_SALA, SALA, TURMA, SERIE, TURNO, DISCIPLINA FROM AULA_SALA "
                       "WHERE SEM_PER = ? AND ANO = ?"),
        {period, year});
    for (int r = 0; r < rooms.size(); ++r)
        rows.salas.push_back({rooms.integer(r, QStringLiteral("COD_TURMA")), rooms.integer(r, QStringLiteral("DIA")),
                              str(rooms, r, QStringLiteral("HORARIO")), rooms.integer(r, QStringLiteral("COD_SALA")),
                              str(rooms, r, QStringLiteral("SALA")), str(rooms, r, QStringLiteral("TURMA")),
                              str(rooms, r, QStringLiteral("SERIE")), str(rooms, r, QStringLiteral("TURNO")),
                              str(rooms, r, QStringLiteral("DISCIPLINA"))});

    if (!m_connection
             .query(QStringLiteral("SELECT 1 AS FOUND FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'AULA_FIXADA'"))
             .isEmpty())
        rows.fixadas = storedLocks(m_connection, period.toInt(), year.toInt());

    const ResultSet teachers = m_connection.query(
        QStringLiteral("SELECT * FROM CABECALHO_INDIV WHERE SEM_PER = ? AND ANO = ? ORDER BY COD_AUTO ASC"),
        {period, year});
    for (int r = 0; r < teachers.size(); ++r) {
        TeacherGridRow row;
        row.horario = str(teachers, r, QStringLiteral("HORARIO"));
        row.semPer = teachers.integer(r, QStringLiteral("SEM_PER"));
        row.ano = teachers.integer(r, QStringLiteral("ANO"));
        row.professor = str(teachers, r, QStringLiteral("PROFESSOR"));
        row.turno = str(teachers, r, QStringLiteral("TURNO"));
        for (std::size_t day = 0; day < dayColumns().size(); ++day) {
            row.dias[day] = str(teachers, r, dayColumns()[day]);
            row.periodo[day] = str(teachers, r, QStringLiteral("PERIODO_") + daySuffixes()[day]);
            row.curso[day] = str(teachers, r, QStringLiteral("CURSO_") + daySuffixes()[day]);
            row.prof[day] = str(teachers, r, QStringLiteral("PROF_") + daySuffixes()[day]);
            row.siglaDisc[day] = str(teachers, r, QStringLiteral("SIGLA_DISC_") + daySuffixes()[day]);
            row.siglaCur[day] = str(teachers, r, QStringLiteral("SIGLA_CUR_") + daySuffixes()[day]);
        }
        rows.cabecalhoIndiv.push_back(std::move(row));
    }

    const ResultSet hours = m_connection.query(
        QStringLiteral("SELECT * FROM CONTAB_HORAS_PROF WHERE SEM_PER = ? AND ANO = ? ORDER BY PROFESSOR ASC"),
        {period, year});
    for (int r = 0; r < hours.size(); ++r)
        rows.contabHorasProf.push_back(
            {str(hours, r, QStringLiteral("PROFESSOR")), str(hours, r, QStringLiteral("TURNO")),
             str(hours, r, QStringLiteral("CURSO")), hours.integer(r, QStringLiteral("TOTAL_HORAS")),
             hours.integer(r, QStringLiteral("SEM_PER")), hours.integer(r, QStringLiteral("ANO"))});

    const ResultSet work = m_connection.query(
        QStringLiteral("SELECT * FROM GERAR_HORARIOS WHERE SEM_PER = ? AND ANO = ? AND ALOCADA = 'N'"), {period, year});
    for (int r = 0; r < work.size(); ++r) {
        WorkItemRow item;
        item.cod = work.integer(r, QStringLiteral("COD"));
        item.codCurso = work.integer(r, QStringLiteral("COD_CURSO"));
        item.curso = str(work, r, QStringLiteral("CURSO"));
        item.nivelCurso = str(work, r, QStringLiteral("NIVEL_CURSO"));
        item.codSerie = work.integer(r, QStringLiteral("COD_SERIE"));
        item.serie = str(work, r, QStringLiteral("SERIE"));
        item.turno = str(work, r, QStringLiteral("TURNO"));
        item.nomeProfessor = str(work, r, QStringLiteral("NOME_PROFESSOR"));
        item.qtdAula = work.integer(r, QStringLiteral("QTD_AULA"));
        item.codProf = work.integer(r, QStringLiteral("COD_PROF"));
        item.codDisciplina = work.integer(r, QStringLiteral("COD_DISCIPLINA"));
        item.semPer = work.integer(r, QStringLiteral("SEM_PER"));
        item.ano = work.integer(r, QStringLiteral("ANO"));
        item.prioridade = str(work, r, QStringLiteral("PRIORIDADE"));
        item.siglaCurso = str(work, r, QStringLiteral("SIGLA_CURSO"));
        item.siglaDisc = str(work, r, QStringLiteral("SIGLA_DISC"));
        item.disciplina = str(work, r, QStringLiteral("DISCIPLINA"));
        item.motivo = str(work, r, QStringLiteral("MOTIVO"));
        rows.gerarHorarios.push_back(std::move(item));
    }
    rows.reunioes = MeetingStore(m_connection).stored(period.toInt(), year.toInt());

    TimetableView view = timetableView(rows, classCodes);
    view.teachers = teacherList();
    const ResultSet bound = m_connection.query(
        QStringLiteral(
            "SELECT CUSTO_MINIMO FROM GERACAO_GRADE WHERE SEM_PER = ? AND ANO = ? AND CUSTO_MINIMO IS NOT NULL"),
        {period, year});
    if (!bound.isEmpty())
        view.costBound = bound.integer(0, QStringLiteral("CUSTO_MINIMO"));
    return view;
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
