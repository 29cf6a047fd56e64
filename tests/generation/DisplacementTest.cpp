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
    Snapshot build() {
        const DisplacementCase& param = GetParam();
        school.shift("MATUTINO", param.days, param.slots);
        const int occupant = school.subject("HISTORIA");
        const int item = school.subject("GEOGRAFIA");
        const int free = school.teacher("ANA");
        const int bound = school.teacher("BIA");
        for (const char* slot : {"07:00 - 07:50", "07:50 - 08:40"})
            school.unavailable(bound, "MATUTINO", param.blockedDay, slot);
        const int series = school.series("1 SERIE", "MATUTINO");
        school.load(series, occupant, 2, free);
        school.load(series, item, 2, bound);
        school.schoolClass("1A", series);
        return school.get();
    }

    SchoolFixture school;
};

TEST_P(DisplacementTest, firstPassLeavesTheItem_displacementMovesTheOccupantWhole) {
    const Snapshot snapshot = build();
    const DisplacementCase& param = GetParam();
    GenerationOptions options;
    options.mode = param.mode;
    TimetableState state(snapshot);
    FirstPlacementPass(state, options).run();
    ASSERT_TRUE(state.item(0).placed);
    ASSERT_FALSE(state.item(1).placed);

    EXPECT_GT(DisplacementPasses(state, options).run(), 0);

    const Result result = generate(snapshot, param.mode);
    EXPECT_EQ(cellsOf(result, "1A", "HISTORIA"), param.occupantAt);
    EXPECT_EQ(cellsOf(result, "1A", "GEOGRAFIA"), param.itemAt);
    EXPECT_EQ(result.summary.lessonsPlaced, 4);
}

INSTANTIATE_TEST_SUITE_P(BothModes, DisplacementTest,
                         ::testing::Values(DisplacementCase{Mode::Geminada,
                                                            {Segunda, Terca},
                                                            {"07:00 - 07:50", "07:50 - 08:40"},
                                                            Terca,
                                                            {{0, Terca}, {1, Terca}},
                                                            {{0, Segunda}, {1, Segunda}}},
                                           DisplacementCase{Mode::NaoGeminada,
                                                            {Segunda, Terca, Quarta, Quinta},
                                                            {"07:00 - 07:50"},
                                                            Terca,
                                                            {{0, Terca}, {0, Quinta}},
                                                            {{0, Segunda}, {0, Quarta}}}));

TEST(DisplacementTest, occupantWithNoValidFreeCells_staysWhereItWas) {
    SchoolFixture school;
    school.shift("MATUTINO", {Segunda, Terca}, {"07:00 - 07:50", "07:50 - 08:40"});
    const int occupant = school.subject("HISTORIA");
    const int item = school.subject("GEOGRAFIA");
    const int free = school.teacher("ANA");
    const int bound = school.teacher("BIA");
    for (const char* slot : {"07:00 - 07:50", "07:50 - 08:40"}) {
        school.unavailable(bound, "MATUTINO", Terca, slot);
        school.unavailable(free, "MATUTINO", Terca, slot);
    }
    const int series = school.series("1 SERIE", "MATUTINO");
    school.load(series, occupant, 2, free);
    school.load(series, item, 2, bound);
    school.schoolClass("1A", series);

    const Result result = generate(school.get(), Mode::Geminada);

    EXPECT_EQ(cellsOf(result, "1A", "HISTORIA"), (Cells{{0, Segunda}, {1, Segunda}}));
    EXPECT_TRUE(cellsOf(result, "1A", "GEOGRAFIA").empty());
    EXPECT_FALSE(itemOf(result, "1A", "GEOGRAFIA")->placed);
}

class FreeSlotGroupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        school.shift("MATUTINO", {Segunda, Terca, Quarta, Quinta, Sexta},
                     {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30"});
        series = school.series("1 SERIE", "MATUTINO");
        school.load(series, school.subject("ARTES"), 1, school.teacher("ANA"));
        school.schoolClass("1A", series);
        school.schoolClass("1B", series);
    }

    // Leaves school cells only at the listed (slot row, day) of every class.
    void keepFree(const Cells& free) {
        const std::vector<std::string> slots = {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30"};
        for (int row = 0; row < 3; ++row)
            for (int day = 0; day < kDayCount; ++day)
                if (std::find(free.begin(), free.end(), std::pair{row, day}) == free.end())
                    school.unmarkSeries(series, day, slots[row]);
    }

    int series = 0;
    SchoolFixture school;
};

TEST_F(FreeSlotGroupsTest, mondayAndWednesdayOfOneRow_formAGroupOfTwo) {
    keepFree({{1, Segunda}, {1, Quarta}});
    TimetableState state(school.get());
    const auto groups = buildFreeSlotGroups(state, 2);
    ASSERT_EQ(groups.size(), 2u); // one per class
    EXPECT_TRUE(groups[0].pair);
    EXPECT_EQ(groups[0].day, Quarta);
    EXPECT_EQ(groups[0].cells, (std::vector<CellRef>{{1, Segunda}, {1, Quarta}}));
    EXPECT_EQ(groups[1].grid, 1);
}

TEST_F(FreeSlotGroupsTest, threeFridayCells_formAFridayGroup_andNoGroupSpansTwoClasses) {
    keepFree({{0, Sexta}, {1, Sexta}, {2, Sexta}});
    TimetableState state(school.get());
    const auto three = buildFreeSlotGroups(state, 3);
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(three[0].cells, (std::vector<CellRef>{{0, Sexta}, {1, Sexta}, {2, Sexta}}));
    EXPECT_FALSE(three[0].pair);
    // Four would need the first Friday cell of the next class.
    EXPECT_TRUE(buildFreeSlotGroups(state, 4).empty());
    EXPECT_TRUE(buildFreeSlotGroups(state, 0).empty());
}

TEST_F(FreeSlotGroupsTest, noFreeCell_noGroup_noDisplacementPass) {
    keepFree({});
    TimetableState state(school.get());
    EXPECT_TRUE(buildFreeSlotGroups(state, 1).empty());
    GenerationOptions options;
    EXPECT_EQ(DisplacementPasses(state, options).run(), 0);
}

} // namespace
} // namespace generation::testing
