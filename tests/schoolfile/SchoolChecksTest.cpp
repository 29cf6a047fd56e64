#include "schoolfile/SchoolChecks.hpp"

#include <functional>

#include <QTest>

using db::School;

namespace {

// One morning of two slots on five days, one series filling it with two loads of one teacher, one class.
School smallSchool() {
    School school;
    school.year = 2026;
    db::SchoolShift& morning = school.shifts[0];
    morning.listed = true;
    for (int day = 1; day <= 5; ++day)
        morning.days[size_t(day)] = true;
    morning.timeSlots = {{QTime(7, 0), QTime(7, 50)}, {QTime(7, 50), QTime(8, 40)}};
    school.courses = {{QStringLiteral("ENSINO FUNDAMENTAL"), QStringLiteral("EF")}};
    school.subjects = {{QStringLiteral("MATEMÁTICA"), QStringLiteral("MAT"), {}},
                       {QStringLiteral("PORTUGUÊS"), QStringLiteral("POR"), {}}};
    db::SchoolTeacher ana;
    ana.name = QStringLiteral("ANA");
    ana.lessons = {10, 0, 0};
    ana.subjects = {0, 1};
    db::SchoolTeacher bruno;
    bruno.name = QStringLiteral("BRUNO");
    bruno.lessons = {4, 0, 0};
    bruno.subjects = {1};
    school.teachers = {ana, bruno};
    db::SchoolSeries series;
    series.name = QStringLiteral("6º ANO");
    for (int slot = 0; slot < 2; ++slot) {
        for (int day = 1; day <= 5; ++day)
            series.marked.append({0, slot, day});
    }
    series.loads = {{0, 5, 0, 0}, {1, 5, 0, 0}};
    school.series = {series};
    school.classes = {{QStringLiteral("6º A"), 0, {}}};
    return school;
}

struct Refusal {
    const char* name;
    std::function<void(School&)> change;
    const char* place; // as placeInWords says it
    const char* message;
};

const std::vector<Refusal>& refusals() {
    static const std::vector<Refusal> cases = {
        {"empty name", [](School& s) { s.teachers[1].name = QStringLiteral("  "); }, "professor \"  \", name",
         "não pode ficar vazio"},
        {"name too long for its column", [](School& s) { s.subjects[1].name = QString(81, u'A'); },
         "disciplina \"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\", name",
         "tem 81 caracteres; cabem no máximo 80"},
        {"control character in a name", [](School& s) { s.courses[0].name = QStringLiteral("ENSINO\nFUNDAMENTAL"); },
         "curso \"ENSINO\\nFUNDAMENTAL\", name", "contém um caractere de controle"},
        {"abbreviation too long", [](School& s) { s.courses[0].abbreviation = QStringLiteral("FUNDAMENTAL"); },
         "curso \"ENSINO FUNDAMENTAL\", abbreviation", "tem 11 caracteres; cabem no máximo 10"},
        {"subject without abbreviation", [](School& s) { s.subjects[0].abbreviation.clear(); },
         "disciplina \"MATEMÁTICA\", abbreviation", "não pode ficar vazio"},
        {"name twice in another form", [](School& s) { s.teachers[1].name = QStringLiteral("ana"); },
         "professor \"ana\", name", "\"ANA\" já consta em professor \"ANA\", name"},
        {"class twice in its series",
         [](School& s) {
             s.classes.append({QStringLiteral("6º a"), 0, {}});
         },
         "turma \"6º a\", name", "já consta em turma \"6º A\", name"},
        {"slot ending before it starts",
         [](School& s) {
             s.shifts[0].timeSlots[1] = {QTime(9, 0), QTime(8, 10)};
         },
         "turno MATUTINO, slots[1]", "o horário final (08:10) deve ser depois do horário inicial (09:00)"},
        {"slots that overlap",
         [](School& s) {
             s.shifts[0].timeSlots[1] = {QTime(7, 40), QTime(8, 30)};
         },
         "turno MATUTINO, slots[1]",
         "o horário 07:40 - 08:30 coincide com o horário 07:00 - 07:50, em turno MATUTINO, slots[0]"},
        {"lessons above the shift's capacity", [](School& s) { s.teachers[0].lessons[0] = 11; },
         "professor \"ANA\", lessons[0]",
         "11 aulas desejadas, acima da capacidade do turno, 10 (2 horários em 5 dias)"},
        {"teacher in no shift",
         [](School& s) {
             s.teachers[1].lessons = {0, 0, 0};
         },
         "professor \"BRUNO\", lessons", "o professor não trabalha em nenhum turno"},
        {"loads short of the marked slots", [](School& s) { s.series[0].loads[1].lessons = 4; },
         "série \"6º ANO\", loads", "as cargas somam 9 aulas; devem igualar os 10 horários marcados da série"},
        {"more doubles than lessons hold", [](School& s) { s.series[0].loads[0].doubles = 3; },
         "série \"6º ANO\", doubles[0]", "3 aulas duplas precisam de 6 aulas; a carga tem 5"},
        {"fewest days above the most",
         [](School& s) {
             s.teachers[0].minDays = 4;
             s.teachers[0].maxDays = 3;
         },
         "professor \"ANA\", days", "o mínimo de dias (4) é maior que o máximo (3)"},
        {"fewest days above the shifts' days", [](School& s) { s.teachers[0].minDays = 6; }, "professor \"ANA\", days",
         "maior que os 5 dias em que os turnos do professor têm aulas"},
        {"weight out of range", [](School& s) { s.weights.gaps = 1001; }, "escola, weights",
         "o peso deve ser um número inteiro de 0 a 1000"},
        {"load of a teacher who does not teach it", [](School& s) { s.series[0].loads[0].teacher = 1; },
         "série \"6º ANO\", teacher[0]", "\"BRUNO\" não leciona \"MATEMÁTICA\""},
        {"load of a teacher of another shift",
         [](School& s) {
             s.shifts[1].listed = true;
             s.shifts[1].days = s.shifts[0].days;
             s.shifts[1].timeSlots = s.shifts[0].timeSlots;
             s.teachers[1].lessons = {0, 4, 0};
             s.series[0].loads[1].teacher = 1;
         },
         "série \"6º ANO\", teacher[1]", "\"BRUNO\" não trabalha no MATUTINO, o turno da série"},
        {"second class past the teacher's lessons",
         [](School& s) {
             s.classes.append({QStringLiteral("6º B"), 0, {}});
         },
         "série \"6º ANO\", teacher[0]", "\"ANA\" daria 15 aulas no MATUTINO, acima das 10 desejadas"},
        {"class's own teacher past the lessons",
         [](School& s) {
             s.classes.append({QStringLiteral("6º B"), 0, {0, 1}});
         },
         "turma \"6º B\", teachers[1]", "\"BRUNO\" daria 5 aulas no MATUTINO, acima das 4 desejadas"},
        {"class's own teacher who does not teach it",
         [](School& s) {
             s.classes.append({QStringLiteral("6º B"), 0, {1, -1}});
         },
         "turma \"6º B\", teachers[0]", "\"BRUNO\" não leciona \"MATEMÁTICA\""},
        {"room named twice",
         [](School& s) {
             s.rooms = {{QStringLiteral("LAB"), QStringLiteral("LABORATÓRIO"), 1, {}},
                        {QStringLiteral("lab"), QStringLiteral("LABORATÓRIO"), 1, {}}};
         },
         "sala \"lab\", name", "\"LAB\" já consta em sala \"LAB\", name"},
        {"kind of room no room has",
         [](School& s) {
             s.rooms = {{QStringLiteral("SALA 1"), QStringLiteral("SALA DE AULA"), 1, {}}};
             s.series[0].loads[0].roomKind = QStringLiteral("QUADRA");
         },
         "série \"6º ANO\", room_kind[0]", "nenhuma sala do tipo \"QUADRA\" consta em salas"},
        {"a load's room and kind of room both",
         [](School& s) {
             s.rooms = {{QStringLiteral("LAB"), QStringLiteral("LABORATÓRIO"), 1, {}}};
             s.series[0].loads[0].roomKind = QStringLiteral("LABORATÓRIO");
             s.series[0].loads[0].room = 0;
         },
         "série \"6º ANO\", room[0]", "room_kind e room juntos"},
        {"own room of more classes than it holds",
         [](School& s) {
             s.rooms = {{QStringLiteral("SALA 1"), QStringLiteral("SALA DE AULA"), 1, {}}};
             s.teachers[0].lessons[0] = 20;
             s.teachers[1].lessons[0] = 10;
             s.classes = {{QStringLiteral("6º A"), 0, {}, 0}, {QStringLiteral("6º B"), 0, {}, 0}};
         },
         "turma \"6º B\", room", "a sala \"SALA 1\" comporta 1 turma(s) por vez e já é a sala própria de \"6º A\""},
    };
    return cases;
}

} // namespace

// The rules every school obeys, over a School whatever made it: each refusal at its place.
class SchoolChecksTest : public QObject {
    Q_OBJECT

private slots:
    void smallSchool_passes() {
        const QList<db::SchoolFileProblem> problems = db::SchoolChecks::check(smallSchool());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.value(0).line()));
    }

    void check_refusesAtItsPlace_data() {
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < refusals().size(); ++i)
            QTest::newRow(refusals()[i].name) << int(i);
    }
    void check_refusesAtItsPlace() {
        QFETCH(int, index);
        const Refusal& refusal = refusals()[size_t(index)];
        School school = smallSchool();
        refusal.change(school);
        const QList<db::SchoolFileProblem> problems = db::SchoolChecks::check(school);
        QStringList lines;
        for (const db::SchoolFileProblem& problem : problems)
            lines << problem.line();
        const bool found = std::any_of(problems.begin(), problems.end(), [&](const db::SchoolFileProblem& problem) {
            return problem.place == QString::fromUtf8(refusal.place) &&
                   problem.message.contains(QString::fromUtf8(refusal.message));
        });
        QVERIFY2(found, qPrintable(QStringLiteral("expected %1: %2 in:\n%3")
                                       .arg(QString::fromUtf8(refusal.place), QString::fromUtf8(refusal.message),
                                            lines.join(u'\n'))));
    }

    // The registry tabs decide with the same checks: a slot that ends at another's start does not overlap it.
    void overlap_sharesAMinuteOnly() {
        const db::TimeSlot first{QTime(7, 0), QTime(7, 50)};
        QVERIFY(!db::SchoolChecks::overlap(first, {QTime(7, 50), QTime(8, 40)}));
        QVERIFY(db::SchoolChecks::overlap(first, {QTime(7, 49), QTime(8, 40)}));
        QVERIFY(db::SchoolChecks::overlap(first, {QTime(6, 0), QTime(9, 0)}));
        QVERIFY(!db::SchoolChecks::overlap(first, {QTime(6, 0), QTime(7, 0)}));
    }
};

QTEST_GUILESS_MAIN(SchoolChecksTest)
#include "SchoolChecksTest.moc"
