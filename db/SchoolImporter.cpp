#include "db/SchoolImporter.hpp"

#include <QDate>
#include <QSet>

#include "db/CostWeightsStore.hpp"
#include "db/PeriodYearStore.hpp"
#include "db/RulesStore.hpp"
#include "schoolfile/SchoolChecks.hpp"
#include "schoolfile/SchoolFormats.hpp"

namespace db {

SchoolFileOptions schoolFileOptions(Database& database) {
    SchoolFileOptions options;
    options.year = QDate::currentDate().year();
    options.lastYear = options.year + 1;
    if (const auto stored = PeriodYearStore(database).current()) {
        options.period = stored->period.toInt();
        options.year = stored->year.toInt();
    }
    return options;
}
namespace {

QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QString flag(bool on) {
    return on ? QStringLiteral("S") : QStringLiteral("N");
}

int returnedKey(PreparedStatement& statement, const QVariantList& values) {
    return statement.query(values).integer(0, QStringLiteral("COD"));
}

// The rows a new owner receives in one of the four grid tables: one per time slot of each shift, the slot's
// text on the days the shift runs, then the owner's marks.
class GridRows {
public:
    GridRows(Transaction& transaction, const QString& table, const School& school,
             const std::array<int, kShiftCount>& shiftKeys)
        : m_school(school)
        , m_shiftKeys(shiftKeys) {
        QStringList columns = {QStringLiteral("COD"), QStringLiteral("COD_TURNO_HORARIO")};
        for (int shift = 0; shift < kShiftCount; ++shift)
            columns << shiftName(shift);
        for (int day = 0; day < kDayCount; ++day)
            columns << dayColumn(day);
        for (int day = 0; day < kDayCount; ++day)
            columns << dayCheckColumn(day);
        columns << QStringLiteral("TURNO");
        QStringList marks(columns.size(), QStringLiteral("?"));
        m_insert = transaction.prepare(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                                       columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                       marks.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }

    int create(int owner, const QList<SlotDay>& marked) {
        QSet<qint64> marks;
        for (const SlotDay& cell : marked)
            marks.insert(key(cell.shift, cell.slot, cell.day));
        int rows = 0;
        for (int shift = 0; shift < kShiftCount; ++shift) {
            const SchoolShift& schoolShift = m_school.shifts[size_t(shift)];
            for (int slot = 0; slot < schoolShift.timeSlots.size(); ++slot) {
                QVariantList values = {owner, m_shiftKeys[size_t(shift)]};
                for (int column = 0; column < kShiftCount; ++column)
                    values << (column == shift ? QVariant(QStringLiteral("S")) : QVariant());
                const QString slotText = schoolShift.timeSlots[slot].text();
                for (int day = 0; day < kDayCount; ++day)
                    values << (schoolShift.days[size_t(day)] ? QVariant(slotText) : QVariant());
                for (int day = 0; day < kDayCount; ++day)
                    values << flag(marks.contains(key(shift, slot, day)));
                values << shiftName(shift);
                m_insert->execute(values);
                ++rows;
            }
        }
        return rows;
    }

private:
    static qint64 key(int shift, int slot, int day) { return (qint64(shift * kDayCount + day) << 32) | slot; }

    const School& m_school;
    std::array<int, kShiftCount> m_shiftKeys;
    std::unique_ptr<PreparedStatement> m_insert;
};

class SchoolWriter {
public:
    SchoolWriter(Transaction& transaction, const School& school)
        : m_transaction(transaction)
        , m_school(school) {}

    void write() {
        writeShifts();
        writeRooms();
        writeCourses();
        writeSubjects();
        writeTeachers();
        writeSeries();
        writeClasses();
        writeLoads();
        writeMeetings();
        writeWeights();
        writeRules();
    }

private:
    void writeShifts() {
        const ResultSet rows = m_transaction.query(QStringLiteral("SELECT COD, NOME FROM TURNO ORDER BY COD"));
        for (int shift = 0; shift < kShiftCount; ++shift) {
            int key = -1;
            for (int row = 0; row < rows.size() && key < 0; ++row) {
                if (rows.text(row, QStringLiteral("NOME")) == shiftName(shift))
                    key = rows.integer(row, QStringLiteral("COD"));
            }
            if (key < 0 && m_school.shifts[size_t(shift)].listed)
                throw DbError(QStringLiteral("o banco de dados não tem o turno %1").arg(shiftName(shift)));
            m_shiftKeys[size_t(shift)] = key;
        }
        auto insertSlot = m_transaction.prepare(
            QStringLiteral("INSERT INTO TURNO_HORARIO (COD, HORA_INICIAL, HORA_FINAL, COD_AUTO) VALUES (?, ?, ?, 0)"));
        for (int shift = 0; shift < kShiftCount; ++shift) {
            const SchoolShift& schoolShift = m_school.shifts[size_t(shift)];
            if (!schoolShift.listed)
                continue;
            QStringList assignments;
            QVariantList values;
            for (int day = 0; day < kDayCount; ++day) {
                assignments << dayColumn(day) + QStringLiteral(" = ?");
                values << flag(schoolShift.days[size_t(day)]);
            }
            values << m_shiftKeys[size_t(shift)];
            m_transaction.execute(QStringLiteral("UPDATE TURNO SET ") + assignments.join(QStringLiteral(", ")) +
                                      QStringLiteral(" WHERE COD = ?"),
                                  values);
            for (const TimeSlot& slot : schoolShift.timeSlots)
                insertSlot->execute({m_shiftKeys[size_t(shift)], slot.start, slot.end});
        }
    }

    void writeRooms() {
        auto insert = m_transaction.prepare(
            QStringLiteral("INSERT INTO SALA (COD, NOME, TIPO, CAPACIDADE) VALUES (0, ?, ?, ?) RETURNING COD"));
        auto kind =
            m_transaction.prepare(QStringLiteral("UPDATE OR INSERT INTO TIPO_SALA (NOME) VALUES (?) MATCHING (NOME)"));
        GridRows grid(m_transaction, QStringLiteral("SALA_HORARIO"), m_school, m_shiftKeys);
        for (const SchoolRoom& room : m_school.rooms) {
            kind->execute({room.kind});
            m_roomKeys << returnedKey(*insert, {room.name, room.kind, room.capacity});
            grid.create(m_roomKeys.last(), room.unavailable);
        }
    }

    QVariant roomKey(int room) const { return room >= 0 ? QVariant(m_roomKeys[room]) : QVariant(); }

    void writeCourses() {
        auto insert = m_transaction.prepare(
            QStringLiteral("INSERT INTO CURSOS (COD, CURSO, SIGLA) VALUES (0, ?, ?) RETURNING COD"));
        for (const SchoolCourse& course : m_school.courses)
            m_courseKeys << returnedKey(*insert, {course.name, textOrNull(course.abbreviation)});
    }

    void writeSubjects() {
        auto insert = m_transaction.prepare(
            QStringLiteral("INSERT INTO DISCIPLINAS (COD, SIGLA, DISCIPLINA, TIPO_SALA) VALUES (0, ?, ?, ?) RETURNING "
                           "COD"));
        GridRows grid(m_transaction, QStringLiteral("DISCIPLINAS_HORARIO"), m_school, m_shiftKeys);
        for (const SchoolSubject& subject : m_school.subjects) {
            m_subjectKeys << returnedKey(*insert, {subject.abbreviation, subject.name, textOrNull(subject.roomKind)});
            grid.create(m_subjectKeys.last(), subject.tied);
        }
    }

    void writeTeachers() {
        auto insert = m_transaction.prepare(QStringLiteral(
            "INSERT INTO PROFESSOR (COD, PROFESSOR, MAT_AULA, VESP_AULA, NOT_AULA, MATUTINO, VESPERTINO, NOTURNO, "
            "DESATIVADO, DIAS_MIN, DIAS_MAX) VALUES (0, ?, ?, ?, ?, ?, ?, ?, 'N', ?, ?) RETURNING COD"));
        auto insertSubject = m_transaction.prepare(
            QStringLiteral("INSERT INTO PROFESSOR_DISCIPLINA (COD, DISCIPLINA, COD_DISCIPLINA) VALUES (?, ?, ?)"));
        GridRows unavailable(m_transaction, QStringLiteral("PROFESSOR_HOR_INV"), m_school, m_shiftKeys);
        GridRows undesirable(m_transaction, QStringLiteral("PROFESSOR_HOR_IND"), m_school, m_shiftKeys);
        for (const SchoolTeacher& teacher : m_school.teachers) {
            QVariantList values = {teacher.name};
            for (int shift = 0; shift < kShiftCount; ++shift)
                values << teacher.lessons[size_t(shift)];
            for (int shift = 0; shift < kShiftCount; ++shift)
                values << flag(teacher.worksIn(shift));
            values << (teacher.minDays ? QVariant(*teacher.minDays) : QVariant())
                   << (teacher.maxDays ? QVariant(*teacher.maxDays) : QVariant());
            const int key = returnedKey(*insert, values);
            m_teacherKeys << key;
            for (int subject : teacher.subjects)
                insertSubject->execute({key, m_school.subjects[subject].name, m_subjectKeys[subject]});
            unavailable.create(key, teacher.unavailable);
            undesirable.create(key, teacher.undesirable);
        }
    }

    void writeSeries() {
        auto insert = m_transaction.prepare(QStringLiteral(
            "INSERT INTO SERIE_MODULO (COD, NOME, CURSO, COD_CURSO, TURNO) VALUES (0, ?, ?, ?, ?) RETURNING COD"));
        GridRows grid(m_transaction, QStringLiteral("SERIE_MODULO_HORARIOS"), m_school, m_shiftKeys);
        for (const SchoolSeries& series : m_school.series) {
            m_seriesKeys << returnedKey(*insert, {series.name, m_school.courses[series.course].name,
                                                  m_courseKeys[series.course], shiftName(series.shift)});
            grid.create(m_seriesKeys.last(), series.marked);
        }
    }

    void writeClasses() {
        auto insert = m_transaction.prepare(
            QStringLiteral("INSERT INTO TURMA (COD, COD_CURSO, CURSO, COD_SERIE, SERIE, NOME, TURNO, SIGLA_CURSO, "
                           "SEM_PER, ANO, COD_SALA) VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING COD"));
        for (const SchoolClass& schoolClass : m_school.classes) {
            const SchoolSeries& series = m_school.series[schoolClass.series];
            const SchoolCourse& course = m_school.courses[series.course];
            m_classKeys << returnedKey(*insert, {m_courseKeys[series.course], course.name,
                                                 m_seriesKeys[schoolClass.series], series.name, schoolClass.name,
                                                 shiftName(series.shift), textOrNull(course.abbreviation),
                                                 m_school.period, m_school.year, roomKey(schoolClass.room)});
        }
    }

    // The loads of each series, then the teacher of each load in every class of the series: the class's own, or
    // the one the series' load names when the class gives none.
    void writeLoads() {
        auto insert = m_transaction.prepare(QStringLiteral(
            "INSERT INTO SERIE_MODULO_DISCIPLINA (COD, DISCIPLINA, COD_DISCIPLINA, QTD_AULA, SEM_PER, ANO, "
            "SIGLA_DISC, AULAS_DUPLAS, TIPO_SALA, COD_SALA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING "
            "COD_CARGA"));
        QList<QList<int>> loadKeys;
        for (int s = 0; s < m_school.series.size(); ++s) {
            loadKeys.append(QList<int>());
            for (const SchoolLoad& load : m_school.series[s].loads) {
                const SchoolSubject& subject = m_school.subjects[load.subject];
                loadKeys.last() << insert
                                       ->query({m_seriesKeys[s], subject.name, m_subjectKeys[load.subject],
                                                load.lessons, m_school.period, m_school.year, subject.abbreviation,
                                                load.doubles, textOrNull(load.roomKind), roomKey(load.room)})
                                       .integer(0, QStringLiteral("COD_CARGA"));
            }
        }
        auto allocate = m_transaction.prepare(QStringLiteral(
            "INSERT INTO TURMA_PROFESSOR (COD_TURMA, COD_CARGA, COD_PROFESSOR, NOME_PROFESSOR) VALUES (?, ?, ?, ?)"));
        for (int c = 0; c < m_school.classes.size(); ++c) {
            const SchoolClass& schoolClass = m_school.classes[c];
            const SchoolSeries& series = m_school.series[schoolClass.series];
            for (int l = 0; l < series.loads.size(); ++l) {
                const int teacher = schoolClass.teacherOf(series, l);
                if (teacher >= 0)
                    allocate->execute({m_classKeys[c], loadKeys[schoolClass.series][l], m_teacherKeys[teacher],
                                       m_school.teachers[teacher].name});
            }
        }
    }

    void writeMeetings() {
        if (m_school.meetings.isEmpty())
            return;
        auto insert = m_transaction.prepare(
            QStringLiteral("INSERT INTO REUNIAO (COD, NOME, PARTICIPANTES, COD_CURSO, HORARIOS_NECESSARIOS) VALUES "
                           "(0, ?, ?, ?, ?) RETURNING COD"));
        auto chosen =
            m_transaction.prepare(QStringLiteral("INSERT INTO REUNIAO_PROFESSOR (COD, COD_PROFESSOR) VALUES (?, ?)"));
        GridRows grid(m_transaction, QStringLiteral("REUNIAO_HORARIO"), m_school, m_shiftKeys);
        for (const SchoolMeeting& meeting : m_school.meetings) {
            const QString participants = meeting.course >= 0           ? QStringLiteral("CURSO")
                                         : !meeting.teachers.isEmpty() ? QStringLiteral("ESCOLHIDOS")
                                                                       : QStringLiteral("TODOS");
            const int key =
                returnedKey(*insert, {meeting.name, participants,
                                      meeting.course >= 0 ? QVariant(m_courseKeys[meeting.course]) : QVariant(),
                                      meeting.needed > 0 ? QVariant(meeting.needed) : QVariant()});
            for (const int teacher : meeting.teachers)
                chosen->execute({key, m_teacherKeys[teacher]});
            grid.create(key, meeting.marked);
        }
    }

    void writeWeights() {
        const SchoolWeights& weights = m_school.weights;
        CostWeightsStore::write(m_transaction, {weights.gaps, weights.days, weights.doubles, weights.undesirable,
                                                weights.doubleAcrossBreak, weights.lessonsPerDay, weights.lessonsInARow,
                                                weights.fewestLessons, weights.restHours, weights.subjectPlaces});
    }

    // The school's rules, the teachers' own values and the slots subjects are kept off, by the new rows' codes.
    void writeRules() {
        generation::SchoolRules rules;
        for (const generation::RuleKind kind : generation::kRuleOrder) {
            const SchoolRuleValue& rule = m_school.rule(kind);
            rules.rule(kind) = {rule.registered, rule.required, rule.value};
        }
        for (int t = 0; t < m_school.teachers.size(); ++t)
            for (const auto& [kind, value] : m_school.teachers[t].ownRules)
                rules.porProfessor[{m_teacherKeys[t], kind}] = value;
        for (int s = 0; s < m_school.subjects.size(); ++s)
            for (const KeptOffSlot& slot : m_school.subjects[s].keptOff)
                rules.lugares.push_back({m_subjectKeys[s], shiftName(slot.shift).toStdString(), slot.position});
        RulesStore::write(m_transaction, rules);
    }

    Transaction& m_transaction;
    const School& m_school;
    std::array<int, kShiftCount> m_shiftKeys = {-1, -1, -1};
    QList<int> m_roomKeys;
    QList<int> m_courseKeys;
    QList<int> m_subjectKeys;
    QList<int> m_teacherKeys;
    QList<int> m_seriesKeys;
    QList<int> m_classKeys;
};

} // namespace

QStringList SchoolImporter::occupiedTables() {
    static const QStringList tables = {QStringLiteral("TURNO_HORARIO"),
                                       QStringLiteral("CURSOS"),
                                       QStringLiteral("DISCIPLINAS"),
                                       QStringLiteral("PROFESSOR"),
                                       QStringLiteral("PROFESSOR_DISCIPLINA"),
                                       QStringLiteral("SERIE_MODULO"),
                                       QStringLiteral("SERIE_MODULO_DISCIPLINA"),
                                       QStringLiteral("TURMA"),
                                       QStringLiteral("TURMA_PROFESSOR"),
                                       QStringLiteral("SALA"),
                                       QStringLiteral("REUNIAO")};
    QStringList occupied;
    auto transaction = m_database.connection().beginRead();
    for (const QString& table : tables) {
        if (!transaction->query(QStringLiteral("SELECT FIRST 1 1 AS ANY_ROW FROM ") + table).isEmpty())
            occupied << table;
    }
    transaction->commit();
    return occupied;
}

void SchoolImporter::store(const School& school) {
    // Whatever made the school (a file's reader, the sample school), it obeys the school's rules before a row is
    // written.
    if (const QList<SchoolFileProblem> problems = SchoolChecks::check(school); !problems.isEmpty())
        throw DbError(schoolRefusal(problems));
    m_database.inTransaction([&](Transaction& transaction) {
        SchoolWriter(transaction, school).write();
        PeriodYearStore::storeDefault(transaction, QString::number(school.period), QString::number(school.year));
    });
}

} // namespace db
