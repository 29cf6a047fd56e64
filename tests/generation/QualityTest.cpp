#include "generation/Quality.hpp"

#include <gtest/gtest.h>

#include "db/TimetableView.hpp"

#include "SchoolFixture.hpp"

namespace generation::testing {
namespace {

const std::vector<std::string> kFiveSlots = {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30", "09:50 - 10:40",
                                             "10:40 - 11:30"};
const std::vector<std::string> kTwoSlots = {"13:00 - 13:50", "13:50 - 14:40"};
const std::vector<int> kWeek = {Segunda, Terca, Quarta, Quinta, Sexta};

// Two classes of one series in the morning, one in the afternoon; the teacher JOAO gives load 0 (HISTORIA, 4
// lessons) in every class and MARIA load 1 (ARTES, 2 lessons).
struct QualitySchool {
    QualitySchool() {
        school.shift("MATUTINO", kWeek, kFiveSlots);
        school.shift("VESPERTINO", kWeek, kTwoSlots);
        joao = school.teacher("JOAO");
        maria = school.teacher("MARIA");
        const int historia = school.subject("HISTORIA");
        const int artes = school.subject("ARTES");
        const int morning = school.series("1 SERIE", "MATUTINO");
        const int afternoon = school.series("2 SERIE", "VESPERTINO");
        for (int series : {morning, afternoon}) {
            school.load(series, historia, 4, joao);
            school.load(series, artes, 2, maria);
        }
        a = school.schoolClass("1A", morning) - 1;
        b = school.schoolClass("1B", morning) - 1;
        c = school.schoolClass("2A", afternoon) - 1;
    }
    Snapshot& get() { return school.get(); }
    TeacherInfo& teacher(int cod) { return school.get().professores[cod - 1]; }

    SchoolBuilder school;
    int joao = 0, maria = 0;
    int a = 0, b = 0, c = 0;
};

struct CostCase {
    const char* name;
    // Wishes and weights laid on the school before the lessons are scored.
    void (*wishes)(QualitySchool&);
    std::vector<QualityLesson> (*lessons)(const QualitySchool&);
    QualityTotals expected; // aulas, diasFora, janelas, duplasDesejadas, duplasFaltando, indesejaveis, custo
};

void noWishes(QualitySchool&) {}

std::ostream& operator<<(std::ostream& out, const CostCase& c) {
    return out << c.name;
}

class QualityCostTest : public ::testing::TestWithParam<CostCase> {};

TEST_P(QualityCostTest, countsEachCriterionAndWeighsIt) {
    QualitySchool school;
    GetParam().wishes(school);
    const QualityReport report = evaluateQuality(school.get(), GetParam().lessons(school));
    const QualityTotals& got = report.totais;
    const QualityTotals& want = GetParam().expected;
    EXPECT_EQ(got.aulas, want.aulas);
    EXPECT_EQ(got.diasFora, want.diasFora);
    EXPECT_EQ(got.janelas, want.janelas);
    EXPECT_EQ(got.duplasDesejadas, want.duplasDesejadas);
    EXPECT_EQ(got.duplasFaltando, want.duplasFaltando);
    EXPECT_EQ(got.indesejaveis, want.indesejaveis);
    EXPECT_EQ(got.custo, want.custo);
    int rows = 0;
    for (const TeacherQuality& row : report.professores)
        rows += row.custo;
    EXPECT_EQ(rows, got.custo) << "the teachers' rows add up to the total";
}

INSTANTIATE_TEST_SUITE_P(
    Criteria, QualityCostTest,
    ::testing::Values(
        // Lessons in slots 0 and 3 of Monday: two free slots between them, 3 each.
        CostCase{"idleSlotsBetweenLessons",
                 noWishes,
                 [](const QualitySchool& s) {
                     return std::vector<QualityLesson>{{s.a, 0, Segunda, 0}, {s.b, 0, Segunda, 3}};
                 },
                 {2, 0, 2, 0, 0, 0, 6}},
        // A free slot before the first lesson or after the last is no gap; nor is a gap across shifts.
        CostCase{
            "noGapOutsideTheDayOrAcrossShifts",
            noWishes,
            [](const QualitySchool& s) {
                return std::vector<QualityLesson>{{s.a, 0, Segunda, 2}, {s.b, 0, Segunda, 3}, {s.c, 0, Segunda, 1}};
            },
            {3, 0, 0, 0, 0, 0, 0}},
        // JOAO teaches on three days, wishes at most one: two days too many, 9 each. MARIA teaches on one day,
        // wishes at least three: two days too few.
        CostCase{"daysAboveTheMaximumAndBelowTheMinimum",
                 [](QualitySchool& s) {
                     s.teacher(s.joao).diasMax = 1;
                     s.teacher(s.maria).diasMin = 3;
                 },
                 [](const QualitySchool& s) {
                     return std::vector<QualityLesson>{
                         {s.a, 0, Segunda, 0}, {s.a, 0, Terca, 0}, {s.c, 0, Quarta, 0}, {s.a, 1, Sexta, 4}};
                 },
                 {4, 4, 0, 0, 0, 0, 36}},
        // Within the wished range: nothing. A teacher with a minimum and no lesson at all is below it.
        CostCase{"daysWithinTheRange_andTeacherWithoutLessons",
                 [](QualitySchool& s) {
                     s.teacher(s.joao).diasMin = 1;
                     s.teacher(s.joao).diasMax = 2;
                     s.teacher(s.maria).diasMin = 1;
                 },
                 [](const QualitySchool& s) {
                     return std::vector<QualityLesson>{{s.a, 0, Segunda, 0}, {s.c, 0, Terca, 1}};
                 },
                 {2, 1, 0, 0, 0, 0, 9}},
        // 1A wants two doubles of HISTORIA: a double on Monday and two singles on other days give one; a run of
        // three slots counts one double (1B, which wants two as well).
        CostCase{"missingDoublesPerLoad",
                 [](QualitySchool& s) { s.get().series[0].disciplinas[0].aulasDuplas = 2; },
                 [](const QualitySchool& s) {
                     return std::vector<QualityLesson>{{s.a, 0, Segunda, 0}, {s.a, 0, Segunda, 1}, {s.a, 0, Terca, 0},
                                                       {s.a, 0, Quarta, 3},  {s.b, 0, Sexta, 2},   {s.b, 0, Sexta, 3},
                                                       {s.b, 0, Sexta, 4}};
                 },
                 {7, 0, 0, 4, 2, 0, 2}},
        // Doubles wanted but no lesson placed at all: every wanted double is missing.
        CostCase{"doublesOfAnUnplacedLoad",
                 [](QualitySchool& s) { s.get().series[1].disciplinas[1].aulasDuplas = 1; },
                 [](const QualitySchool&) { return std::vector<QualityLesson>{}; },
                 {0, 0, 0, 1, 1, 0, 1}},
        // MARIA marked Tuesday's first slot and JOAO the afternoon's second slot on Monday as undesirable.
        CostCase{"lessonsInUndesirableSlots",
                 [](QualitySchool& s) {
                     s.teacher(s.maria).horariosIndesejaveis = s.teacher(s.maria).horariosInviaveis;
                     s.teacher(s.joao).horariosIndesejaveis = s.teacher(s.joao).horariosInviaveis;
                     for (AvailabilityRow& row : s.teacher(s.maria).horariosIndesejaveis)
                         if (row.turno == "MATUTINO" && row.horario[Terca] == "07:00 - 07:50")
                             row.check[Terca] = "S";
                     for (AvailabilityRow& row : s.teacher(s.joao).horariosIndesejaveis)
                         if (row.turno == "VESPERTINO" && row.horario[Segunda] == "13:50 - 14:40")
                             row.check[Segunda] = "S";
                 },
                 [](const QualitySchool& s) {
                     return std::vector<QualityLesson>{
                         {s.a, 1, Terca, 0}, {s.b, 1, Terca, 1}, {s.c, 0, Segunda, 1}, {s.a, 0, Segunda, 1}};
                 },
                 {4, 0, 0, 0, 0, 2, 2}},
        // Weights of the database replace the archive's.
        CostCase{"weightsOfTheDatabase",
                 [](QualitySchool& s) {
                     s.get().pesos = CostWeights{1, 5, 7, 11};
                     s.teacher(s.joao).diasMax = 1;
                     s.get().series[0].disciplinas[1].aulasDuplas = 1;
                 },
                 [](const QualitySchool& s) {
                     return std::vector<QualityLesson>{{s.a, 0, Segunda, 0}, {s.b, 0, Segunda, 2}, {s.a, 0, Terca, 0}};
                 },
                 // one gap (1), one day too many (5), 1A and 1B each miss their double of ARTES (2 x 7)
                 {3, 1, 1, 2, 2, 0, 20}}),
    [](const ::testing::TestParamInfo<CostCase>& info) { return std::string(info.param.name); });

TEST(QualityTest, teacherRowsFollowTheRegistryAndCarryTheWishes) {
    QualitySchool school;
    school.teacher(school.maria).diasMin = 2;
    school.teacher(school.maria).diasMax = 3;
    const QualityReport report = evaluateQuality(school.get(), std::vector<QualityLesson>{{school.a, 1, Sexta, 0}});
    ASSERT_EQ(report.professores.size(), 2u);
    EXPECT_EQ(report.professores[0].professor, "JOAO");
    EXPECT_EQ(report.professores[1].professor, "MARIA");
    EXPECT_EQ(report.professores[1].diasMin, 2);
    EXPECT_EQ(report.professores[1].diasMax, 3);
    EXPECT_EQ(report.professores[1].dias, 1);
    EXPECT_EQ(report.professores[1].diasFora, 1);
    EXPECT_EQ(report.professores[0].diasMin, std::nullopt);
}

// A lesson twice, of a class of another period or of a load without a teacher counts nothing.
TEST(QualityTest, ignoresLessonsOutsideTheRun) {
    QualitySchool school;
    const int other = school.school.schoolClass("3A", 1, 2, 2025) - 1;
    school.get().series[0].disciplinas.push_back(SeriesLoad{});
    const QualityReport report = evaluateQuality(school.get(), std::vector<QualityLesson>{{school.a, 0, Segunda, 0},
                                                                                          {school.a, 0, Segunda, 0},
                                                                                          {other, 0, Segunda, 2},
                                                                                          {school.a, 2, Segunda, 2},
                                                                                          {school.a, 9, Segunda, 2}});
    EXPECT_EQ(report.totais.aulas, 1);
    EXPECT_EQ(report.totais.janelas, 0);
}

TEST(QualityTest, doublesOfRuns) {
    EXPECT_EQ(doublesOfRuns({}), 0);
    EXPECT_EQ(doublesOfRuns({3}), 0);
    EXPECT_EQ(doublesOfRuns({1, 0}), 1);
    EXPECT_EQ(doublesOfRuns({0, 1, 2}), 1);
    EXPECT_EQ(doublesOfRuns({0, 1, 3, 4}), 2);
    EXPECT_EQ(doublesOfRuns({0, 2, 4}), 0);
}

// Slots 08:40 and 09:50 have the break between them: two lessons there are no double unless the school says a
// double may cross the break, in the report and in the search's own count alike.
TEST(QualityTest, aDoubleAcrossTheBreakCountsOnlyWhenTheSchoolSaysSo) {
    EXPECT_EQ(breaksBefore(kFiveSlots, false), (std::vector<char>{0, 0, 0, 1, 0}));
    EXPECT_EQ(breaksBefore(kFiveSlots, true), (std::vector<char>{0, 0, 0, 0, 0}));
    EXPECT_EQ(doublesOfRuns({2, 3}, breaksBefore(kFiveSlots, false)), 0);
    EXPECT_EQ(doublesOfRuns({1, 2, 3, 4}, breaksBefore(kFiveSlots, false)), 2);
    EXPECT_EQ(doublesOfRuns({2, 3, 4}, breaksBefore(kFiveSlots, false)), 1);
    EXPECT_EQ(doublesOfRuns({2, 3}, breaksBefore(kFiveSlots, true)), 1);

    QualitySchool school;
    school.get().series[0].disciplinas[1].aulasDuplas = 1; // ARTES of 1A and 1B asks for a double
    const std::vector<QualityLesson> lessons = {
        {school.a, 1, Segunda, 2}, {school.a, 1, Segunda, 3}, {school.b, 1, Terca, 0}, {school.b, 1, Terca, 1}};
    EXPECT_EQ(evaluateQuality(school.get(), lessons).totais.duplasFaltando, 1); // 1A's is across the break
    school.get().pesos.duplaAtravessaIntervalo = true;
    EXPECT_EQ(evaluateQuality(school.get(), lessons).totais.duplasFaltando, 0);
}

// The class grid rows of a run and the run's own state give the same report.
TEST(QualityTest, classGridRowsScoreAsTheRunsState) {
    QualitySchool school;
    school.teacher(school.joao).diasMax = 1;
    school.get().series[0].disciplinas[0].aulasDuplas = 2;
    for (Mode mode : {Mode::Geminada, Mode::NaoGeminada, Mode::Distribuida}) {
        GenerationOptions options;
        options.mode = mode;
        Generator generator(school.get(), options);
        const Result result = generator.run();
        const QualityReport fromState = evaluateQuality(generator.state());
        const QualityReport fromRows = evaluateQuality(school.get(), db::timetableView(timetableRows(result)));
        EXPECT_EQ(fromState.totais.aulas, result.summary.lessonsPlaced);
        EXPECT_EQ(fromRows.totais.aulas, fromState.totais.aulas);
        EXPECT_EQ(fromRows.totais.custo, fromState.totais.custo);
        EXPECT_EQ(fromRows.totais.janelas, fromState.totais.janelas);
        EXPECT_EQ(fromRows.totais.diasFora, fromState.totais.diasFora);
        EXPECT_EQ(fromRows.totais.duplasFaltando, fromState.totais.duplasFaltando);
    }
}

} // namespace
} // namespace generation::testing
