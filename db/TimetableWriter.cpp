#include "db/TimetableWriter.hpp"

#include <QStringList>

#include "db/EditTables.hpp"
#include "db/MeetingStore.hpp"
#include "db/Schema.hpp"

namespace db {
namespace {

using generation::kDayColumns;
using generation::kDayCount;
using generation::kDaySuffixes;

// The table columns of the day arrays, in the order the tables list them (SEG ... SAB, DOM for most).
constexpr int kSuffixOrder[kDayCount] = {generation::Segunda, generation::Terca, generation::Quarta,
                                         generation::Quinta,  generation::Sexta, generation::Sabado,
                                         generation::Domingo};

QString latin(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QVariant text(const std::string& value) {
    return value.empty() ? QVariant() : QVariant(QString::fromStdString(value));
}

QVariant number(const std::optional<int>& value) {
    return value ? QVariant(*value) : QVariant();
}

// Columns and values built side by side, so that an INSERT always matches its bound values.
class Row {
public:
    void add(const QString& column, const QVariant& value) {
        m_columns << column;
        m_values << value;
    }
    void addDays(const QString& prefix, const generation::DayTexts& days) {
        for (int day : kSuffixOrder)
            add(prefix + latin(kDaySuffixes[day]), text(days[day]));
    }
    void addDayNumbers(const QString& prefix, const std::array<std::optional<int>, kDayCount>& days) {
        for (int day : kSuffixOrder)
            add(prefix + latin(kDaySuffixes[day]), number(days[day]));
    }
    // The leading columns of every grid row: its key (given by the trigger), the time and the day cells.
    void addSlot(const std::string& time, const generation::DayTexts& days) {
        add(QStringLiteral("COD_AUTO"), 0);
        add(QStringLiteral("HORARIO"), QString::fromStdString(time));
        for (int day = 0; day < kDayCount; ++day)
            add(latin(kDayColumns[day]), text(days[day]));
    }
    QString insert(const QString& table) const {
        QStringList marks;
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + m_columns.join(QStringLiteral(", ")) +
               QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    // UPDATE of every column but the key, whose value goes last.
    QString update(const QString& table, const QString& key) const {
        QStringList sets;
        for (const QString& column : m_columns)
            if (column != key)
                sets << column + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
               QStringLiteral(" WHERE ") + key + QStringLiteral(" = ?");
    }
    QVariantList valuesWithout(const QString& key) const {
        QVariantList values;
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            if (m_columns[i] != key)
                values << m_values[i];
        return values;
    }
    const QVariantList& values() const { return m_values; }

private:
    QStringList m_columns;
    QVariantList m_values;
};

// Inserts rows of one shape through one prepared statement.
template <typename T, typename Build>
void insertAll(Transaction& transaction, const QString& table, const std::vector<T>& rows, Build build) {
    if (rows.empty())
        return;
    std::unique_ptr<PreparedStatement> statement;
    for (const T& source : rows) {
        Row row;
        build(row, source);
        if (!statement)
            statement = transaction.prepare(row.insert(table));
        statement->execute(row.values());
    }
}

// Rewrites in place, by key, only the rows that differ from the previous result's, when the table holds as many rows
// of the period and year as both results (keys follow insertion order); otherwise replaces them all.
template <typename T, typename Build>
void updateChanged(Transaction& transaction, const QString& table, const QString& key, const std::vector<T>& rows,
                   const std::vector<T>* previous, Build build, int period, int year) {
    if (previous && previous->size() == rows.size()) {
        // The table and key names come from the fixed calls of writeRows.
        const ResultSet keys =
            transaction.query(QStringLiteral("SELECT ") + key + QStringLiteral(" AS K FROM ") + table +
                                  QStringLiteral(" WHERE SEM_PER = ? AND ANO = ? ORDER BY ") + key,
                              {period, year});
        if (keys.size() == int(rows.size())) {
            std::unique_ptr<PreparedStatement> statement;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (rows[i] == (*previous)[i])
                    continue;
                Row row;
                build(row, rows[i]);
                if (!statement)
                    statement = transaction.prepare(row.update(table, key));
                QVariantList values = row.valuesWithout(key);
                values << keys.value(int(i), QStringLiteral("K"));
                statement->execute(values);
            }
            return;
        }
    }
    transaction.execute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE SEM_PER = ? AND ANO = ?"),
                        {period, year});
    insertAll(transaction, table, rows, build);
}

void workList(Row& row, const WorkItemRow& r) {
    row.add(QStringLiteral("COD"), r.cod);
    row.add(QStringLiteral("COD_CURSO"), r.codCurso);
    row.add(QStringLiteral("CURSO"), QString::fromStdString(r.curso));
    row.add(QStringLiteral("NIVEL_CURSO"), QString::fromStdString(r.nivelCurso));
    row.add(QStringLiteral("COD_SERIE"), r.codSerie);
    row.add(QStringLiteral("SERIE"), QString::fromStdString(r.serie));
    row.add(QStringLiteral("TURNO"), QString::fromStdString(r.turno));
    row.add(QStringLiteral("NOME_PROFESSOR"), QString::fromStdString(r.nomeProfessor));
    row.add(QStringLiteral("QTD_AULA"), r.qtdAula);
    row.add(QStringLiteral("ALOCADA"), r.placed ? QStringLiteral("S") : QStringLiteral("N"));
    row.add(QStringLiteral("COD_PROF"), r.codProf);
    row.add(QStringLiteral("COD_DISCIPLINA"), r.codDisciplina);
    row.add(QStringLiteral("SEM_PER"), r.semPer);
    row.add(QStringLiteral("ANO"), r.ano);
    row.add(QStringLiteral("PRIORIDADE"), text(r.prioridade));
    row.add(QStringLiteral("SIGLA_CURSO"), text(r.siglaCurso));
    row.add(QStringLiteral("SIGLA_DISC"), text(r.siglaDisc));
    row.add(QStringLiteral("DISCIPLINA"), QString::fromStdString(r.disciplina));
    row.add(QStringLiteral("MOTIVO"),
            r.motivo.empty() ? QVariant() : QVariant(QString::fromStdString(r.motivo).left(120)));
}

void classGrid(Row& row, const ClassGridRow& r) {
    row.addSlot(r.horario, r.dias);
    row.add(QStringLiteral("CURSO"), text(r.curso));
    row.add(QStringLiteral("NIVEL_CURSO"), text(r.nivelCurso));
    row.add(QStringLiteral("SERIE_PERIODO"), text(r.seriePeriodo));
    row.add(QStringLiteral("TURNO"), text(r.turno));
    row.add(QStringLiteral("SEM_PER"), r.semPer);
    row.add(QStringLiteral("ANO"), r.ano);
    row.addDays(QStringLiteral("PROF_"), r.prof);
    row.add(QStringLiteral("SIGLA_CURSO"), text(r.siglaCurso));
    row.addDays(QStringLiteral("SIGLA_DISC_"), r.siglaDisc);
    row.addDayNumbers(QStringLiteral("COD_PROF_"), r.codProf);
    row.addDayNumbers(QStringLiteral("COD_DISC_"), r.codDisc);
}

void teacherGrid(Row& row, const TeacherGridRow& r) {
    row.addSlot(r.horario, r.dias);
    row.add(QStringLiteral("SEM_PER"), r.semPer);
    row.add(QStringLiteral("ANO"), r.ano);
    row.add(QStringLiteral("PROFESSOR"), text(r.professor));
    row.addDays(QStringLiteral("PERIODO_"), r.periodo);
    row.addDays(QStringLiteral("CURSO_"), r.curso);
    row.addDays(QStringLiteral("PROF_"), r.prof);
    row.add(QStringLiteral("TURNO"), text(r.turno));
    row.addDays(QStringLiteral("SIGLA_DISC_"), r.siglaDisc);
    row.addDays(QStringLiteral("SIGLA_CUR_"), r.siglaCur);
}

void teacherHours(Row& row, const TeacherHoursRow& r) {
    row.add(QStringLiteral("COD"), 0);
    row.add(QStringLiteral("PROFESSOR"), text(r.professor));
    row.add(QStringLiteral("TURNO"), text(r.turno));
    row.add(QStringLiteral("CURSO"), text(r.curso));
    row.add(QStringLiteral("TOTAL_HORAS"), r.totalHoras);
    row.add(QStringLiteral("SEM_PER"), r.semPer);
    row.add(QStringLiteral("ANO"), r.ano);
}

void reportRow(Row& row, const PrintRow& r) {
    row.addSlot(r.horario, r.dias);
    row.add(QStringLiteral("SEM_PER"), r.semPer);
    row.add(QStringLiteral("ANO"), r.ano);
    row.add(QStringLiteral("TITULO"),
            r.titulo.empty() ? QVariant() : QVariant(QString::fromStdString(r.titulo).left(Schema::kReportCellWidth)));
}

bool isRaceWithAnotherRun(const DbError& error) {
    // A second run of the same period and year waits on the first one's lock row and then finds it taken.
    return error.isLockConflict() || error.isKeyViolation();
}

} // namespace

void TimetableWriter::removeTimetable(Transaction& transaction, int period, int year) {
    for (const char* table : {"GERAR_HORARIOS", "CONTAB_HORAS_PROF", "CABECALHO", "CABECALHO_INDIV", "CABECALHO_REL",
                              "CABECALHO_IND_REL", "AULA_SALA"})
        transaction.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table) +
                                QStringLiteral(" WHERE SEM_PER = ? AND ANO = ?"),
                            {period, year});
}

// Databases made before pending items had reasons lack their column; it is added once, before the first write.
void TimetableWriter::addReasonColumn() {
    const ResultSet found = m_database.connection().query(
        QStringLiteral("SELECT 1 AS FOUND FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'GERAR_HORARIOS' AND "
                       "RDB$FIELD_NAME = 'MOTIVO'"));
    if (found.isEmpty())
        m_database.connection().execute(QStringLiteral("ALTER TABLE GERAR_HORARIOS ADD MOTIVO VARCHAR(120)"));
}

int TimetableWriter::storedVersion(Connection& connection, int period, int year) {
    try {
        const ResultSet rows = connection.query(
            QStringLiteral("SELECT VERSAO FROM GERACAO_GRADE WHERE SEM_PER = ? AND ANO = ?"), {period, year});
        return rows.isEmpty() ? kNoTimetable : rows.integer(0, QStringLiteral("VERSAO"));
    } catch (const DbError&) {
        return kUnchecked; // a database from before edits had versions
    }
}

QString TimetableWriter::changedDuringRunText() {
    return QStringLiteral("a grade foi alterada durante a geração (aulas movidas ou fixadas enquanto a grade era "
                          "gerada); a grade gerada não foi gravada, para não descartar essas alterações: gere de "
                          "novo");
}

void TimetableWriter::write(const generation::Result& result, int period, int year, const QString& mode,
                            int versionRead) {
    addReasonColumn();
    upgradeEditTables(m_database.connection());
    constexpr int kAttempts = 3;
    for (int attempt = 1;; ++attempt) {
        try {
            writeOnce(result, period, year, mode, versionRead);
            return;
        } catch (const DbError& error) {
            if (attempt == kAttempts || !isRaceWithAnotherRun(error))
                throw;
        }
    }
}

void TimetableWriter::writeOnce(const generation::Result& result, int period, int year, const QString& mode,
                                int versionRead) {
    m_database.inTransaction([&](Transaction& transaction) {
        if (versionRead != kUnchecked) {
            const ResultSet rows = transaction.query(
                QStringLiteral("SELECT VERSAO FROM GERACAO_GRADE WHERE SEM_PER = ? AND ANO = ?"), {period, year});
            if ((rows.isEmpty() ? kNoTimetable : rows.integer(0, QStringLiteral("VERSAO"))) != versionRead)
                throw DbError(changedDuringRunText());
        }
        const std::optional<int>& bound = result.qualidade.custoMinimo;
        transaction.execute(
            QStringLiteral("UPDATE OR INSERT INTO GERACAO_GRADE (SEM_PER, ANO, MODO, GERADA_EM, CUSTO_MINIMO) "
                           "VALUES (?, ?, ?, CURRENT_TIMESTAMP, ?) MATCHING (SEM_PER, ANO)"),
            {period, year, mode, bound ? QVariant(*bound) : QVariant()});
        transaction.execute(
            QStringLiteral("UPDATE GERACAO_GRADE SET VERSAO = VERSAO + 1 WHERE SEM_PER = ? AND ANO = ?"),
            {period, year});
        writeRows(transaction, timetableRows(result), period, year);
    });
}

void TimetableWriter::writeRows(Transaction& transaction, const TimetableRows& rows, int period, int year,
                                const TimetableRows* previous) {
    if (!previous) {
        removeTimetable(transaction, period, year);
        insertAll(transaction, QStringLiteral("GERAR_HORARIOS"), rows.gerarHorarios, workList);
        insertAll(transaction, QStringLiteral("GERAR_HORARIOS"), rows.semProfessor, workList);
        insertAll(transaction, QStringLiteral("CABECALHO"), rows.cabecalho, classGrid);
        insertAll(transaction, QStringLiteral("CABECALHO_INDIV"), rows.cabecalhoIndiv, teacherGrid);
        insertAll(transaction, QStringLiteral("CONTAB_HORAS_PROF"), rows.contabHorasProf, teacherHours);
        insertAll(transaction, QStringLiteral("CABECALHO_REL"), rows.cabecalhoRel, reportRow);
        insertAll(transaction, QStringLiteral("CABECALHO_IND_REL"), rows.cabecalhoIndRel, reportRow);
    } else {
        if (!(rows.gerarHorarios == previous->gerarHorarios)) {
            transaction.execute(QStringLiteral("DELETE FROM GERAR_HORARIOS WHERE SEM_PER = ? AND ANO = ?"),
                                {period, year});
            insertAll(transaction, QStringLiteral("GERAR_HORARIOS"), rows.gerarHorarios, workList);
            insertAll(transaction, QStringLiteral("GERAR_HORARIOS"), rows.semProfessor, workList);
        }
        const QString autoKey = QStringLiteral("COD_AUTO");
        updateChanged(transaction, QStringLiteral("CABECALHO"), autoKey, rows.cabecalho, &previous->cabecalho,
                      classGrid, period, year);
        updateChanged(transaction, QStringLiteral("CABECALHO_INDIV"), autoKey, rows.cabecalhoIndiv,
                      &previous->cabecalhoIndiv, teacherGrid, period, year);
        updateChanged(transaction, QStringLiteral("CONTAB_HORAS_PROF"), QStringLiteral("COD"), rows.contabHorasProf,
                      &previous->contabHorasProf, teacherHours, period, year);
        updateChanged(transaction, QStringLiteral("CABECALHO_REL"), autoKey, rows.cabecalhoRel, &previous->cabecalhoRel,
                      reportRow, period, year);
        updateChanged(transaction, QStringLiteral("CABECALHO_IND_REL"), autoKey, rows.cabecalhoIndRel,
                      &previous->cabecalhoIndRel, reportRow, period, year);
    }
    // The lessons' rooms, written again in full: a hand edit may move any of them.
    if (previous)
        transaction.execute(QStringLiteral("DELETE FROM AULA_SALA WHERE SEM_PER = ? AND ANO = ?"), {period, year});
    {
        std::unique_ptr<PreparedStatement> room;
        for (const LessonRoomRow& lesson : rows.salas) {
            if (!room)
                room = transaction.prepare(
                    QStringLiteral("INSERT INTO AULA_SALA (SEM_PER, ANO, COD_TURMA, DIA, HORARIO, COD_SALA, SALA, "
                                   "TURMA, SERIE, TURNO, DISCIPLINA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            room->execute({period, year, lesson.codTurma, lesson.day, QString::fromStdString(lesson.horario),
                           lesson.codSala, QString::fromStdString(lesson.sala), QString::fromStdString(lesson.turma),
                           QString::fromStdString(lesson.serie), QString::fromStdString(lesson.turno),
                           QString::fromStdString(lesson.disciplina)});
        }
    }
    // The meetings, written again in full too.
    MeetingStore::writeStored(transaction, period, year, rows.reunioes);
    {
        transaction.execute(QStringLiteral("DELETE FROM AULA_FIXADA WHERE SEM_PER = ? AND ANO = ?"), {period, year});
        std::unique_ptr<PreparedStatement> lock;
        for (const generation::LockedLesson& locked : rows.fixadas) {
            for (const auto& cell : locked.cells) {
                if (!lock)
                    lock = transaction.prepare(
                        QStringLiteral("INSERT INTO AULA_FIXADA (SEM_PER, ANO, COD_TURMA, COD_DISCIPLINA, COD_PROF, "
                                       "DIA, HORARIO) VALUES (?, ?, ?, ?, ?, ?, ?)"));
                lock->execute({period, year, locked.codTurma, locked.codDisciplina, locked.codProf, cell.day,
                               QString::fromStdString(cell.horario)});
            }
        }
    }
}

} // namespace db
