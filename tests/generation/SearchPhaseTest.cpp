#include "generation/SearchPhase.hpp"

#include <algorithm>
#include <atomic>

#include "generation/DisplacementPasses.hpp"
#include "generation/FirstPlacementPass.hpp"

#include "SchoolFixture.hpp"

namespace generation::testing {
namespace {

using Cells = std::vector<std::pair<int, int>>;

const std::vector<std::string> kTwoSlots = {"07:00 - 07:50", "07:50 - 08:40"};

void awayOn(SchoolFixture& school, int teacher, std::initializer_list<int> days) {
    for (int day : days)
        for (const std::string& slot : kTwoSlots)
            school.unavailable(teacher, "MATUTINO", day, slot);
}

// One class, Monday to Thursday, two slots: four subjects of two lessons fill it exactly. The passes give HISTORIA
// Monday and GEOGRAFIA Tuesday; ARTES can only go on Monday, whose occupant HISTORIA can go only on Tuesday, whose
// occupant GEOGRAFIA can go on Thursday: one displacement is not enough, a chain of two is.
SchoolFixture chainSchool() {
    SchoolFixture school;
    school.shift("MATUTINO", {Segunda, Terca, Quarta, Quinta}, kTwoSlots);
    const int historia = school.subject("HISTORIA");
    const int geografia = school.subject("GEOGRAFIA");
    const int quimica = school.subject("QUIMICA");
    const int artes = school.subject("ARTES");
    const int ana = school.teacher("ANA");
    const int beto = school.teacher("BETO");
    const int caio = school.teacher("CAIO");
    const int dora = school.teacher("DORA");
    awayOn(school, ana, {Quarta, Quinta});
    awayOn(school, beto, {Segunda, Quarta});
    awayOn(school, dora, {Terca, Quarta, Quinta});
    const int series = school.series("1 SERIE", "MATUTINO");
    school.load(series, historia, 2, ana);
    school.load(series, geografia, 2, beto);
    school.load(series, quimica, 2, caio);
    school.load(series, artes, 2, dora);
    school.schoolClass("1A", series);
    return school;
}

// A second class with two lessons more than its cells: one item stays pending whatever the search does, and no
// single item is impossible on its own, so only the stop flag or the budget ends the search.
void addOverfullClass(SchoolFixture& school) {
    const int series = school.series("2 SERIE", "MATUTINO");
    for (const char* name : {"FISICA", "BIOLOGIA", "INGLES", "FILOSOFIA", "SOCIOLOGIA"})
        school.load(series, school.subject(name), 2, school.teacher(std::string("PROF ") + name));
    school.schoolClass("2A", series);
}

int passesOnly(const Snapshot& snapshot, Mode mode) {
    GenerationOptions options;
    options.mode = mode;
    TimetableState state(snapshot);
    FirstPlacementPass(state, options).run();
    DisplacementPasses(state, options).run();
    return state.lessonsPlaced();
}

Cells sorted(Cells cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

TEST(SearchPhaseTest, itemThePassesLeavePending_isPlacedByMovingAChainOfOthers) {
    SchoolFixture school = chainSchool();
    const Snapshot& snapshot = school.get();
    GenerationOptions options;
    TimetableState state(snapshot);
    FirstPlacementPass(state, options).run();
    DisplacementPasses(state, options).run();
    ASSERT_EQ(state.lessonsPlaced(), 6);
    ASSERT_FALSE(state.item(3).placed);
    ASSERT_EQ(state.item(0).cells.front().day, Segunda);

    const Result result = generate(snapshot, Mode::Geminada);

    EXPECT_EQ(result.summary.lessonsPlaced, 8);
    EXPECT_EQ(sorted(cellsOf(result, "1A", "ARTES")), (Cells{{0, Segunda}, {1, Segunda}}));
    EXPECT_EQ(sorted(cellsOf(result, "1A", "HISTORIA")), (Cells{{0, Terca}, {1, Terca}}));
    EXPECT_EQ(sorted(cellsOf(result, "1A", "GEOGRAFIA")), (Cells{{0, Quinta}, {1, Quinta}}));
    for (const WorkItemRow& row : timetableRows(result).gerarHorarios) {
        EXPECT_TRUE(row.placed);
        EXPECT_EQ(row.motivo, "");
    }
}

struct ImpossibleCase {
    const char* name;
    Mode mode;
    int lessons;
    std::vector<int> teacherAway; // days the teacher cannot teach, both slots
    const char* reason;
};

class ImpossibleItemTest : public ::testing::TestWithParam<ImpossibleCase> {};

// Monday to Friday, two slots; the item cannot be placed even in an empty timetable. The search ends on that
// proof at once, however long it may run, and the item gets the reason.
TEST_P(ImpossibleItemTest, isProvedImpossible_andNamedSo) {
    const ImpossibleCase& param = GetParam();
    SchoolFixture school;
    school.shift("MATUTINO", {Segunda, Terca, Quarta, Quinta, Sexta}, kTwoSlots);
    const int teacher = school.teacher("ANA");
    for (int day : param.teacherAway)
        for (const std::string& slot : kTwoSlots)
            school.unavailable(teacher, "MATUTINO", day, slot);
    const int series = school.series("1 SERIE", "MATUTINO");
    school.load(series, school.subject("ARTES"), 1, school.teacher("BIA"));
    school.load(series, school.subject("HISTORIA"), param.lessons, teacher);
    school.schoolClass("1A", series);

    GenerationOptions options;
    options.mode = param.mode;
    options.searchSeconds = 1e6;
    options.searchStall = 1'000'000'000'000;
    TimetableState state(school.get());
    SearchPhase search(state, options);
    if (param.mode == Mode::Distribuida) {
        search.placeFirstFit();
    } else {
        FirstPlacementPass(state, options).run();
        DisplacementPasses(state, options).run();
    }
    search.run();

    EXPECT_EQ(search.stopReason(), search::StopReason::NothingFits);
    EXPECT_TRUE(state.item(0).placed);
    EXPECT_FALSE(state.item(1).placed);
    EXPECT_EQ(search.reasons()[1], param.reason);
    EXPECT_EQ(search.reasons()[0], "");

    const Result result = generate(school.get(), param.mode);
    EXPECT_EQ(itemOf(result, "1A", "HISTORIA")->motivo, param.reason);
}

INSTANTIATE_TEST_SUITE_P(
    AllModes, ImpossibleItemTest,
    ::testing::Values(
        ImpossibleCase{
            "block longer than the day", Mode::Geminada, 3, {}, "nenhum bloco de 3 aulas consecutivas na série"},
        ImpossibleCase{"no pair and no Friday block",
                       Mode::NaoGeminada,
                       5,
                       {},
                       "nenhum par de dias nem bloco de 5 aulas consecutivas na série"},
        ImpossibleCase{"teacher away all week",
                       Mode::NaoGeminada,
                       2,
                       {Segunda, Terca, Quarta, Quinta, Sexta},
                       "professor indisponível em todos os blocos possíveis"},
        ImpossibleCase{"more lessons than five days of doubles",
                       Mode::Distribuida,
                       11,
                       {},
                       "dias letivos insuficientes na série para 11 aulas"},
        ImpossibleCase{"teacher in on two days for five lessons",
                       Mode::Distribuida,
                       5,
                       {Segunda, Terca, Quarta},
                       "professor disponível em poucos dias para 5 aulas"}),
    [](const ::testing::TestParamInfo<ImpossibleCase>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// "Parar" during the search: the run ends at once and keeps the best timetable found, which already holds more
// than the passes gave.
TEST(SearchPhaseTest, stopFlag_endsTheSearch_keepingTheBestTimetableFound) {
    SchoolFixture school = chainSchool();
    addOverfullClass(school);
    const Snapshot& snapshot = school.get();
    const int passes = passesOnly(snapshot, Mode::Geminada);

    std::atomic<bool> stop{false};
    int seenAtStop = 0;
    GenerationOptions options;
    options.searchSeconds = 1e6;
    options.searchStall = 1'000'000'000'000;
    options.stop = &stop;
    options.progress = [&](std::string_view, int placed, int) {
        if (!stop && placed > passes) {
            seenAtStop = placed;
            stop = true;
        }
    };
    const Result result = Generator(snapshot, options).run();

    EXPECT_TRUE(result.summary.stopped);
    EXPECT_GT(seenAtStop, passes);
    EXPECT_GE(result.summary.lessonsPlaced, seenAtStop);
    EXPECT_EQ(TimetableChecker(snapshot, Mode::Geminada).check(result), std::vector<std::string>{});
    for (const WorkItemRow& row : timetableRows(result).gerarHorarios)
        EXPECT_EQ(row.motivo.empty(), row.placed) << row.disciplina;
}

} // namespace
} // namespace generation::testing
