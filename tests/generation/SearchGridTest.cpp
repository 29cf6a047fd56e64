#include <algorithm>
#include <gtest/gtest.h>
#include <set>

#include "generation/search/Greedy.hpp"
#include "generation/search/Solver.hpp"

#include "SearchFixtures.hpp"
#include "search_support/Checker.hpp"
#include "search_support/GridProblem.hpp"

using namespace generation::search;
using searchfixtures::weekClass;

namespace {

constexpr int monday = 0;
constexpr int tuesday = 1;
constexpr int wednesday = 2;
constexpr int thursday = 3;
constexpr int friday = 4;

GridItem item(int lessons, int teacher = 0, int gridClass = 0) {
    return searchfixtures::gridItem(lessons, teacher, gridClass);
}

// The cells of every placement of the item's single part, as (day, row) lists.
std::vector<std::vector<std::pair<int, int>>> shapes(const GridProblem& grid, int itemIndex) {
    std::vector<std::vector<std::pair<int, int>>> result;
    const Part& part = grid.problem().items[itemIndex].options[0].parts[0];
    for (std::size_t q = 0; q < part.placements.size(); ++q) {
        std::vector<std::pair<int, int>> cells;
        for (const GridCell& cell : grid.cells(itemIndex, ItemChoice{0, {static_cast<int>(q)}})) {
            cells.emplace_back(cell.day, cell.row);
        }
        result.push_back(cells);
    }
    return result;
}

TEST(SearchGrid, geminadaBlocksAreConsecutiveRowsOfOneDayInsideTheClassBlock) {
    GridClass gridClass = weekClass(4);
    gridClass.school[2 * weekDays + tuesday] = 0; // a non-school cell breaks Tuesday
    const GridProblem grid({gridClass}, {item(3)}, ShapeMode::Geminada);
    const auto all = shapes(grid, 0);
    // Monday, Wednesday, Thursday, Friday: rows 0-2 and 1-3; Tuesday none
    ASSERT_EQ(all.size(), 8u);
    for (const auto& cells : all) {
        ASSERT_EQ(cells.size(), 3u);
        EXPECT_NE(cells[0].first, tuesday);
        for (std::size_t k = 1; k < cells.size(); ++k) {
            EXPECT_EQ(cells[k].first, cells[0].first);
            EXPECT_EQ(cells[k].second, cells[0].second + static_cast<int>(k));
        }
        EXPECT_LE(cells.back().second, 3);
    }
    EXPECT_EQ(grid.problem().items[0].counts.shapes, 8);
}

TEST(SearchGrid, naoGeminadaPairsLeaveTheSecondDayOfAnOddLastRowFree) {
    struct Case {
        int lessons;
        std::vector<std::pair<int, int>> firstShape; // Monday/Wednesday from row 0
        std::size_t shapeCount;
    };
    // 4 rows: pairs need ceil(n/2) rows on two pairs, Friday blocks need n rows
    const Case cases[] = {
        {1, {{monday, 0}}, 4 + 4 + 4},
        {2, {{monday, 0}, {wednesday, 0}}, 4 + 4 + 3},
        {3, {{monday, 0}, {monday, 1}, {wednesday, 0}}, 3 + 3 + 2},
        {4, {{monday, 0}, {monday, 1}, {wednesday, 0}, {wednesday, 1}}, 3 + 3 + 1},
        {5, {{monday, 0}, {monday, 1}, {monday, 2}, {wednesday, 0}, {wednesday, 1}}, 2 + 2 + 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lessons);
        const GridProblem grid({weekClass(4)}, {item(c.lessons)}, ShapeMode::NaoGeminada);
        const auto all = shapes(grid, 0);
        ASSERT_EQ(all.size(), c.shapeCount);
        EXPECT_EQ(all.front(), c.firstShape);
        for (const auto& cells : all) {
            EXPECT_EQ(static_cast<int>(cells.size()), c.lessons);
            std::set<int> days;
            for (auto [day, row] : cells) {
                days.insert(day);
            }
            const bool mondayWednesday = days == std::set<int>{monday, wednesday} || days == std::set<int>{monday};
            const bool tuesdayThursday = days == std::set<int>{tuesday, thursday} || days == std::set<int>{tuesday};
            EXPECT_TRUE(mondayWednesday || tuesdayThursday || days == std::set<int>{friday});
        }
    }
}

TEST(SearchGrid, teacherUnavailabilityAndTiedSlotsDropShapesAndAreCounted) {
    GridItem busy = item(2);
    busy.teacherUnavailable.assign(4 * weekDays, 0);
    busy.teacherUnavailable[1 * weekDays + monday] = 1; // Monday row 1: kills Monday 0-1 and 1-2
    GridItem tied = item(2, 1);
    tied.tiedStarts.assign(4 * weekDays, 0);
    tied.tiedStarts[1 * weekDays + tuesday] = 1; // only Tuesday from row 1
    const GridProblem grid({weekClass(4)}, {busy, tied}, ShapeMode::Geminada);

    const Item& first = grid.problem().items[0];
    EXPECT_EQ(first.counts.shapes, 15);
    EXPECT_EQ(first.counts.teacherUnavailable, 2);
    EXPECT_EQ(first.counts.tiedSubject, 0);
    EXPECT_EQ(first.options[0].parts[0].placements.size(), 13u);

    const auto tiedShapes = shapes(grid, 1);
    ASSERT_EQ(tiedShapes.size(), 1u);
    EXPECT_EQ(tiedShapes[0], (std::vector<std::pair<int, int>>{{tuesday, 1}, {tuesday, 2}}));
    EXPECT_EQ(grid.problem().items[1].counts.tiedSubject, 14);
}

TEST(SearchGrid, distribuidaBlocksAreSinglesOrDoublesOnDistinctDaysWithDoublesPreferred) {
    // Three classes of three rows share two teachers; loads of 5, 3, 3 and 2 lessons in each.
    std::vector<GridClass> classes{weekClass(3), weekClass(3), weekClass(3)};
    std::vector<GridItem> items;
    for (int c = 0; c < 3; ++c) {
        items.push_back(item(5, c % 2, c));
        items.push_back(item(3, (c + 1) % 2, c));
        items.push_back(item(3, 2 + c, c));
        items.push_back(item(2, 5 + c, c));
    }
    const GridProblem grid(classes, items, ShapeMode::Distribuida);
    const Problem& problem = grid.problem();
    // 5 lessons: 2+2+1, 2+1+1+1, 1+1+1+1+1
    ASSERT_EQ(problem.items[0].options.size(), 3u);
    EXPECT_EQ(problem.items[0].options[0].cost, 0);
    EXPECT_EQ(problem.items[0].options[2].cost, 4);

    const Result result = Solver(problem).run(placeGreedily(problem, emptyAssignment(problem)), Settings{});
    ASSERT_TRUE(findViolations(problem, result.assignment).empty());
    EXPECT_EQ(result.placedLessons, result.totalLessons);
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        const ItemChoice& choice = result.assignment.items[i];
        ASSERT_TRUE(choice.placed());
        const Option& option = problem.items[i].options[choice.option];
        std::set<int> days;
        int lessons = 0;
        for (std::size_t p = 0; p < option.parts.size(); ++p) {
            const std::vector<GridCell> blockCells = [&] {
                // the choice's cells come part after part
                const std::vector<GridCell> all = grid.cells(static_cast<int>(i), choice);
                std::size_t begin = 0;
                for (std::size_t k = 0; k < p; ++k) {
                    begin += static_cast<std::size_t>(option.parts[k].lessons);
                }
                return std::vector<GridCell>(all.begin() + static_cast<long>(begin),
                                             all.begin() + static_cast<long>(begin) + option.parts[p].lessons);
            }();
            ASSERT_GE(blockCells.size(), 1u);
            ASSERT_LE(blockCells.size(), 2u);
            if (blockCells.size() == 2) {
                EXPECT_EQ(blockCells[0].day, blockCells[1].day);
                EXPECT_EQ(blockCells[1].row, blockCells[0].row + 1);
            }
            EXPECT_TRUE(days.insert(blockCells[0].day).second) << "two blocks on one day";
            lessons += static_cast<int>(blockCells.size());
        }
        EXPECT_EQ(lessons, items[i].lessons);
    }
    // Five doubles and three singles a class fit in five days of three rows: nothing is split beyond need.
    EXPECT_EQ(result.cost, 0);
}

} // namespace
