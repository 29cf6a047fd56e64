#include <algorithm>

#include "SchoolFixture.hpp"

namespace generation::testing {
namespace {

using Cells = std::vector<std::pair<int, int>>;

Cells sorted(Cells cells) {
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
    school.shift("MATUTINO", {Segunda, Terca, Quarta, Quinta, Sexta}, kFiveSlots);
    const int subject = school.subject("HISTORIA");
    const int teacher = school.teacher("JOAO");
    const int series = school.series("1 SERIE", "MATUTINO");
    school.load(series, subject, param.lessons, teacher);
    school.schoolClass("1A", series);

    const Result result = generate(school.get(), param.mode);

    EXPECT_EQ(sorted(cellsOf(result, "1A", "HISTORIA")), sorted(param.expected));
    EXPECT_TRUE(itemOf(result, "1A", "HISTORIA")->placed);
}

INSTANTIATE_TEST_SUITE_P(
    BothModes, FreshGridShapeTest,
    ::testing::Values(ShapeCase{Mode::Geminada, 2, {{0, Segunda}, {1, Segunda}}},
                      ShapeCase{Mode::Geminada, 3, {{0, Segunda}, {1, Segunda}, {2, Segunda}}},
                      ShapeCase{Mode::Geminada, 4, {{0, Segunda}, {1, Segunda}, {2, Segunda}, {3, Segunda}}},
                      ShapeCase{Mode::NaoGeminada, 2, {{0, Segunda}, {0, Quarta}}},
                      // An odd count leaves Wednesday of the last pair row free.
                      ShapeCase{Mode::NaoGeminada, 3, {{0, Segunda}, {0, Quarta}, {1, Segunda}}},
                      ShapeCase{Mode::NaoGeminada, 4, {{0, Segunda}, {0, Quarta}, {1, Segunda}, {1, Quarta}}}));

// Three slots on Monday (GEMINADA) or on Monday and Wednesday (NÃO GEMINADA): the first item takes two rows, the
// second would need two more and would run past the block into the next class's.
TEST(BlockPastClassBlockTest, isNotWritten_andTheItemStaysPending) {
    for (const Mode mode : {Mode::Geminada, Mode::NaoGeminada}) {
        SchoolFixture school;
        if (mode == Mode::Geminada)
            school.shift("MATUTINO", {Segunda}, {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30"});
        else
            school.shift("MATUTINO", {Segunda, Quarta}, {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30"});
        const int first = school.subject("FISICA");
        const int second = school.subject("QUIMICA");
        const int series = school.series("1 SERIE", "MATUTINO");
        const int lessons = mode == Mode::Geminada ? 2 : 4;
        school.load(series, first, lessons, school.teacher("ANA"));
        school.load(series, second, lessons, school.teacher("BIA"));
        school.schoolClass("1A", series);
        const int next = school.series("2 SERIE", "MATUTINO");
        school.load(next, school.subject("ARTES"), 1, school.teacher("CAIO"));
        school.schoolClass("2A", next);

        const Result result = generate(school.get(), mode);

        EXPECT_EQ(cellsOf(result, "1A", "FISICA").size(), static_cast<std::size_t>(lessons));
        EXPECT_TRUE(cellsOf(result, "1A", "QUIMICA").empty());
        EXPECT_TRUE(cellsOf(result, "2A", "QUIMICA").empty());
        EXPECT_FALSE(itemOf(result, "1A", "QUIMICA")->placed);
        EXPECT_EQ(cellsOf(result, "2A", "ARTES").size(), 1u);
    }
}

class TiedSubjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        school.shift("MATUTINO", {Segunda, Terca, Quarta, Quinta, Sexta}, kFiveSlots);
        subject = school.subject("ARTES");
        filler = school.subject("PORTUGUES");
        series = school.series("1 SERIE", "MATUTINO");
        school.load(series, filler, 2, school.teacher("CARLA"));
        school.load(series, subject, 2, school.teacher("DORA"));
        school.schoolClass("1A", series);
    }

    SchoolFixture school;
    int subject = 0;
    int filler = 0;
    int series = 0;
};

TEST_F(TiedSubjectTest, geminada_blockStartsAtTheMarkedSlot_andComesFirst) {
    school.tie(subject, "MATUTINO", Terca, "07:50 - 08:40");
    const Result result = generate(school.get(), Mode::Geminada);

    EXPECT_EQ(sorted(cellsOf(result, "1A", "ARTES")), (Cells{{1, Terca}, {2, Terca}}));
    EXPECT_TRUE(itemOf(result, "1A", "ARTES")->prioridade);
    EXPECT_TRUE(itemOf(result, "1A", "PORTUGUES")->placed);
}

TEST_F(TiedSubjectTest, naoGeminada_tuesdayMarkOnly_neverPlaced_tuesdayAndThursday_paired) {
    school.tie(subject, "MATUTINO", Terca, "07:50 - 08:40");
    EXPECT_TRUE(cellsOf(generate(school.get(), Mode::NaoGeminada), "1A", "ARTES").empty());

    school.tie(subject, "MATUTINO", Quinta, "07:50 - 08:40");
    EXPECT_EQ(sorted(cellsOf(generate(school.get(), Mode::NaoGeminada), "1A", "ARTES")),
              (Cells{{1, Terca}, {1, Quinta}}));
}

TEST_F(TiedSubjectTest, rowsWithEmptyMarks_blockEveryDay_noRows_leaveTheSubjectFree) {
    school.clearSubjectMarks(subject, "");
    EXPECT_TRUE(cellsOf(generate(school.get(), Mode::Geminada), "1A", "ARTES").empty());

    school.get().disciplinas[subject - 1].horarios.clear();
    EXPECT_EQ(cellsOf(generate(school.get(), Mode::Geminada), "1A", "ARTES").size(), 2u);
}

TEST(UnavailabilityTest, blocksOnlyTheMarkedSlot_notTheWholeDay) {
    SchoolFixture school;
    school.shift("MATUTINO", {Segunda}, {"07:00 - 07:50", "07:50 - 08:40"});
    const int subject = school.subject("BIOLOGIA");
    const int teacher = school.teacher("EVA");
    school.unavailable(teacher, "MATUTINO", Segunda, "07:00 - 07:50");
    const int series = school.series("1 SERIE", "MATUTINO");
    school.load(series, subject, 1, teacher);
    school.schoolClass("1A", series);

    for (const Mode mode : {Mode::Geminada, Mode::NaoGeminada})
        EXPECT_EQ(cellsOf(generate(school.get(), mode), "1A", "BIOLOGIA"), (Cells{{1, Segunda}}));
}

// A teacher's time is one time line: a mark entered in another shift blocks every slot it overlaps.
TEST(UnavailabilityTest, anotherShiftsMark_blocksTheSlotsItOverlaps) {
    struct Case {
        const char* name;
        std::string afternoonSlot;
        Cells cells;
    };
    const std::vector<Case> cases = {
        {"same time", "07:00 - 07:50", {}},
        {"overlapping", "07:30 - 08:20", {}},
        {"starting as it ends", "07:50 - 08:40", {{0, Segunda}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchoolFixture school;
        school.shift("MATUTINO", {Segunda}, {"07:00 - 07:50"});
        school.shift("VESPERTINO", {Segunda}, {c.afternoonSlot});
        const int subject = school.subject("BIOLOGIA");
        const int teacher = school.teacher("EVA");
        school.unavailable(teacher, "VESPERTINO", Segunda, c.afternoonSlot);
        const int series = school.series("1 SERIE", "MATUTINO");
        school.load(series, subject, 1, teacher);
        school.schoolClass("1A", series);

        EXPECT_EQ(cellsOf(generate(school.get(), Mode::Geminada), "1A", "BIOLOGIA"), c.cells);
    }
}

class TeacherBusyTest : public ::testing::Test {
protected:
    void SetUp() override {
        school.shift("MATUTINO", {Segunda}, {"07:00 - 07:50"});
        subject = school.subject("GEOGRAFIA");
        teacher = school.teacher("FABIO");
        series = school.series("1 SERIE", "MATUTINO");
        school.load(series, subject, 1, teacher);
        school.schoolClass("1A", series);
        school.schoolClass("1B", series);
    }

    SchoolFixture school;
    int subject = 0;
    int teacher = 0;
    int series = 0;
};

TEST_F(TeacherBusyTest, teacherWithALessonAtTheSlotText_isBlockedInAnotherClass) {
    const Result result = generate(school.get(), Mode::Geminada);

    EXPECT_EQ(cellsOf(result, "1A", "GEOGRAFIA").size(), 1u);
    EXPECT_TRUE(cellsOf(result, "1B", "GEOGRAFIA").empty());
    EXPECT_FALSE(itemOf(result, "1B", "GEOGRAFIA")->placed);
}

TEST_F(TeacherBusyTest, check_answersFromTheCurrentState_andNeverForAnEmptyName) {
    TimetableState state(school.get());
    ASSERT_EQ(state.items().size(), 2u);
    const int slot = state.grid(0).slotIds[0];
    const int name = state.item(0).teacher;
    EXPECT_FALSE(state.validarHorarioProfTodosPeriodos(name, Segunda, slot));
    state.place(0, {{0, Segunda}});
    EXPECT_TRUE(state.validarHorarioProfTodosPeriodos(name, Segunda, slot));
    EXPECT_TRUE(state.teacherBusy(1, 0, Segunda));
    EXPECT_FALSE(state.validarHorarioProfTodosPeriodos(-1, Segunda, slot));
    EXPECT_FALSE(state.canPlace(1, {{0, Segunda}}, Mode::Geminada));
    EXPECT_TRUE(state.canPlace(1, {{0, Segunda}}, Mode::Geminada, Scope::Empty));
    state.remove(0);
    EXPECT_FALSE(state.validarHorarioProfTodosPeriodos(name, Segunda, slot));
    EXPECT_TRUE(state.canPlace(1, {{0, Segunda}}, Mode::Geminada));
}

TEST(EnumeratePlacementsTest, listsEveryValidPlacement_inEmptyOrCurrentGrid) {
    SchoolFixture school;
    school.shift("MATUTINO", {Segunda, Terca, Quarta, Quinta}, {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30"});
    const int subject = school.subject("FILOSOFIA");
    const int other = school.subject("SOCIOLOGIA");
    const int teacher = school.teacher("GIL");
    school.unavailable(teacher, "MATUTINO", Terca, "08:40 - 09:30");
    const int series = school.series("1 SERIE", "MATUTINO");
    school.load(series, subject, 2, teacher);
    school.load(series, other, 2, school.teacher("HUGO"));
    school.schoolClass("1A", series);
    TimetableState state(school.get());

    // Geminada: 2 starts on each of 4 days, less Tuesday from the second row (its third slot is unavailable).
    EXPECT_EQ(state.enumeratePlacements(0, Mode::Geminada, Scope::Empty).size(), 7u);
    // Pairs: 3 Monday/Wednesday rows, 2 Tuesday/Thursday rows.
    EXPECT_EQ(state.enumeratePlacements(0, Mode::NaoGeminada, Scope::Empty).size(), 5u);

    state.place(1, {{0, Segunda}, {0, Quarta}});
    const auto current = state.enumeratePlacements(0, Mode::NaoGeminada, Scope::Current);
    EXPECT_EQ(current.size(), 4u);
    for (const auto& cells : current)
        EXPECT_TRUE(state.canPlace(0, cells, Mode::NaoGeminada));
    EXPECT_EQ(state.enumeratePlacements(0, Mode::NaoGeminada, Scope::Empty).size(), 5u);
}

TEST(OwnClassTest, classesOfOneSeries_eachGetTheirOwnLessons) {
    SchoolFixture school;
    school.shift("MATUTINO", {Segunda, Terca}, {"07:00 - 07:50", "07:50 - 08:40"});
    const int subject = school.subject("INGLES");
    const int series = school.series("1 SERIE", "MATUTINO");
    school.load(series, subject, 2, school.teacher("IVO"));
    school.schoolClass("1A", series);
    school.schoolClass("1B", series);

    const Result result = generate(school.get(), Mode::Geminada);

    EXPECT_EQ(cellsOf(result, "1A", "INGLES"), (Cells{{0, Segunda}, {1, Segunda}}));
    EXPECT_EQ(cellsOf(result, "1B", "INGLES"), (Cells{{0, Terca}, {1, Terca}}));
}

} // namespace
} // namespace generation::testing
