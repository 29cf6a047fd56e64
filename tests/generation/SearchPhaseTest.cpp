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

void AwayOn(SchoolFixture& school, int teacher, std::initializer_list<int> days) {
    for (int day : days)
        for (const std::string& slot : kTwoSlots)
            school.Unavailable(teacher, "MATUTINO", day, slot);
}

// One class, Monday to Thursday, two slots: four subjects of two lessons fill it exactly. The passes give HISTORIA
// Monday and GEOGRAFIA Tuesday; ARTES can only go on Monday, whose occupant HISTORIA can go only on Tuesday, whose
// occupant GEOGRAFIA can go on Thursday: one displacement is not enough, a chain of two is.
SchoolFixture ChainSchool() {
    SchoolFixture school;
    school.Shift("MATUTINO", {Segunda, Terca, Quarta, Quinta}, kTwoSlots);
    const int historia = school.Subject("HISTORIA");
    const int geografia = school.Subject("GEOGRAFIA");
    const int quimica = school.Subject("QUIMICA");
    const int artes = school.Subject("ARTES");
    const int ana = school.Teacher("ANA");
    const int beto = school.Teacher("BETO");
    const int caio = school.Teacher("CAIO");
    const int dora = school.Teacher("DORA");
    AwayOn(school, ana, {Quarta, Quinta});
    AwayOn(school, beto, {Segunda, Quarta});
    AwayOn(school, dora, {Terca, Quarta, Quinta});
    const int series = school.Series("1 SERIE", "MATUTINO");
    school.Load(series, historia, 2, ana);
    school.Load(series, geografia, 2, beto);
    school.Load(series, quimica, 2, caio);
    school.Load(series, artes, 2, dora);
    school.Class("1A", series);
    return school;
}

// A second class with two lessons more than its cells: one item stays pending whatever the search does, and no
// single item is impossible on its own, so only the stop flag or the budget ends the search.
void AddOverfullClass(SchoolFixture& school) {
    const int series = school.Series("2 SERIE", "MATUTINO");
    for (const char* name : {"FISICA", "BIOLOGIA", "INGLES", "FILOSOFIA", "SOCIOLOGIA"})
        school.Load(series, school.Subject(name), 2, school.Teacher(std::string("PROF ") + name));
    school.Class("2A", series);
}

int PassesOnly(const Snapshot& snapshot, Mode mode) {
    GenerationOptions options;
    options.mode = mode;
    TimetableState state(snapshot);
    FirstPlacementPass(state, options).Run();
    DisplacementPasses(state, options).Run();
    return state.LessonsPlaced();
}

Cells Sorted(Cells cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

TEST(SearchPhaseTest, itemThePassesLeavePending_isPlacedByMovingAChainOfOthers) {
    SchoolFixture school = ChainSchool();
    const Snapshot& snapshot = school.Get();
    GenerationOptions options;
    TimetableState state(snapshot);
    FirstPlacementPass(state, options).Run();
    DisplacementPasses(state, options).Run();
    ASSERT_EQ(state.LessonsPlaced(), 6);
    ASSERT_FALSE(state.Item(3).placed);
    ASSERT_EQ(state.Item(0).cells.front().day, Segunda);

    const Result result = Generate(snapshot, Mode::Germinada);

    EXPECT_EQ(result.summary.lessonsPlaced, 8);
    EXPECT_EQ(Sorted(CellsOf(result, "1A", "ARTES")), (Cells{{0, Segunda}, {1, Segunda}}));
    EXPECT_EQ(Sorted(CellsOf(result, "1A", "HISTORIA")), (Cells{{0, Terca}, {1, Terca}}));
    EXPECT_EQ(Sorted(CellsOf(result, "1A", "GEOGRAFIA")), (Cells{{0, Quinta}, {1, Quinta}}));
    for (const WorkItemRow& row : result.gerarHorarios) {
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
    school.Shift("MATUTINO", {Segunda, Terca, Quarta, Quinta, Sexta}, kTwoSlots);
    const int teacher = school.Teacher("ANA");
    for (int day : param.teacherAway)
        for (const std::string& slot : kTwoSlots)
            school.Unavailable(teacher, "MATUTINO", day, slot);
    const int series = school.Series("1 SERIE", "MATUTINO");
    school.Load(series, school.Subject("ARTES"), 1, school.Teacher("BIA"));
    school.Load(series, school.Subject("HISTORIA"), param.lessons, teacher);
    school.Class("1A", series);

    GenerationOptions options;
    options.mode = param.mode;
    options.searchSeconds = 1e6;
    options.searchStall = 1'000'000'000'000;
    TimetableState state(school.Get());
    SearchPhase search(state, options);
    if (param.mode == Mode::Distribuida) {
        search.PlaceFirstFit();
    } else {
        FirstPlacementPass(state, options).Run();
        DisplacementPasses(state, options).Run();
    }
    search.Run();

    EXPECT_EQ(search.StopReason(), search::StopReason::NothingFits);
    EXPECT_TRUE(state.Item(0).placed);
    EXPECT_FALSE(state.Item(1).placed);
    EXPECT_EQ(search.Reasons()[1], param.reason);
    EXPECT_EQ(search.Reasons()[0], "");

    const Result result = Generate(school.Get(), param.mode);
    EXPECT_EQ(ItemOf(result, "1A", "HISTORIA")->motivo, param.reason);
}

INSTANTIATE_TEST_SUITE_P(
    AllModes, ImpossibleItemTest,
    ::testing::Values(
        ImpossibleCase{
            "block longer than the day", Mode::Germinada, 3, {}, "nenhum bloco de 3 aulas consecutivas na série"},
        ImpossibleCase{"no pair and no Friday block",
                       Mode::NaoGerminada,
                       5,
                       {},
                       "nenhum par de dias nem bloco de 5 aulas consecutivas na série"},
        ImpossibleCase{"teacher away all week",
                       Mode::NaoGerminada,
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
    SchoolFixture school = ChainSchool();
    AddOverfullClass(school);
    const Snapshot& snapshot = school.Get();
    const int passes = PassesOnly(snapshot, Mode::Germinada);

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
    const Result result = Generator(snapshot, options).Run();

    EXPECT_TRUE(result.summary.stopped);
    EXPECT_GT(seenAtStop, passes);
    EXPECT_GE(result.summary.lessonsPlaced, seenAtStop);
    EXPECT_EQ(TimetableChecker(snapshot, Mode::Germinada).Check(result), std::vector<std::string>{});
    for (const WorkItemRow& row : result.gerarHorarios)
        EXPECT_EQ(row.motivo.empty(), row.placed) << row.disciplina;
}

} // namespace
} // namespace generation::testing
