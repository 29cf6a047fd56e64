#include "db/SchoolLoader.hpp"

#include <algorithm>

#include <QHash>

#include "db/CostWeightsStore.hpp"
#include "db/RulesStore.hpp"

namespace db {
namespace {

bool isYes(const QVariant& value) {
    return value.toString() == QLatin1String("S");
}

std::optional<int> optionalInteger(const ResultSet& rows, int row, const QString& column) {
    const QVariant value = rows.value(row, column);
    return value.isNull() ? std::nullopt : std::optional<int>(value.toInt());
}

class Loader {
public:
    Loader(Transaction& transaction, int period, int year)
        : m_transaction(transaction) {
        m_school.period = period;
        m_school.year = year;
    }

    School run() {
        readShifts();
        readRooms();
        readCourses();
        readSubjects();
        readTeachers();
        readSeries();
        readClasses();
        readMeetings();
        readWeights();
        readRules();
        return m_school;
    }

private:
    void readShifts() {
        const ResultSet shifts = m_transaction.query(QStringLiteral("SELECT * FROM TURNO ORDER BY COD"));
        const ResultSet slotRows =
            m_transaction.query(QStringLiteral("SELECT * FROM TURNO_HORARIO ORDER BY COD, HORA_INICIAL, HORA_FINAL"));
        for (int r = 0; r < shifts.size(); ++r) {
            const auto index = shiftIndex(shifts.text(r, QStringLiteral("NOME")));
            if (!index)
                continue;
            SchoolShift& shift = m_school.shifts[size_t(*index)];
            for (int day = 0; day < kDayCount; ++day)
                shift.days[size_t(day)] = isYes(shifts.value(r, dayColumn(day)));
            const int key = shifts.integer(r, QStringLiteral("COD"));
            for (int s = 0; s < slotRows.size(); ++s) {
                if (slotRows.integer(s, QStringLiteral("COD")) != key)
                    continue;
                const TimeSlot slot{slotRows.value(s, QStringLiteral("HORA_INICIAL")).toTime(),
                                    slotRows.value(s, QStringLiteral("HORA_FINAL")).toTime()};
                m_slotIndex[size_t(*index)].insert(slot.text(), int(shift.timeSlots.size()));
                shift.timeSlots.append(slot);
            }
            shift.listed = !shift.timeSlots.isEmpty();
        }
    }

    // The marks of one grid table, per owner: each row is a slot of a shift, its text in the day columns.
    QHash<int, QList<SlotDay>> grid(const QString& table) {
        QHash<int, QList<SlotDay>> marks;
        const ResultSet rows = m_transaction.query(QStringLiteral("SELECT * FROM ") + table);
        for (int r = 0; r < rows.size(); ++r) {
            const auto shift = shiftIndex(rows.text(r, QStringLiteral("TURNO")));
            if (!shift)
                continue;
            std::optional<int> slot;
            for (int day = 0; day < kDayCount && !slot; ++day) {
                const auto it = m_slotIndex[size_t(*shift)].constFind(rows.text(r, dayColumn(day)));
                if (it != m_slotIndex[size_t(*shift)].constEnd())
                    slot = *it;
            }
            if (!slot)
                continue;
            for (int day = 0; day < kDayCount; ++day) {
                if (isYes(rows.value(r, dayCheckColumn(day))) && m_school.shifts[size_t(*shift)].days[size_t(day)])
                    marks[rows.integer(r, QStringLiteral("COD"))].append({*shift, *slot, day});
            }
        }
        for (QList<SlotDay>& cells : marks) {
            std::sort(cells.begin(), cells.end(), [](const SlotDay& a, const SlotDay& b) {
                return std::tie(a.shift, a.slot, a.day) < std::tie(b.shift, b.slot, b.day);
            });
            cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
        }
        return marks;
    }

    void readMeetings() {
        if (m_transaction
                .query(QStringLiteral("SELECT 1 AS FOUND FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'REUNIAO'"))
                .isEmpty())
            return;
        QHash<int, QList<SlotDay>> marks = grid(QStringLiteral("REUNIAO_HORARIO"));
        const ResultSet chosen = m_transaction.query(
            QStringLiteral("SELECT COD, COD_PROFESSOR FROM REUNIAO_PROFESSOR ORDER BY COD_PROFESSOR"));
        const ResultSet rows = m_transaction.query(QStringLiteral("SELECT * FROM REUNIAO ORDER BY COD"));
        for (int r = 0; r < rows.size(); ++r) {
            const int key = rows.integer(r, QStringLiteral("COD"));
            SchoolMeeting meeting;
            meeting.name = rows.text(r, QStringLiteral("NOME"));
            const QString participants = rows.text(r, QStringLiteral("PARTICIPANTES")).trimmed();
            if (participants == QLatin1String("CURSO"))
                meeting.course = m_courses.value(rows.integer(r, QStringLiteral("COD_CURSO")), -1);
            if (participants == QLatin1String("ESCOLHIDOS"))
                for (int c = 0; c < chosen.size(); ++c)
                    if (chosen.integer(c, QStringLiteral("COD")) == key &&
                        m_teachers.contains(chosen.integer(c, QStringLiteral("COD_PROFESSOR"))))
                        meeting.teachers.append(m_teachers.value(chosen.integer(c, QStringLiteral("COD_PROFESSOR"))));
            meeting.marked = marks.take(key);
            meeting.needed = std::max(0, rows.value(r, QStringLiteral("HORARIOS_NECESSARIOS")).toInt());
            m_school.meetings.append(meeting);
        }
    }

    // The rooms (SALA) with their unavailable slots (SALA_HORARIO); none in a database from before rooms.
    void readRooms() {
        if (m_transaction.query(QStringLiteral("SELECT 1 AS FOUND FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SALA'"))
                .isEmpty())
            return;
        QHash<int, QList<SlotDay>> unavailable = grid(QStringLiteral("SALA_HORARIO"));
        const ResultSet rows = m_transaction.query(QStringLiteral("SELECT * FROM SALA ORDER BY NOME"));
        for (int r = 0; r < rows.size(); ++r) {
            const int key = rows.integer(r, QStringLiteral("COD"));
            m_rooms.insert(key, int(m_school.rooms.size()));
            m_school.rooms.append({rows.text(r, QStringLiteral("NOME")), rows.text(r, QStringLiteral("TIPO")),
                                   std::max(1, rows.integer(r, QStringLiteral("CAPACIDADE"))), unavailable.take(key)});
        }
    }

    // A room column's room (index into rooms), -1 when none.
    int roomOf(const ResultSet& rows, int row) const {
        return m_rooms.value(rows.integer(row, QStringLiteral("COD_SALA")), -1);
    }

    void readCourses() {
        const ResultSet rows = m_transaction.query(QStringLiteral("SELECT * FROM CURSOS ORDER BY COD"));
        for (int r = 0; r < rows.size(); ++r) {
            m_courses.insert(rows.integer(r, QStringLiteral("COD")), int(m_school.courses.size()));
            m_school.courses.append({rows.text(r, QStringLiteral("CURSO")), rows.text(r, QStringLiteral("SIGLA"))});
        }
    }

    void readSubjects() {
        QHash<int, QList<SlotDay>> tied = grid(QStringLiteral("DISCIPLINAS_HORARIO"));
        const ResultSet rows = m_transaction.query(QStringLiteral("SELECT * FROM DISCIPLINAS ORDER BY COD"));
        for (int r = 0; r < rows.size(); ++r) {
            const int key = rows.integer(r, QStringLiteral("COD"));
            m_subjects.insert(key, int(m_school.subjects.size()));
            m_school.subjects.append({rows.text(r, QStringLiteral("DISCIPLINA")), rows.text(r, QStringLiteral("SIGLA")),
                                      tied.take(key), rows.text(r, QStringLiteral("TIPO_SALA"))});
        }
    }

    void readTeachers() {
        QHash<int, QList<SlotDay>> unavailable = grid(QStringLiteral("PROFESSOR_HOR_INV"));
        QHash<int, QList<SlotDay>> undesirable = grid(QStringLiteral("PROFESSOR_HOR_IND"));
        const ResultSet rows = m_transaction.query(QStringLiteral("SELECT * FROM PROFESSOR ORDER BY COD"));
        const ResultSet taught = m_transaction.query(
            QStringLiteral("SELECT COD, COD_DISCIPLINA FROM PROFESSOR_DISCIPLINA ORDER BY COD, COD_DISCIPLINA"));
        const std::array<QString, kShiftCount> lessonColumns = {QStringLiteral("MAT_AULA"), QStringLiteral("VESP_AULA"),
                                                                QStringLiteral("NOT_AULA")};
        for (int r = 0; r < rows.size(); ++r) {
            const int key = rows.integer(r, QStringLiteral("COD"));
            SchoolTeacher teacher;
            teacher.name = rows.text(r, QStringLiteral("PROFESSOR"));
            for (int shift = 0; shift < kShiftCount; ++shift) {
                if (isYes(rows.value(r, shiftName(shift))))
                    teacher.lessons[size_t(shift)] = rows.integer(r, lessonColumns[size_t(shift)]);
            }
            for (int t = 0; t < taught.size(); ++t) {
                if (taught.integer(t, QStringLiteral("COD")) == key &&
                    m_subjects.contains(taught.integer(t, QStringLiteral("COD_DISCIPLINA"))))
                    teacher.subjects.append(m_subjects.value(taught.integer(t, QStringLiteral("COD_DISCIPLINA"))));
            }
            teacher.unavailable = unavailable.take(key);
            teacher.undesirable = undesirable.take(key);
            teacher.minDays = optionalInteger(rows, r, QStringLiteral("DIAS_MIN"));
            teacher.maxDays = optionalInteger(rows, r, QStringLiteral("DIAS_MAX"));
            m_teachers.insert(key, int(m_school.teachers.size()));
            m_school.teachers.append(teacher);
        }
    }

    void readSeries() {
        QHash<int, QList<SlotDay>> marked = grid(QStringLiteral("SERIE_MODULO_HORARIOS"));
        const ResultSet rows = m_transaction.query(QStringLiteral("SELECT * FROM SERIE_MODULO ORDER BY COD"));
        // The loads of the series tab, whatever period they were allocated for; a teacher of another period
        // is not this period's.
        const ResultSet loads =
            m_transaction.query(QStringLiteral("SELECT * FROM SERIE_MODULO_DISCIPLINA ORDER BY COD, COD_CARGA"));
        for (int r = 0; r < rows.size(); ++r) {
            const int key = rows.integer(r, QStringLiteral("COD"));
            const auto shift = shiftIndex(rows.text(r, QStringLiteral("TURNO")));
            if (!shift || !m_courses.contains(rows.integer(r, QStringLiteral("COD_CURSO"))))
                continue;
            SchoolSeries series;
            series.name = rows.text(r, QStringLiteral("NOME"));
            series.course = m_courses.value(rows.integer(r, QStringLiteral("COD_CURSO")));
            series.shift = *shift;
            series.marked = marked.take(key);
            for (int l = 0; l < loads.size(); ++l) {
                if (loads.integer(l, QStringLiteral("COD")) != key ||
                    !m_subjects.contains(loads.integer(l, QStringLiteral("COD_DISCIPLINA"))))
                    continue;
                SchoolLoad load;
                load.subject = m_subjects.value(loads.integer(l, QStringLiteral("COD_DISCIPLINA")));
                load.lessons = loads.integer(l, QStringLiteral("QTD_AULA"));
                load.doubles = loads.integer(l, QStringLiteral("AULAS_DUPLAS"));
                load.roomKind = loads.text(l, QStringLiteral("TIPO_SALA"));
                load.room = roomOf(loads, l);
                m_loadOf.insert(loads.integer(l, QStringLiteral("COD_CARGA")),
                                {int(m_school.series.size()), int(series.loads.size())});
                series.loads.append(load);
            }
            m_series.insert(key, int(m_school.series.size()));
            m_school.series.append(series);
        }
    }

    // The classes with their teachers (TURMA_PROFESSOR); a load's teacher is the series' when every class of the
    // series has that one, so that a class names only the teachers in which it differs.
    void readClasses() {
        const ResultSet rows =
            m_transaction.query(QStringLiteral("SELECT * FROM TURMA WHERE SEM_PER = ? AND ANO = ? ORDER BY COD"),
                                {m_school.period, m_school.year});
        const ResultSet allocated = m_transaction.query(
            QStringLiteral("SELECT COD_TURMA, COD_CARGA, COD_PROFESSOR FROM TURMA_PROFESSOR ORDER BY COD_TURMA"));
        QHash<int, int> classOf;
        for (int r = 0; r < rows.size(); ++r) {
            const auto series = m_series.constFind(rows.integer(r, QStringLiteral("COD_SERIE")));
            if (series == m_series.constEnd())
                continue;
            classOf.insert(rows.integer(r, QStringLiteral("COD")), int(m_school.classes.size()));
            SchoolClass schoolClass{rows.text(r, QStringLiteral("NOME")), *series, {}};
            schoolClass.teachers.fill(-1, m_school.series[*series].loads.size());
            schoolClass.room = roomOf(rows, r);
            m_school.classes.append(schoolClass);
        }
        for (int a = 0; a < allocated.size(); ++a) {
            const auto schoolClass = classOf.constFind(allocated.integer(a, QStringLiteral("COD_TURMA")));
            const auto load = m_loadOf.constFind(allocated.integer(a, QStringLiteral("COD_CARGA")));
            const auto teacher = m_teachers.constFind(allocated.integer(a, QStringLiteral("COD_PROFESSOR")));
            if (schoolClass == classOf.constEnd() || load == m_loadOf.constEnd() || teacher == m_teachers.constEnd() ||
                m_school.classes[*schoolClass].series != load->first)
                continue;
            m_school.classes[*schoolClass].teachers[load->second] = *teacher;
        }
        for (int s = 0; s < m_school.series.size(); ++s) {
            QList<SchoolLoad>& loads = m_school.series[s].loads;
            for (int l = 0; l < loads.size(); ++l) {
                std::optional<int> shared;
                bool same = true;
                for (const SchoolClass& schoolClass : m_school.classes) {
                    if (schoolClass.series != s)
                        continue;
                    same = same && (!shared || *shared == schoolClass.teachers[l]);
                    shared = schoolClass.teachers[l];
                }
                if (shared && same)
                    loads[l].teacher = *shared;
            }
        }
        for (SchoolClass& schoolClass : m_school.classes) {
            const SchoolSeries& series = m_school.series[schoolClass.series];
            bool own = false;
            for (int l = 0; l < series.loads.size(); ++l)
                own = own || schoolClass.teachers[l] != series.loads[l].teacher;
            if (!own)
                schoolClass.teachers.clear();
        }
    }

    void readWeights() {
        const generation::CostWeights weights = CostWeightsStore::read(m_transaction);
        m_school.weights = {weights.janelas,
                            weights.dias,
                            weights.duplas,
                            weights.indesejaveis,
                            weights.duplaAtravessaIntervalo,
                            weights.aulasPorDia,
                            weights.aulasSeguidas,
                            weights.diaCurto,
                            weights.descanso,
                            weights.lugarDisciplina};
    }

    // The rules, the own values of the teachers read and the slots of the subjects read; a shift without slots
    // keeps none, nor a slot past a shift's last.
    void readRules() {
        const generation::SchoolRules rules = RulesStore::read(m_transaction);
        for (const generation::RuleKind kind : generation::kRuleOrder) {
            const generation::SchoolRule& rule = rules.rule(kind);
            m_school.rule(kind) = {rule.ativa, rule.exigencia, rule.ativa ? rule.valor : 0};
        }
        for (const auto& [key, value] : rules.porProfessor) {
            const auto teacher = m_teachers.constFind(key.first);
            if (teacher != m_teachers.constEnd() && key.second != generation::RuleKind::LugarDisciplina)
                m_school.teachers[*teacher].ownRules[key.second] = value;
        }
        for (const generation::AvoidedSlot& slot : rules.lugares) {
            const auto subject = m_subjects.constFind(slot.codDisciplina);
            const auto shift = shiftIndex(QString::fromStdString(slot.turno));
            if (subject == m_subjects.constEnd() || !shift || slot.posicao < 1 ||
                slot.posicao > m_school.shifts[size_t(*shift)].timeSlots.size())
                continue;
            QList<KeptOffSlot>& keptOff = m_school.subjects[*subject].keptOff;
            const KeptOffSlot kept{*shift, slot.posicao};
            if (!keptOff.contains(kept))
                keptOff.append(kept);
        }
        for (SchoolSubject& subject : m_school.subjects)
            std::sort(subject.keptOff.begin(), subject.keptOff.end(), [](const KeptOffSlot& a, const KeptOffSlot& b) {
                return std::tie(a.shift, a.position) < std::tie(b.shift, b.position);
            });
    }

    Transaction& m_transaction;
    School m_school;
    std::array<QHash<QString, int>, kShiftCount> m_slotIndex;
    QHash<int, int> m_rooms; // SALA.COD: index into rooms
    QHash<int, int> m_courses;
    QHash<int, int> m_subjects;
    QHash<int, int> m_teachers;
    QHash<int, int> m_series;
    QHash<int, std::pair<int, int>> m_loadOf; // COD_CARGA: series and load
};

} // namespace

School SchoolLoader::load(int period, int year) {
    auto transaction = m_database.connection().beginRead();
    School school = Loader(*transaction, period, year).run();
    transaction->commit();
    return school;
}

} // namespace db
