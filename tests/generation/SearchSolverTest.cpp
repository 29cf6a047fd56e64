#include <array>
#include <atomic>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

#include "generation/search/Greedy.hpp"
#include "generation/search/Solver.hpp"

#include "SearchFixtures.hpp"
#include "search_support/Checker.hpp"
#include "search_support/GridProblem.hpp"

using namespace generation::search;
namespace cost = generation::cost;

namespace {

// A problem over `resources` plain resources; each item is one part whose placements are resource lists.
Problem makeProblem(int resources, const std::vector<std::pair<int, std::vector<std::vector<int>>>>& items) {
    Problem problem;
    problem.resources.assign(static_cast<std::size_t>(resources), ResourceKind::ClassCell);
    for (const auto& [lessons, placements] : items) {
        Part part{lessons, {}};
        for (const auto& resourcesOfPlacement : placements) {
            part.placements.push_back(Placement{resourcesOfPlacement, 0, 0, {}, 0, 0});
        }
        problem.items.push_back(Item{lessons, {Option{{part}, 0}}, {}});
    }
    return problem;
}

// A small school in which classes share teachers: two classes of four rows on five days, six items each.
GridProblem sharedTeacherSchool(ShapeMode mode) {
    const std::vector<GridClass> classes{searchfixtures::weekClass(4), searchfixtures::weekClass(4)};
    std::vector<GridItem> items;
    const int lessons[] = {4, 4, 3, 3, 3, 2};
    const int teachers[2][6] = {{0, 1, 2, 3, 4, 5}, {1, 0, 3, 2, 5, 4}};
    for (int c = 0; c < 2; ++c) {
        for (int k = 0; k < 6; ++k) {
            GridItem item = searchfixtures::gridItem(lessons[k], teachers[c][k], c);
            item.teacherUnavailable.assign(4 * weekDays, 0);
            // every teacher misses one morning
            item.teacherUnavailable[0 * weekDays + item.teacher % 5] = 1;
            item.teacherUnavailable[1 * weekDays + item.teacher % 5] = 1;
            items.push_back(item);
        }
    }
    return GridProblem(classes, items, mode);
}

Settings quick() {
    Settings settings;
    settings.stallIterations = 20'000;
    return settings;
}

TEST(SearchSolver, movesAPlacedItemToMakeRoomForOneTheFirstPassLeftPending) {
    // A fits in cells 0 or 1; B only in cell 0. First fit gives A cell 0 and leaves B out.
    const Problem problem = makeProblem(2, {{1, {{0}, {1}}}, {1, {{0}}}});
    const Assignment greedy = placeGreedily(problem, emptyAssignment(problem));
    ASSERT_EQ(greedy.items[0], (ItemChoice{0, {0}}));
    ASSERT_FALSE(greedy.items[1].placed());

    const Result result = Solver(problem).run(greedy, quick());
    EXPECT_EQ(result.assignment.items[0], (ItemChoice{0, {1}}));
    EXPECT_EQ(result.assignment.items[1], (ItemChoice{0, {0}}));
    EXPECT_EQ(result.placedLessons, 2);
    EXPECT_EQ(result.stopReason, StopReason::AllPlaced);
    EXPECT_TRUE(findViolations(problem, result.assignment).empty());
}

TEST(SearchSolver, followsAChainOfMovesAndPrefersTheBiggerItem) {
    // C (3 lessons) needs cells 0-2; A and B (1 each) sit there first and must move along to 3 and 4, where D (1
    // lesson, both cells) sits: the only best is C, A, B, 5 of 6, and D has to go.
    const Problem problem = makeProblem(5, {{1, {{0}, {3}}}, {1, {{1}, {4}}}, {3, {{0, 1, 2}}}, {1, {{3, 4}}}});
    const Assignment greedy = placeGreedily(problem, emptyAssignment(problem));
    ASSERT_EQ(placedLessons(problem, greedy), 3);
    const Result result = Solver(problem).run(greedy, quick());
    EXPECT_EQ(result.placedLessons, 5);
    EXPECT_TRUE(result.assignment.items[2].placed());
    EXPECT_TRUE(findViolations(problem, result.assignment).empty());
    EXPECT_EQ(result.reasons[3], "sem espaço livre na série para 1 aula");
}

TEST(SearchSolver, neverBreaksARuleAndNeverLosesLessons) {
    for (ShapeMode mode : {ShapeMode::Geminada, ShapeMode::NaoGeminada, ShapeMode::Distribuida}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const GridProblem school = sharedTeacherSchool(mode);
        const Problem& problem = school.problem();
        const Assignment greedy = placeGreedily(problem, emptyAssignment(problem));
        ASSERT_TRUE(findViolations(problem, greedy).empty());
        const Result result = Solver(problem).run(greedy, quick());
        EXPECT_TRUE(findViolations(problem, result.assignment).empty());
        EXPECT_GE(result.placedLessons, placedLessons(problem, greedy));
        EXPECT_EQ(result.placedLessons, placedLessons(problem, result.assignment));
        EXPECT_LE(result.placedLessons, result.upperBound);
        // no teacher teaches two lessons at one time, across both classes
        std::set<std::tuple<int, int, int>> teacherTimes;
        for (std::size_t i = 0; i < problem.items.size(); ++i) {
            for (const GridCell& cell : school.cells(static_cast<int>(i), result.assignment.items[i])) {
                const int teacher =
                    (cell.gridClass == 0 ? std::array{0, 1, 2, 3, 4, 5} : std::array{1, 0, 3, 2, 5, 4})[i % 6];
                EXPECT_TRUE(teacherTimes.emplace(teacher, cell.day, cell.row).second);
            }
        }
    }
}

// The choice that puts the item's only block on the day.
ItemChoice onDay(const GridProblem& school, int item, int day) {
    const Part& part = school.problem().items[item].options.at(0).parts.at(0);
    for (int p = 0; p < static_cast<int>(part.placements.size()); ++p) {
        const ItemChoice choice{0, {p}};
        if (school.cells(item, choice).front().day == day) {
            return choice;
        }
    }
    ADD_FAILURE() << "item " << item << " has no block on day " << day;
    return {};
}

TEST(SearchSolver, bringsAPendingItemInByMovingOthersAcrossClassesThroughTheirTeacher) {
    // Two classes of two rows on Monday and Tuesday, GEMINADA: every item is one double on one day. Class 0 has X
    // (teacher 0) and Y (teacher 1, away on Tuesday); class 1 has Z (teacher 0 again) and W. The start holds X and
    // W on Monday and Z on Tuesday, conflict-free, with Y pending: Y needs Monday, so X must go to Tuesday, where
    // its teacher is busy with Z, which must go to Monday in place of W, which must go to Tuesday. The only full
    // timetable is that chain of four, each insertion displacing the next item.
    const std::vector<GridClass> classes{searchfixtures::weekClass(2, 2), searchfixtures::weekClass(2, 2)};
    std::vector<GridItem> items{searchfixtures::gridItem(2, 0, 0), searchfixtures::gridItem(2, 1, 0),
                                searchfixtures::gridItem(2, 0, 1), searchfixtures::gridItem(2, 2, 1)};
    items[1].teacherUnavailable.assign(2 * weekDays, 0);
    items[1].teacherUnavailable[0 * weekDays + 1] = 1;
    items[1].teacherUnavailable[1 * weekDays + 1] = 1;
    const GridProblem school(classes, items, ShapeMode::Geminada);
    const Problem& problem = school.problem();
    constexpr int x = 0, y = 1, z = 2, w = 3, monday = 0, tuesday = 1;
    Assignment start = emptyAssignment(problem);
    start.items[x] = onDay(school, x, monday);
    start.items[z] = onDay(school, z, tuesday);
    start.items[w] = onDay(school, w, monday);
    ASSERT_TRUE(findViolations(problem, start).empty());
    ASSERT_EQ(problem.items[y].options[0].parts[0].placements.size(), 1U); // Monday only

    const Result result = Solver(problem).run(start, quick());

    EXPECT_EQ(result.placedLessons, 8);
    EXPECT_EQ(result.stopReason, StopReason::AllPlaced);
    EXPECT_EQ(result.assignment.items[y], onDay(school, y, monday));
    EXPECT_EQ(result.assignment.items[x], onDay(school, x, tuesday));
    EXPECT_EQ(result.assignment.items[z], onDay(school, z, monday));
    EXPECT_EQ(result.assignment.items[w], onDay(school, w, tuesday));
    EXPECT_TRUE(findViolations(problem, result.assignment).empty());
    EXPECT_EQ(Solver(problem).run(start, quick()).assignment, result.assignment);
}

TEST(SearchSolver, aTeacherWithMoreTriplesThanDaysGetsOneADayAndEveryOtherLessonIsIn) {
    // Six classes of three rows on five days, GEMINADA: teacher 0 has a triple in each, so one of them cannot be
    // placed; each class also has two triples of teachers of its own, which always fit.
    std::vector<GridClass> classes;
    std::vector<GridItem> items;
    for (int c = 0; c < 6; ++c) {
        classes.push_back(searchfixtures::weekClass(3));
        items.push_back(searchfixtures::gridItem(3, 0, c));
        items.push_back(searchfixtures::gridItem(3, 1 + 2 * c, c));
        items.push_back(searchfixtures::gridItem(3, 2 + 2 * c, c));
    }
    const GridProblem school(classes, items, ShapeMode::Geminada);
    const Problem& problem = school.problem();
    const Assignment greedy = placeGreedily(problem, emptyAssignment(problem));

    const Result result = Solver(problem).run(greedy, quick());

    EXPECT_EQ(result.placedLessons, 51);
    EXPECT_TRUE(findViolations(problem, result.assignment).empty());
    int teacherItemsPlaced = 0;
    for (int c = 0; c < 6; ++c) {
        teacherItemsPlaced += result.assignment.items[3 * c].placed() ? 1 : 0;
        EXPECT_TRUE(result.assignment.items[3 * c + 1].placed());
        EXPECT_TRUE(result.assignment.items[3 * c + 2].placed());
    }
    EXPECT_EQ(teacherItemsPlaced, 5);
    EXPECT_EQ(Solver(problem).run(greedy, quick()).assignment, result.assignment);
}

TEST(SearchSolver, keepsAStartThatCannotBeImproved) {
    // Both items want cell 0; the start gives it to the bigger one.
    const Problem problem = makeProblem(1, {{1, {{0}}}, {2, {{0}}}});
    Assignment start = emptyAssignment(problem);
    start.items[1] = ItemChoice{0, {0}};
    const Result result = Solver(problem).run(start, quick());
    EXPECT_EQ(result.assignment, start);
    EXPECT_EQ(result.placedLessons, 2);
}

TEST(SearchSolver, provesImpossibleItemsWithoutSearching) {
    // Item 0 has no placement, item 1 only one that takes a fixed resource; item 2 fits.
    Problem problem = makeProblem(3, {{2, {}}, {1, {{1}}}, {1, {{2}}}});
    problem.fixedResources = {1};
    const Result result = Solver(problem).run(emptyAssignment(problem), quick());
    EXPECT_EQ(result.stopReason, StopReason::NothingFits);
    EXPECT_EQ(result.upperBound, 1);
    EXPECT_EQ(result.placedLessons, 1);
    EXPECT_LE(result.iterations, 1u);
    EXPECT_FALSE(result.reasons[0].empty());
    EXPECT_FALSE(result.reasons[1].empty());
    EXPECT_TRUE(result.reasons[2].empty());
}

TEST(SearchSolver, stopFlagEndsTheRunWithTheBestTimetableFound) {
    const GridProblem school = sharedTeacherSchool(ShapeMode::Geminada);
    const Problem& problem = school.problem();
    const Assignment greedy = placeGreedily(problem, emptyAssignment(problem));

    std::atomic<bool> stop{true};
    Settings settings = quick();
    settings.stop = &stop;
    const Result stoppedAtOnce = Solver(problem).run(greedy, settings);
    EXPECT_EQ(stoppedAtOnce.stopReason, StopReason::Stopped);
    EXPECT_EQ(stoppedAtOnce.assignment, greedy);

    // Stopped from the progress report as soon as the search has improved once: what it reported is kept.
    stop = false;
    int reported = 0;
    settings.progress = [&](const Progress& progress) {
        if (progress.placedLessons > placedLessons(problem, greedy)) {
            reported = progress.placedLessons;
            stop = true;
        }
    };
    const Result stopped = Solver(problem).run(greedy, settings);
    if (stopped.stopReason == StopReason::Stopped) {
        EXPECT_GE(stopped.placedLessons, reported);
    }
    EXPECT_GT(stopped.placedLessons, placedLessons(problem, greedy));
    EXPECT_TRUE(findViolations(problem, stopped.assignment).empty());
}

TEST(SearchSolver, rerunGivesTheSameTimetable) {
    for (ShapeMode mode : {ShapeMode::Geminada, ShapeMode::NaoGeminada, ShapeMode::Distribuida}) {
        const GridProblem school = sharedTeacherSchool(mode);
        const Problem& problem = school.problem();
        const Assignment greedy = placeGreedily(problem, emptyAssignment(problem));
        const Result first = Solver(problem).run(greedy, quick());
        const Result second = Solver(problem).run(greedy, quick());
        EXPECT_EQ(first.assignment, second.assignment);
        EXPECT_EQ(first.iterations, second.iterations);
        EXPECT_EQ(first.reasons, second.reasons);
    }
}

TEST(SearchSolver, refusesAStartThatBreaksExclusivity) {
    const Problem problem = makeProblem(1, {{1, {{0}}}, {1, {{0}}}});
    Assignment start = emptyAssignment(problem);
    start.items[0] = ItemChoice{0, {0}};
    start.items[1] = ItemChoice{0, {0}};
    EXPECT_THROW(Solver(problem).run(start, quick()), std::invalid_argument);
}

TEST(SearchSolver, partlyPlacedStartItemCountsAsPending) {
    // Item 0 has two parts; the start places only the first. It must not survive as a fragment.
    Problem problem = makeProblem(2, {});
    problem.items.push_back(
        Item{2,
             {Option{{Part{1, {Placement{{0}, 0, 0, {}, 0, 0}}}, Part{1, {Placement{{1}, 0, 0, {}, 0, 0}}}}, 0}},
             {},
             -1,
             0,
             false});
    Assignment start = emptyAssignment(problem);
    start.items[0] = ItemChoice{0, {0, -1}};
    const Result result = Solver(problem).run(start, quick());
    EXPECT_EQ(result.assignment.items[0], (ItemChoice{0, {0, 0}}));
    EXPECT_TRUE(findViolations(problem, result.assignment).empty());
}

} // namespace

// One teacher with five single lessons in each of two classes, three slots a day straight after one another
// (07:00, 07:50, 08:40) on five days; every lesson may go to any slot of its class. The start has the teacher in
// the second and third slot every day.
struct OneTeacherWeek {
    static constexpr int kSlots = 3;
    static constexpr int kDays = 5;
    Problem problem;
    Assignment start;

    OneTeacherWeek(cost::Criterion rule, cost::DayLimits limits) {
        const int cells = 2 * kSlots * kDays;
        problem.resources.assign(static_cast<std::size_t>(cells), ResourceKind::ClassCell);
        problem.resources.resize(static_cast<std::size_t>(cells + kSlots * kDays), ResourceKind::TeacherTime);
        for (int k = 0; k < 10; ++k) {
            const int gridClass = k / 5;
            Part part{1, {}};
            for (int day = 0; day < kDays; ++day)
                for (int slot = 0; slot < kSlots; ++slot) {
                    Placement placement{{(gridClass * kDays + day) * kSlots + slot, cells + day * kSlots + slot}};
                    placement.times = {LessonTime{day, 0, slot}};
                    part.placements.push_back(placement);
                }
            Item item{1, {Option{{part}, 0}}, {}};
            item.teacher = 0;
            problem.items.push_back(item);
            start.items.push_back(ItemChoice{0, {(k % 5) * kSlots + 1 + gridClass}});
        }
        problem.teachers = {TeacherWish{}};
        problem.dayLimits = {limits};
        problem.slotSpans = {{{420, 470}, {470, 520}, {520, 570}}};
        problem.required = requiredBit(rule);
    }

    // The slots the teacher teaches, per day.
    std::array<std::set<int>, kDays> slots(const Assignment& assignment) const {
        std::array<std::set<int>, kDays> taught;
        for (std::size_t i = 0; i < problem.items.size(); ++i)
            if (assignment.items[i].placed()) {
                const int p = assignment.items[i].placements[0];
                taught[p / kSlots].insert(p % kSlots);
            }
        return taught;
    }
};

// A requirement on the teacher's day is kept by the search itself: from a start that breaks it, it places as many
// lessons as the requirement allows (two a day in the first and last slot for one in a row, one a day for one a
// day), locked lessons counting in their day; the same rule as a wish holds nothing back.
TEST(SearchSolver, keepsTheRequirementsOnATeachersDay_andPlacesAsManyAsTheyAllow) {
    struct Case {
        const char* name;
        cost::Criterion rule;
        cost::DayLimits limits;
        bool lockFirst; // the first lesson locked, on Monday's second slot
        int most;
    };
    const Case cases[] = {
        {"one in a row", cost::Criterion::InARow, {-1, 1, -1, -1}, false, 10},
        {"one a day", cost::Criterion::PerDay, {1, -1, -1, -1}, false, 5},
        {"one a day, Monday's locked", cost::Criterion::PerDay, {1, -1, -1, -1}, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneTeacherWeek week(c.rule, c.limits);
        week.problem.items[0].fixed = c.lockFirst;
        const Result result = Solver(week.problem).run(week.start, quick());
        EXPECT_TRUE(findViolations(week.problem, result.assignment).empty());
        EXPECT_EQ(result.placedLessons, c.most);
        if (c.lockFirst)
            EXPECT_EQ(result.assignment.items[0], week.start.items[0]);
        for (const std::set<int>& taught : week.slots(result.assignment)) {
            if (c.rule == cost::Criterion::PerDay)
                EXPECT_LE(taught.size(), 1u);
            else
                EXPECT_FALSE(taught.contains(1) && (taught.contains(0) || taught.contains(2)));
        }
        week.problem.required = 0;
        EXPECT_EQ(Solver(week.problem).run(week.start, quick()).placedLessons, 10);
    }
}
