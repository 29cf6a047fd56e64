#include <algorithm>

#include "SchoolFixture.hpp"

namespace generation::testing {
namespace {

using Cells = std::vector<std::pair<int, int>>;

Cells Sorted(Cells cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

const std::vector<std::string> kFiveSlots = {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30", "09:30 - 10:20",
                                             "10:20 - 11:10"};

struct ShapeCase {
    Mode mode;
    int lessons;
    Cells expected; // (slot row, day)
};

class FreshGridShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(FreshGridShapeTest, placesExactlyTheLessons_inTheModesShape) {
    const ShapeCase& param = GetParam();
    SchoolFixture school;
    school.Shift("MATUTINO", {Segunda, Terca, Quarta, Quinta, Sexta}, kFiveSlots);
    const int subject = school.Subject("HISTORIA");
    const int teacher = school.Teacher("JOAO");
    const int series = school.Series("1 SERIE", "MATUTINO");
    school.Load(series, subject, param.lessons, teacher);
    school.Class("1A", series);

    const Result result = Generate(school.Get(), param.mode);

    EXPECT_EQ(Sorted(CellsOf(result, "1A", "HISTORIA")), Sorted(param.expected));
    EXPECT_TRUE(ItemOf(result, "1A", "HISTORIA")->placed);
}

INSTANTIATE_TEST_SUITE_P(
    BothModes, FreshGridShapeTest,
    ::testing::Values(ShapeCase{Mode::Germinada, 2, {{0, Segunda}, {1, Segunda}}},
                      ShapeCase{Mode::Germinada, 3, {{0, Segunda}, {1, Segunda}, {2, Segunda}}},
                      ShapeCase{Mode::Germinada, 4, {{0, Segunda}, {1, Segunda}, {2, Segunda}, {3, Segunda}}},
                      ShapeCase{Mode::NaoGerminada, 2, {{0, Segunda}, {0, Quarta}}},
                      // An odd count leaves Wednesday of the last pair row free.
                      ShapeCase{Mode::NaoGerminada, 3, {{0, Segunda}, {0, Quarta}, {1, Segunda}}},
                      ShapeCase{Mode::NaoGerminada, 4, {{0, Segunda}, {0, Quarta}, {1, Segunda}, {1, Quarta}}}));

// Three slots on Monday (GERMINADA) or on Monday and Wednesday (NÃO GERMINADA): the first item takes two rows, the
// second would need two more and would run past the block into the next class's.
TEST(BlockPastClassBlockTest, isNotWritten_andTheItemStaysPending) {
    for (const Mode mode : {Mode::Germinada, Mode::NaoGerminada}) {
        SchoolFixture school;
        if (mode == Mode::Germinada)
            school.Shift("MATUTINO", {Segunda}, {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30"});
        else
            school.Shift("MATUTINO", {Segunda, Quarta}, {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30"});
        const int first = school.Subject("FISICA");
        const int second = school.Subject("QUIMICA");
        const int series = school.Series("1 SERIE", "MATUTINO");
        const int lessons = mode == Mode::Germinada ? 2 : 4;
        school.Load(series, first, lessons, school.Teacher("ANA"));
        school.Load(series, second, lessons, school.Teacher("BIA"));
        school.Class("1A", series);
        const int next = school.Series("2 SERIE", "MATUTINO");
        school.Load(next, school.Subject("ARTES"), 1, school.Teacher("CAIO"));
        school.Class("2A", next);

        const Result result = Generate(school.Get(), mode);

        EXPECT_EQ(CellsOf(result, "1A", "FISICA").size(), static_cast<std::size_t>(lessons));
        EXPECT_TRUE(CellsOf(result, "1A", "QUIMICA").empty());
        EXPECT_TRUE(CellsOf(result, "2A", "QUIMICA").empty());
        EXPECT_FALSE(ItemOf(result, "1A", "QUIMICA")->placed);
        EXPECT_EQ(CellsOf(result, "2A", "ARTES").size(), 1u);
    }
}

class TiedSubjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        school.Shift("MATUTINO", {Segunda, Terca, Quarta, Quinta, Sexta}, kFiveSlots);
        subject = school.Subject("ARTES");
        filler = school.Subject("PORTUGUES");
        series = school.Series("1 SERIE", "MATUTINO");
        school.Load(series, filler, 2, school.Teacher("CARLA"));
        school.Load(series, subject, 2, school.Teacher("DORA"));
        school.Class("1A", series);
    }

    SchoolFixture school;
    int subject = 0;
    int filler = 0;
    int series = 0;
};

TEST_F(TiedSubjectTest, germinada_blockStartsAtTheMarkedSlot_andComesFirst) {
    school.Tie(subject, "MATUTINO", Terca, "07:50 - 08:40");
    const Result result = Generate(school.Get(), Mode::Germinada);

    EXPECT_EQ(Sorted(CellsOf(result, "1A", "ARTES")), (Cells{{1, Terca}, {2, Terca}}));
    EXPECT_EQ(ItemOf(result, "1A", "ARTES")->prioridade, "S");
    EXPECT_TRUE(ItemOf(result, "1A", "PORTUGUES")->placed);
}

TEST_F(TiedSubjectTest, naoGerminada_tuesdayMarkOnly_neverPlaced_tuesdayAndThursday_paired) {
    school.Tie(subject, "MATUTINO", Terca, "07:50 - 08:40");
    EXPECT_TRUE(CellsOf(Generate(school.Get(), Mode::NaoGerminada), "1A", "ARTES").empty());

    school.Tie(subject, "MATUTINO", Quinta, "07:50 - 08:40");
    EXPECT_EQ(Sorted(CellsOf(Generate(school.Get(), Mode::NaoGerminada), "1A", "ARTES")),
              (Cells{{1, Terca}, {1, Quinta}}));
}

TEST_F(TiedSubjectTest, rowsWithEmptyMarks_blockEveryDay_noRows_leaveTheSubjectFree) {
    school.ClearSubjectMarks(subject, "");
    EXPECT_TRUE(CellsOf(Generate(school.Get(), Mode::Germinada), "1A", "ARTES").empty());

    school.Get().disciplinas[subject - 1].horarios.clear();
    EXPECT_EQ(CellsOf(Generate(school.Get(), Mode::Germinada), "1A", "ARTES").size(), 2u);
}

TEST(UnavailabilityTest, blocksOnlyTheMarkedSlot_notTheWholeDay) {
    SchoolFixture school;
    school.Shift("MATUTINO", {Segunda}, {"07:00 - 07:50", "07:50 - 08:40"});
    const int subject = school.Subject("BIOLOGIA");
    const int teacher = school.Teacher("EVA");
    school.Unavailable(teacher, "MATUTINO", Segunda, "07:00 - 07:50");
    const int series = school.Series("1 SERIE", "MATUTINO");
    school.Load(series, subject, 1, teacher);
    school.Class("1A", series);

    for (const Mode mode : {Mode::Germinada, Mode::NaoGerminada})
        EXPECT_EQ(CellsOf(Generate(school.Get(), mode), "1A", "BIOLOGIA"), (Cells{{1, Segunda}}));
}

TEST(UnavailabilityTest, anotherShiftsMark_atTheSameTimeText_doesNotBlock) {
    SchoolFixture school;
    school.Shift("MATUTINO", {Segunda}, {"07:00 - 07:50"});
    school.Shift("VESPERTINO", {Segunda}, {"07:00 - 07:50"});
    const int subject = school.Subject("BIOLOGIA");
    const int teacher = school.Teacher("EVA");
    school.Unavailable(teacher, "VESPERTINO", Segunda, "07:00 - 07:50");
    const int series = school.Series("1 SERIE", "MATUTINO");
    school.Load(series, subject, 1, teacher);
    school.Class("1A", series);

    EXPECT_EQ(CellsOf(Generate(school.Get(), Mode::Germinada), "1A", "BIOLOGIA"), (Cells{{0, Segunda}}));
}

class TeacherBusyTest : public ::testing::Test {
protected:
    void SetUp() override {
        school.Shift("MATUTINO", {Segunda}, {"07:00 - 07:50"});
        subject = school.Subject("GEOGRAFIA");
        teacher = school.Teacher("FABIO");
        series = school.Series("1 SERIE", "MATUTINO");
        school.Load(series, subject, 1, teacher);
        school.Class("1A", series);
        school.Class("1B", series);
    }

    SchoolFixture school;
    int subject = 0;
    int teacher = 0;
    int series = 0;
};

TEST_F(TeacherBusyTest, teacherWithALessonAtTheSlotText_isBlockedInAnotherClass) {
    const Result result = Generate(school.Get(), Mode::Germinada);

    EXPECT_EQ(CellsOf(result, "1A", "GEOGRAFIA").size(), 1u);
    EXPECT_TRUE(CellsOf(result, "1B", "GEOGRAFIA").empty());
    EXPECT_FALSE(ItemOf(result, "1B", "GEOGRAFIA")->placed);
}

TEST_F(TeacherBusyTest, check_answersFromTheCurrentState_andNeverForAnEmptyName) {
    TimetableState state(school.Get());
    ASSERT_EQ(state.Items().size(), 2u);
    const int slot = state.Grid(0).slotIds[0];
    const int name = state.Item(0).teacher;
    EXPECT_FALSE(state.ValidarHorarioProfTodosPeriodos(name, Segunda, slot));
    state.Place(0, {{0, Segunda}});
    EXPECT_TRUE(state.ValidarHorarioProfTodosPeriodos(name, Segunda, slot));
    EXPECT_TRUE(state.TeacherBusy(1, 0, Segunda));
    EXPECT_FALSE(state.ValidarHorarioProfTodosPeriodos(-1, Segunda, slot));
    EXPECT_FALSE(state.CanPlace(1, {{0, Segunda}}, Mode::Germinada));
    EXPECT_TRUE(state.CanPlace(1, {{0, Segunda}}, Mode::Germinada, Scope::Empty));
    state.Remove(0);
    EXPECT_FALSE(state.ValidarHorarioProfTodosPeriodos(name, Segunda, slot));
    EXPECT_TRUE(state.CanPlace(1, {{0, Segunda}}, Mode::Germinada));
}

TEST(EnumeratePlacementsTest, listsEveryValidPlacement_inEmptyOrCurrentGrid) {
    SchoolFixture school;
    school.Shift("MATUTINO", {Segunda, Terca, Quarta, Quinta}, {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30"});
    const int subject = school.Subject("FILOSOFIA");
    const int other = school.Subject("SOCIOLOGIA");
    const int teacher = school.Teacher("GIL");
    school.Unavailable(teacher, "MATUTINO", Terca, "08:40 - 09:30");
    const int series = school.Series("1 SERIE", "MATUTINO");
    school.Load(series, subject, 2, teacher);
    school.Load(series, other, 2, school.Teacher("HUGO"));
    school.Class("1A", series);
    TimetableState state(school.Get());

    // Germinada: 2 starts on each of 4 days, less Tuesday from the second row (its third slot is unavailable).
    EXPECT_EQ(state.EnumeratePlacements(0, Mode::Germinada, Scope::Empty).size(), 7u);
    // Pairs: 3 Monday/Wednesday rows, 2 Tuesday/Thursday rows.
    EXPECT_EQ(state.EnumeratePlacements(0, Mode::NaoGerminada, Scope::Empty).size(), 5u);

    state.Place(1, {{0, Segunda}, {0, Quarta}});
    const auto current = state.EnumeratePlacements(0, Mode::NaoGerminada, Scope::Current);
    EXPECT_EQ(current.size(), 4u);
    for (const auto& cells : current)
        EXPECT_TRUE(state.CanPlace(0, cells, Mode::NaoGerminada));
    EXPECT_EQ(state.EnumeratePlacements(0, Mode::NaoGerminada, Scope::Empty).size(), 5u);
}

TEST(OwnClassTest, classesOfOneSeries_eachGetTheirOwnLessons) {
    SchoolFixture school;
    school.Shift("MATUTINO", {Segunda, Terca}, {"07:00 - 07:50", "07:50 - 08:40"});
    const int subject = school.Subject("INGLES");
    const int series = school.Series("1 SERIE", "MATUTINO");
    school.Load(series, subject, 2, school.Teacher("IVO"));
    school.Class("1A", series);
    school.Class("1B", series);

    const Result result = Generate(school.Get(), Mode::Germinada);

    EXPECT_EQ(CellsOf(result, "1A", "INGLES"), (Cells{{0, Segunda}, {1, Segunda}}));
    EXPECT_EQ(CellsOf(result, "1B", "INGLES"), (Cells{{0, Terca}, {1, Terca}}));
}

} // namespace
} // namespace generation::testing
