#include <functional>

#include "generation/DisplacementPasses.hpp"
#include "generation/FirstPlacementPass.hpp"
#include "generation/Generator.hpp"

#include "SchoolFixture.hpp"
#include "SyntheticSchool.hpp"

namespace generation::testing {
namespace {

// One class of two series slots a day, Monday to Thursday, with two taught subjects; a second class shares the
// teacher of the first subject.
class CheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        school.shift("MATUTINO", {Segunda, Terca, Quarta, Quinta}, {"07:00 - 07:50", "07:50 - 08:40"});
        const int math = school.subject("MATEMATICA");
        const int arts = school.subject("ARTES");
        const int ana = school.teacher("ANA");
        school.unavailable(ana, "MATUTINO", Quinta, "07:50 - 08:40");
        const int series = school.series("1 SERIE", "MATUTINO");
        school.unmarkSeries(series, Quinta, "07:00 - 07:50");
        school.load(series, math, 2, ana);
        school.load(series, arts, 2, school.teacher("BIA"));
        school.schoolClass("1A", series);
        const int other = school.series("2 SERIE", "MATUTINO");
        school.load(other, math, 1, ana);
        school.schoolClass("2A", other);
    }

    SchoolFixture school;
};

TEST_F(CheckerTest, soundTimetable_hasNoProblem_everyBrokenRuleIsReported) {
    const Result sound = generate(school.get(), Mode::Geminada);
    ASSERT_EQ(sound.summary.lessonsPlaced, 5);
    const TimetableChecker checker(school.get(), Mode::Geminada);
    ASSERT_TRUE(checker.check(sound).empty());

    // Rows: 0 header 1A, 1 and 2 its slots, 3 header 2A, 4 and 5 its slots. MATEMATICA 1A on Monday rows 1-2,
    // ARTES on Tuesday rows 1-2, MATEMATICA 2A on Tuesday row 4 (ANA busy on Monday).
    const TimetableRows soundRows = timetableRows(sound);
    ASSERT_EQ(soundRows.cabecalho[1].dias[Segunda], "MATEMATICA");
    ASSERT_EQ(soundRows.cabecalho[1].dias[Terca], "ARTES");
    ASSERT_EQ(soundRows.cabecalho[4].dias[Terca], "MATEMATICA");
    const auto moveCell = [](TimetableRows& r, std::size_t fromRow, int fromDay, std::size_t toRow, int toDay) {
        ClassGridRow& from = r.cabecalho[fromRow];
        ClassGridRow& to = r.cabecalho[toRow];
        to.dias[toDay] = from.dias[fromDay];
        to.prof[toDay] = from.prof[fromDay];
        to.codProf[toDay] = from.codProf[fromDay];
        to.codDisc[toDay] = from.codDisc[fromDay];
        from.dias[fromDay].clear();
        from.prof[fromDay].clear();
        from.codProf[fromDay].reset();
        from.codDisc[fromDay].reset();
    };
    const std::vector<std::pair<std::string, std::function<void(TimetableRows&)>>> breakers = {
        {"lesson split over two days", [&](TimetableRows& r) { moveCell(r, 2, Segunda, 2, Quarta); }},
        {"lesson in a Não Letivo cell", [&](TimetableRows& r) { moveCell(r, 1, Segunda, 1, Quinta); }},
        {"teacher unavailable", [&](TimetableRows& r) { moveCell(r, 4, Terca, 5, Quinta); }},
        {"teacher twice at one slot", [&](TimetableRows& r) { moveCell(r, 4, Terca, 4, Segunda); }},
        {"lesson missing", [](TimetableRows& r) { r.cabecalho[2].dias[Segunda].clear(); }},
        {"pending item with lessons", [](TimetableRows& r) { r.gerarHorarios[0].placed = false; }},
        {"placed item without lessons", [](TimetableRows& r) { r.gerarHorarios[0].qtdAula = 3; }},
        {"school cell marked Não Letivo", [](TimetableRows& r) { r.cabecalho[5].dias[Quarta] = "Não Letivo"; }},
        {"slot row missing", [](TimetableRows& r) { r.cabecalho.erase(r.cabecalho.begin() + 5); }},
    };
    for (const auto& [name, breakRule] : breakers) {
        TimetableRows broken = soundRows;
        breakRule(broken);
        EXPECT_FALSE(checker.check(broken).empty()) << name;
    }
}

TEST_F(CheckerTest, tiedSubject_startingAwayFromItsMark_isReported) {
    SchoolFixture tiedLater = school;
    school.tie(2, "MATUTINO", Terca, "07:00 - 07:50");
    tiedLater.tie(2, "MATUTINO", Terca, "07:50 - 08:40");
    const Result result = generate(school.get(), Mode::Geminada);
    ASSERT_EQ(timetableRows(result).cabecalho[1].dias[Terca], "ARTES");

    EXPECT_FALSE(TimetableChecker(tiedLater.get(), Mode::Geminada).check(result).empty());
}

// Many small random schools: every run of every mode obeys every rule and places at least what the passes alone
// place, every pending item has its reason, and every placement the state offers is accepted by its own checks.
// Seeds from 101 give schools whose afternoon shift overlaps the morning in time (teachers of odd counts teach in
// both); seeds from 201 schools with rooms (a lab, a court of two, two computer rooms, classes' own rooms), the
// last ten with overlapping shifts too.
class RandomSchoolsTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomSchoolsTest, everyRunObeysEveryRule) {
    const unsigned seed = GetParam();
    SyntheticSchoolSize size;
    size.classes = 2 + static_cast<int>(seed % 5);
    size.teachers = 3 + static_cast<int>(seed % 4);
    size.slots = 3 + static_cast<int>(seed % 3);
    size.loads = {static_cast<int>(1 + seed % 4), 3, 2, static_cast<int>(1 + seed % 3), 2};
    size.unavailablePerTeacher = static_cast<int>(seed % 4);
    size.tiedSubjects = static_cast<int>(seed % 2);
    size.seed = seed;
    size.overlappingShifts = (seed > 100 && seed < 200) || seed > 210;
    size.rooms = seed > 200;
    const Snapshot snapshot = makeSyntheticSchool(size);
    for (const Mode mode : {Mode::Geminada, Mode::NaoGeminada, Mode::Distribuida}) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " mode " + std::to_string(static_cast<int>(mode)));
        GenerationOptions options;
        options.mode = mode;
        options.searchStall = 20'000;
        Generator generator(snapshot, options);
        const Result result = generator.run();
        EXPECT_EQ(TimetableChecker(snapshot, mode).check(result), std::vector<std::string>{});
        EXPECT_GT(result.summary.lessonsPlaced, 0);
        for (const TimetableItem& item : result.itens)
            EXPECT_EQ(item.motivo.empty(), item.placed);
        // The passes know no rooms: they are no floor where lessons need them.
        if (mode != Mode::Distribuida && !size.rooms) {
            TimetableState passes(snapshot);
            FirstPlacementPass(passes, options).run();
            DisplacementPasses(passes, options).run();
            EXPECT_GE(result.summary.lessonsPlaced, passes.lessonsPlaced());
        }
        const TimetableState& state = generator.state();
        for (int item : state.pendingItems())
            for (const auto& cells : state.enumeratePlacements(item, mode, Scope::Current))
                EXPECT_TRUE(state.canPlace(item, cells, mode));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSchoolsTest, ::testing::Range(1u, 41u));
INSTANTIATE_TEST_SUITE_P(OverlappingShifts, RandomSchoolsTest, ::testing::Range(101u, 121u));
INSTANTIATE_TEST_SUITE_P(Rooms, RandomSchoolsTest, ::testing::Range(201u, 221u));

TEST(StopFlagTest, setBeforeTheRun_placesNothing_andTheResultSaysSo) {
    const Snapshot snapshot = makeSyntheticSchool({});
    std::atomic<bool> stop{true};
    GenerationOptions options;
    options.stop = &stop;
    int reports = 0;
    options.progress = [&reports](std::string_view, int placed, int total) {
        EXPECT_LE(placed, total);
        ++reports;
    };
    const Result result = Generator(snapshot, options).run();
    EXPECT_EQ(result.summary.lessonsPlaced, 0);
    EXPECT_TRUE(result.summary.stopped);
    EXPECT_GT(reports, 0);
    EXPECT_TRUE(TimetableChecker(snapshot, Mode::Geminada).check(result).empty());
}

TEST(RerunTest, sameSnapshotAndMode_giveTheSameTimetable) {
    const Snapshot snapshot = makeSyntheticSchool({});
    for (const Mode mode : {Mode::Geminada, Mode::NaoGeminada, Mode::Distribuida}) {
        GenerationOptions options;
        options.mode = mode;
        options.searchStall = 20'000;
        // A budget of one second's work, and no clock: a busy machine must not cut one run short and not the other.
        options.searchSeconds = 1.0;
        options.searchClockLimit = false;
        const Result first = Generator(snapshot, options).run();
        const Result second = Generator(snapshot, options).run();
        EXPECT_EQ(first.lessons, second.lessons);
        EXPECT_EQ(first.itens, second.itens);
    }
}

} // namespace
} // namespace generation::testing
