#include "generation/DisplacementPasses.hpp"
#include "generation/FirstPlacementPass.hpp"
#include "generation/FreeSlotGroups.hpp"

#include "SchoolFixture.hpp"

namespace generation::testing {
namespace {

using Cells = std::vector<std::pair<int, int>>;

struct DisplacementCase {
    Mode mode;
    std::vector<int> days;
    std::vector<std::string> slots;
    int blockedDay;   // the second teacher cannot teach on this day
    Cells occupantAt; // where the first item ends
    Cells itemAt;     // where the second item ends
};

class DisplacementTest : public ::testing::TestWithParam<DisplacementCase> {
protected:
    // The first item takes the cells the second one needs; the second teacher cannot teach anywhere else.
    Snapshot Build() {
        const DisplacementCase& param = GetParam();
        school.Shift("MATUTINO", param.days, param.slots);
        const int occupant = school.Subject("HISTORIA");
        const int item = school.Subject("GEOGRAFIA");
        const int free = school.Teacher("ANA");
        const int bound = school.Teacher("BIA");
        for (const char* slot : {"07:00 - 07:50", "07:50 - 08:40"})
            school.Unavailable(bound, "MATUTINO", param.blockedDay, slot);
        const int series = school.Series("1 SERIE", "MATUTINO");
        school.Load(series, occupant, 2, free);
        school.Load(series, item, 2, bound);
        school.Class("1A", series);
        return school.Get();
    }

    SchoolFixture school;
};

TEST_P(DisplacementTest, firstPassLeavesTheItem_displacementMovesTheOccupantWhole) {
    const Snapshot snapshot = Build();
    const DisplacementCase& param = GetParam();
    GenerationOptions options;
    options.mode = param.mode;
    TimetableState state(snapshot);
    FirstPlacementPass(state, options).Run();
    ASSERT_TRUE(state.Item(0).placed);
    ASSERT_FALSE(state.Item(1).placed);

    EXPECT_GT(DisplacementPasses(state, options).Run(), 0);

    const Result result = Generate(snapshot, param.mode);
    EXPECT_EQ(CellsOf(result, "1A", "HISTORIA"), param.occupantAt);
    EXPECT_EQ(CellsOf(result, "1A", "GEOGRAFIA"), param.itemAt);
    EXPECT_EQ(result.summary.lessonsPlaced, 4);
}

INSTANTIATE_TEST_SUITE_P(BothModes, DisplacementTest,
                         ::testing::Values(DisplacementCase{Mode::Germinada,
                                                            {Segunda, Terca},
                                                            {"07:00 - 07:50", "07:50 - 08:40"},
                                                            Terca,
                                                            {{0, Terca}, {1, Terca}},
                                                            {{0, Segunda}, {1, Segunda}}},
                                           DisplacementCase{Mode::NaoGerminada,
                                                            {Segunda, Terca, Quarta, Quinta},
                                                            {"07:00 - 07:50"},
                                                            Terca,
                                                            {{0, Terca}, {0, Quinta}},
                                                            {{0, Segunda}, {0, Quarta}}}));

TEST(DisplacementTest, occupantWithNoValidFreeCells_staysWhereItWas) {
    SchoolFixture school;
    school.Shift("MATUTINO", {Segunda, Terca}, {"07:00 - 07:50", "07:50 - 08:40"});
    const int occupant = school.Subject("HISTORIA");
    const int item = school.Subject("GEOGRAFIA");
    const int free = school.Teacher("ANA");
    const int bound = school.Teacher("BIA");
    for (const char* slot : {"07:00 - 07:50", "07:50 - 08:40"}) {
        school.Unavailable(bound, "MATUTINO", Terca, slot);
        school.Unavailable(free, "MATUTINO", Terca, slot);
    }
    const int series = school.Series("1 SERIE", "MATUTINO");
    school.Load(series, occupant, 2, free);
    school.Load(series, item, 2, bound);
    school.Class("1A", series);

    const Result result = Generate(school.Get(), Mode::Germinada);

    EXPECT_EQ(CellsOf(result, "1A", "HISTORIA"), (Cells{{0, Segunda}, {1, Segunda}}));
    EXPECT_TRUE(CellsOf(result, "1A", "GEOGRAFIA").empty());
    EXPECT_FALSE(ItemOf(result, "1A", "GEOGRAFIA")->placed);
}

class FreeSlotGroupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        school.Shift("MATUTINO", {Segunda, Terca, Quarta, Quinta, Sexta},
                     {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30"});
        series = school.Series("1 SERIE", "MATUTINO");
        school.Load(series, school.Subject("ARTES"), 1, school.Teacher("ANA"));
        school.Class("1A", series);
        school.Class("1B", series);
    }

    // Leaves school cells only at the listed (slot row, day) of every class.
    void KeepFree(const Cells& free) {
        const std::vector<std::string> slots = {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30"};
        for (int row = 0; row < 3; ++row)
            for (int day = 0; day < kDayCount; ++day)
                if (std::find(free.begin(), free.end(), std::pair{row, day}) == free.end())
                    school.UnmarkSeries(series, day, slots[row]);
    }

    int series = 0;
    SchoolFixture school;
};

TEST_F(FreeSlotGroupsTest, mondayAndWednesdayOfOneRow_formAGroupOfTwo) {
    KeepFree({{1, Segunda}, {1, Quarta}});
    TimetableState state(school.Get());
    const auto groups = BuildFreeSlotGroups(state, 2);
    ASSERT_EQ(groups.size(), 2u); // one per class
    EXPECT_TRUE(groups[0].pair);
    EXPECT_EQ(groups[0].day, Quarta);
    EXPECT_EQ(groups[0].cells, (std::vector<CellRef>{{1, Segunda}, {1, Quarta}}));
    EXPECT_EQ(groups[1].grid, 1);
}

TEST_F(FreeSlotGroupsTest, threeFridayCells_formAFridayGroup_andNoGroupSpansTwoClasses) {
    KeepFree({{0, Sexta}, {1, Sexta}, {2, Sexta}});
    TimetableState state(school.Get());
    const auto three = BuildFreeSlotGroups(state, 3);
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(three[0].cells, (std::vector<CellRef>{{0, Sexta}, {1, Sexta}, {2, Sexta}}));
    EXPECT_FALSE(three[0].pair);
    // Four would need the first Friday cell of the next class.
    EXPECT_TRUE(BuildFreeSlotGroups(state, 4).empty());
    EXPECT_TRUE(BuildFreeSlotGroups(state, 0).empty());
}

TEST_F(FreeSlotGroupsTest, noFreeCell_noGroup_noDisplacementPass) {
    KeepFree({});
    TimetableState state(school.Get());
    EXPECT_TRUE(BuildFreeSlotGroups(state, 1).empty());
    GenerationOptions options;
    EXPECT_EQ(DisplacementPasses(state, options).Run(), 0);
}

} // namespace
} // namespace generation::testing
