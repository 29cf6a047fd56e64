#include <algorithm>
#include <map>

#include "SchoolFixture.hpp"

namespace generation::testing {
namespace {

using Cells = std::vector<std::pair<int, int>>;

const std::vector<std::string> kThreeSlots = {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30"};
const std::vector<int> kWeek = {Segunda, Terca, Quarta, Quinta, Sexta};

// Rows of the item's lessons per day.
std::map<int, std::vector<int>> rowsByDay(const Cells& cells) {
    std::map<int, std::vector<int>> days;
    for (const auto& [row, day] : cells)
        days[day].push_back(row);
    for (auto& [day, rows] : days)
        std::sort(rows.begin(), rows.end());
    return days;
}

struct SplitCase {
    int lessons;
    std::vector<int> blocks; // lengths, longest first
};

class SpreadSplitTest : public ::testing::TestWithParam<SplitCase> {};

// On a free week every item is split into doubles, and one single for an odd count, on distinct days.
TEST_P(SpreadSplitTest, freeWeek_givesDoublesAndAtMostOneSingle_oneBlockADay) {
    SchoolFixture school;
    school.shift("MATUTINO", kWeek, kThreeSlots);
    const int series = school.series("1 SERIE", "MATUTINO");
    school.load(series, school.subject("HISTORIA"), GetParam().lessons, school.teacher("JOAO"));
    school.load(series, school.subject("ARTES"), 3, school.teacher("BIA"));
    school.schoolClass("1A", series);

    const Result result = generate(school.get(), Mode::Distribuida);

    std::vector<int> lengths;
    for (const auto& [day, rows] : rowsByDay(cellsOf(result, "1A", "HISTORIA"))) {
        lengths.push_back(static_cast<int>(rows.size()));
        EXPECT_EQ(rows.back() - rows.front() + 1, static_cast<int>(rows.size())) << "day " << day;
    }
    std::sort(lengths.rbegin(), lengths.rend());
    EXPECT_EQ(lengths, GetParam().blocks);
    EXPECT_TRUE(itemOf(result, "1A", "HISTORIA")->placed);
}

INSTANTIATE_TEST_SUITE_P(Counts, SpreadSplitTest,
                         ::testing::Values(SplitCase{1, {1}}, SplitCase{2, {2}}, SplitCase{3, {2, 1}},
                                           SplitCase{4, {2, 2}}, SplitCase{5, {2, 2, 1}}, SplitCase{7, {2, 2, 2, 1}}));

// The teacher can teach only one slot on three of the days: the item takes singles there rather than stay pending.
TEST(SpreadTest, singlesWhereDoublesDoNotFit) {
    SchoolFixture school;
    school.shift("MATUTINO", kWeek, kThreeSlots);
    const int teacher = school.teacher("JOAO");
    for (int day : {Segunda, Quarta, Sexta})
        for (const std::string& slot : {kThreeSlots[0], kThreeSlots[2]})
            school.unavailable(teacher, "MATUTINO", day, slot);
    for (int day : {Terca, Quinta})
        for (const std::string& slot : kThreeSlots)
            school.unavailable(teacher, "MATUTINO", day, slot);
    const int series = school.series("1 SERIE", "MATUTINO");
    school.load(series, school.subject("HISTORIA"), 3, teacher);
    school.schoolClass("1A", series);

    const Result result = generate(school.get(), Mode::Distribuida);

    EXPECT_EQ(cellsOf(result, "1A", "HISTORIA"), (Cells{{1, Segunda}, {1, Quarta}, {1, Sexta}}));
}

// A tied subject's blocks start only at its marked slot-days; a double may run on below the mark.
TEST(SpreadTest, tiedSubject_blocksStartAtMarkedSlotDays) {
    SchoolFixture school;
    school.shift("MATUTINO", kWeek, kThreeSlots);
    const int subject = school.subject("ARTES");
    school.tie(subject, "MATUTINO", Segunda, kThreeSlots[1]);
    school.tie(subject, "MATUTINO", Quarta, kThreeSlots[2]);
    school.tie(subject, "MATUTINO", Sexta, kThreeSlots[0]);
    const int series = school.series("1 SERIE", "MATUTINO");
    school.load(series, school.subject("HISTORIA"), 4, school.teacher("JOAO"));
    school.load(series, subject, 5, school.teacher("BIA"));
    school.schoolClass("1A", series);

    const Result result = generate(school.get(), Mode::Distribuida);

    // Monday from the second slot (a double), Wednesday the last slot (a single), Friday from the first (a double).
    const std::map<int, std::vector<int>> expected = {{Segunda, {1, 2}}, {Quarta, {2}}, {Sexta, {0, 1}}};
    EXPECT_EQ(rowsByDay(cellsOf(result, "1A", "ARTES")), expected);
    EXPECT_TRUE(itemOf(result, "1A", "HISTORIA")->placed);
}

TEST(SpreadShapeTest, validShapes_areOneOrTwoConsecutiveRowsADay) {
    const std::vector<std::pair<std::vector<CellRef>, bool>> cases = {
        {{{0, Segunda}, {1, Segunda}, {3, Terca}}, true},
        {{{4, Segunda}, {0, Terca}, {0, Quarta}, {2, Quinta}, {1, Sexta}}, true},
        {{{1, Sexta}, {0, Sexta}}, true},
        {{{0, Segunda}, {2, Segunda}}, false},               // two blocks on one day
        {{{0, Segunda}, {1, Segunda}, {2, Segunda}}, false}, // a triple
        {{}, false},
    };
    for (const auto& [cells, valid] : cases)
        EXPECT_EQ(isValidShape(Mode::Distribuida, cells), valid) << cells.size() << " cells";
    // A whole-day block of GEMINADA is no spread shape beyond two lessons, and the reverse.
    EXPECT_TRUE(isValidShape(Mode::Geminada, {{0, Segunda}, {1, Segunda}, {2, Segunda}}));
    EXPECT_FALSE(isValidShape(Mode::Geminada, {{0, Segunda}, {0, Terca}}));
}

TEST(SpreadShapeTest, checker_reportsTwoBlocksOnADay) {
    SchoolFixture school;
    school.shift("MATUTINO", kWeek, kThreeSlots);
    const int series = school.series("1 SERIE", "MATUTINO");
    school.load(series, school.subject("HISTORIA"), 2, school.teacher("JOAO"));
    school.schoolClass("1A", series);
    const Result sound = generate(school.get(), Mode::Distribuida);
    ASSERT_EQ(cellsOf(sound, "1A", "HISTORIA"), (Cells{{0, Segunda}, {1, Segunda}}));
    const TimetableChecker checker(school.get(), Mode::Distribuida);
    ASSERT_TRUE(checker.check(sound).empty());

    TimetableRows broken = timetableRows(sound); // rows: 0 header, 1 to 3 the slots
    std::swap(broken.cabecalho[2].dias[Segunda], broken.cabecalho[3].dias[Segunda]);
    std::swap(broken.cabecalho[2].prof[Segunda], broken.cabecalho[3].prof[Segunda]);
    std::swap(broken.cabecalho[2].codProf[Segunda], broken.cabecalho[3].codProf[Segunda]);
    std::swap(broken.cabecalho[2].codDisc[Segunda], broken.cabecalho[3].codDisc[Segunda]);
    EXPECT_FALSE(checker.check(broken).empty());
}

} // namespace
} // namespace generation::testing
