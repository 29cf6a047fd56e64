#include <gtest/gtest.h>

#include "generation/Quality.hpp"
#include "generation/SearchModel.hpp"
#include "generation/TimetableState.hpp"
#include "generation/search/Solver.hpp"

#include "SchoolFixture.hpp"
#include "SyntheticSchool.hpp"

namespace generation::testing {
namespace {

const std::vector<std::string> kFourSlots = {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30", "09:50 - 10:40"};
const std::vector<int> kWeek = {Segunda, Terca, Quarta, Quinta, Sexta};

struct WishCase {
    const char* name;
    Mode mode;
    void (*school)(SchoolFixture&);
};

std::ostream& operator<<(std::ostream& out, const WishCase& c) {
    return out << c.name;
}

// JOAO gives two lessons in 1A and two in 1B and wants to come on one day only: two doubles (or Friday blocks) one
// under the other, no gap between them.
void oneDayForTwoClasses(SchoolFixture& school) {
    school.shift("MATUTINO", kWeek, kFourSlots);
    const int joao = school.teacher("JOAO");
    school.get().professores[joao - 1].diasMax = 1;
    school.get().professores[joao - 1].diasMin = 1;
    const int historia = school.subject("HISTORIA");
    for (const char* name : {"1A", "1B"}) {
        const int series = school.series(std::string("SERIE ") + name, "MATUTINO");
        school.load(series, historia, 2, joao);
        school.schoolClass(name, series);
    }
}

// MARIA marked every Monday and Tuesday slot undesirable, the days the passes try first.
void undesirableMondayAndTuesday(SchoolFixture& school) {
    school.shift("MATUTINO", kWeek, kFourSlots);
    const int maria = school.teacher("MARIA");
    TeacherInfo& teacher = school.get().professores[maria - 1];
    teacher.horariosIndesejaveis = teacher.horariosInviaveis;
    for (AvailabilityRow& row : teacher.horariosIndesejaveis) {
        row.check[Segunda] = "S";
        row.check[Terca] = "S";
    }
    const int series = school.series("SERIE 1", "MATUTINO");
    school.load(series, school.subject("ARTES"), 2, maria);
    school.load(series, school.subject("MUSICA"), 2, maria);
    school.schoolClass("1A", series);
}

// Four lessons wanted as two doubles, with a colleague whose lessons crowd the first days.
void doublesWanted(SchoolFixture& school) {
    school.shift("MATUTINO", kWeek, kFourSlots);
    const int joao = school.teacher("JOAO");
    const int series = school.series("SERIE 1", "MATUTINO");
    school.load(series, school.subject("HISTORIA"), 4, joao);
    school.get().series[series - 1].disciplinas.back().aulasDuplas = 2;
    school.load(series, school.subject("ARTES"), 4, school.teacher("MARIA"));
    school.schoolClass("1A", series);
}

// A class with every cell taken: the doubles HISTORIA asks for come only by swapping lessons of the class.
void doublesInAFullClass(SchoolFixture& school) {
    school.shift("MATUTINO", kWeek, kFourSlots);
    const int series = school.series("SERIE 1", "MATUTINO");
    school.load(series, school.subject("HISTORIA"), 4, school.teacher("JOAO"));
    school.get().series[series - 1].disciplinas.back().aulasDuplas = 2;
    for (const char* name : {"ARTES", "MUSICA", "GEOGRAFIA", "QUIMICA"})
        school.load(series, school.subject(name), 4, school.teacher(std::string("PROF ") + name));
    school.schoolClass("1A", series);
}

class QualitySearchTest : public ::testing::TestWithParam<WishCase> {};

// Every lesson stays placed, every rule holds (generate checks them) and every wish is met.
TEST_P(QualitySearchTest, meetsWishesThatCanAllBeMet) {
    SchoolFixture school;
    GetParam().school(school);
    const Result result = generate(school.get(), GetParam().mode);
    EXPECT_EQ(result.summary.lessonsPlaced, result.summary.lessons);
    EXPECT_EQ(result.qualidade.totais.custo, 0)
        << "gaps " << result.qualidade.totais.janelas << ", days " << result.qualidade.totais.diasFora << ", doubles "
        << result.qualidade.totais.duplasFaltando << ", undesirable " << result.qualidade.totais.indesejaveis;
}

INSTANTIATE_TEST_SUITE_P(
    Wishes, QualitySearchTest,
    ::testing::Values(WishCase{"oneDay_geminada", Mode::Geminada, oneDayForTwoClasses},
                      WishCase{"oneDay_naoGeminada", Mode::NaoGeminada, oneDayForTwoClasses},
                      WishCase{"oneDay_distribuida", Mode::Distribuida, oneDayForTwoClasses},
                      WishCase{"undesirable_geminada", Mode::Geminada, undesirableMondayAndTuesday},
                      WishCase{"undesirable_naoGeminada", Mode::NaoGeminada, undesirableMondayAndTuesday},
                      WishCase{"undesirable_distribuida", Mode::Distribuida, undesirableMondayAndTuesday},
                      WishCase{"doubles_distribuida", Mode::Distribuida, doublesWanted},
                      WishCase{"doublesInAFullClass_distribuida", Mode::Distribuida, doublesInAFullClass}),
    [](const ::testing::TestParamInfo<WishCase>& info) { return std::string(info.param.name); });

// Wishes that cannot all be met: three teachers, one class of four slots a day, each wanting one day; the lessons
// of each fill more than a day, so the search places everything and pays for the days it cannot avoid.
TEST(QualitySearchTest, wishesThatCannotAllBeMet_placeEverythingAndPayTheLeast) {
    SchoolFixture school;
    school.shift("MATUTINO", kWeek, kFourSlots);
    const int series = school.series("SERIE 1", "MATUTINO");
    for (const char* name : {"ANA", "BIA", "CAIO"}) {
        const int teacher = school.teacher(name);
        school.get().professores[teacher - 1].diasMax = 1;
        school.load(series, school.subject(std::string("DISC ") + name), 6, teacher);
    }
    school.schoolClass("1A", series);
    const Result result = generate(school.get(), Mode::Distribuida);
    EXPECT_EQ(result.summary.lessonsPlaced, 18);
    // Six lessons, at most two a day: three days each, two above the wish.
    EXPECT_EQ(result.qualidade.totais.diasFora, 6);
    EXPECT_EQ(result.qualidade.totais.janelas, 0);
}

// The same data gives the same timetable.
TEST(QualitySearchTest, sameDataSameTimetable) {
    SchoolFixture school;
    oneDayForTwoClasses(school);
    const int artes = school.subject("ARTES");
    const int maria = school.teacher("MARIA");
    school.get().professores[maria - 1].diasMax = 2;
    for (SeriesInfo& series : school.get().series)
        school.load(series.cod, artes, 3, maria);
    for (Mode mode : {Mode::Geminada, Mode::NaoGeminada, Mode::Distribuida}) {
        const Result first = generate(school.get(), mode);
        const Result second = generate(school.get(), mode);
        EXPECT_EQ(first.lessons, second.lessons);
    }
}

// Small schools from other seeds whose teachers want fewer days and whose loads want doubles: the annealing has
// work for several coolings there.
Snapshot wishfulSchool(unsigned seed) {
    SyntheticSchoolSize size;
    size.classes = 6;
    size.teachers = 8;
    size.slots = 4;
    size.loads = {4, 3, 3, 2, 2, 2};
    size.seed = seed;
    Snapshot snapshot = makeSyntheticSchool(size);
    for (std::size_t t = 0; t < snapshot.professores.size(); ++t)
        snapshot.professores[t].diasMax = 2 + static_cast<int>(t % 2);
    for (SeriesInfo& series : snapshot.series)
        series.disciplinas.front().aulasDuplas = 2;
    return snapshot;
}

// A larger budget never ends with a worse timetable (fewer lessons, or as many at a higher cost): the run of a
// budget is the start of the run of any larger one. The budgets are moves, so the check holds on a busy machine;
// they end inside the first, the second and the third cooling.
TEST(QualitySearchTest, largerBudget_neverAWorseTimetable) {
    struct Case {
        unsigned seed;
        Mode mode;
    };
    for (const Case& c : {Case{1, Mode::NaoGeminada}, Case{2, Mode::NaoGeminada}, Case{1, Mode::Distribuida}}) {
        const Snapshot school = wishfulSchool(c.seed);
        TimetableState state(school);
        const SearchModel model(state, c.mode);
        const search::Problem& problem = model.problem();
        int lastPlaced = -1;
        int lastCost = 0;
        for (std::uint64_t moves : {300'000ULL, 1'200'000ULL, 2'400'000ULL}) {
            search::Settings settings;
            settings.clockLimit = false;
            settings.qualityIterations = moves;
            const search::Result result = search::Solver(problem).run(search::emptyAssignment(problem), settings);
            const std::string where = "seed " + std::to_string(c.seed) + ", " + std::to_string(moves) + " moves";
            if (lastPlaced >= 0) {
                EXPECT_GE(result.placedLessons, lastPlaced) << where;
                if (result.placedLessons == lastPlaced)
                    EXPECT_LE(result.quality.total, lastCost) << where;
            }
            lastPlaced = result.placedLessons;
            lastCost = result.quality.total;
        }
    }
}

} // namespace
} // namespace generation::testing

namespace {

using namespace generation::search;

// One teacher who wants a single day; item 0 on day 0 or day 1 (resources 0, 1), item 1 on day 0 or 1 at another
// slot (resources 2, 3). The start puts them on different days.
Problem twoDaysProblem() {
    Problem problem;
    problem.resources.assign(4, ResourceKind::TeacherTime);
    problem.teachers.push_back(TeacherWish{-1, 1});
    problem.weights = QualityWeights{3, 9, 1, 1};
    for (int item = 0; item < 2; ++item) {
        Part part{1, {}};
        for (int day = 0; day < 2; ++day) {
            Placement placement;
            placement.resources = {item * 2 + day};
            placement.times = {LessonTime{day, 0, item}};
            part.placements.push_back(placement);
        }
        Item it;
        it.lessons = 1;
        it.options = {Option{{part}, 0}};
        it.teacher = 0;
        problem.items.push_back(it);
    }
    return problem;
}

Assignment onDifferentDays() {
    Assignment start;
    start.items = {ItemChoice{0, {1}}, ItemChoice{0, {0}}};
    return start;
}

TEST(QualitySearchFixedTest, withoutFixedItems_theSearchJoinsTheDays) {
    const Problem problem = twoDaysProblem();
    const Result result = Solver(problem).run(onDifferentDays(), Settings{});
    EXPECT_EQ(result.placedLessons, 2);
    EXPECT_EQ(result.quality.daysOff, 0);
    EXPECT_EQ(result.quality.total, 0);
}

TEST(QualitySearchFixedTest, aFixedItemKeepsItsPlace_theOtherComesToItsDay) {
    Problem problem = twoDaysProblem();
    problem.items[0].fixed = true;
    const Result result = Solver(problem).run(onDifferentDays(), Settings{});
    EXPECT_EQ(result.assignment.items[0], (ItemChoice{0, {1}}));
    EXPECT_EQ(result.assignment.items[1], (ItemChoice{0, {1}}));
    EXPECT_EQ(result.quality.total, 0);
}

TEST(QualitySearchFixedTest, bothFixed_nothingMoves) {
    Problem problem = twoDaysProblem();
    problem.items[0].fixed = true;
    problem.items[1].fixed = true;
    const Result result = Solver(problem).run(onDifferentDays(), Settings{});
    EXPECT_EQ(result.assignment, onDifferentDays());
    EXPECT_EQ(result.quality.daysOff, 1);
    EXPECT_EQ(result.quality.total, 9);
}

} // namespace
