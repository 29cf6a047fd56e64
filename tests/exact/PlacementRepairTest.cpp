// The exact repair of the placement around pending items, with CBC: it gets in what only re-placing two classes
// together lets in, never ends with fewer lessons than it was given, and gives the same timetable every time.
#include "generation/search/PlacementRepair.hpp"

#include <gtest/gtest.h>

#include "generation/search/FlatProblem.hpp"

#include "exact/Models.hpp"

namespace {

using namespace generation::search;

// Two classes A and B of two times each; teacher T teaches A1 and B1, which may go at either time; A2 and B2 (each
// with a teacher of its own) fit only at time 0 and time 1 respectively. The most is all four: A2 and B1 at 0, A1
// and B2 at 1. Resources: cells A0 A1 B0 B1 (0-3), T at 0 and 1 (4-5), the own teachers of A2 and B2 (6-7).
Problem twoClasses() {
    Problem problem;
    problem.mode = ShapeMode::NaoGeminada;
    problem.resources = {ResourceKind::ClassCell,   ResourceKind::ClassCell,   ResourceKind::ClassCell,
                         ResourceKind::ClassCell,   ResourceKind::TeacherTime, ResourceKind::TeacherTime,
                         ResourceKind::TeacherTime, ResourceKind::TeacherTime};
    const auto item = [&](std::vector<std::vector<int>> placements) {
        Item added;
        added.lessons = 1;
        Part part;
        part.lessons = 1;
        for (std::vector<int>& resources : placements) {
            Placement placement;
            placement.resources = std::move(resources);
            part.placements.push_back(std::move(placement));
        }
        added.options.push_back(Option{{std::move(part)}, 0});
        problem.items.push_back(std::move(added));
    };
    item({{0, 4}, {1, 5}}); // A1: time 0 or 1
    item({{0, 6}});         // A2: time 0
    item({{2, 4}, {3, 5}}); // B1
    item({{3, 7}});         // B2: time 1
    return problem;
}

TEST(PlacementRepair, placesWhatOnlyTwoClassesTogetherLetIn_neverFewer_sameEveryTime) {
    const Problem problem = twoClasses();
    const FlatProblem flat(problem);
    const exact::CbcSolver solver;
    const PlacementRepair repair(flat, solver);
    // A1 at 0 and B1 at 1: A2 and B2 wait, and neither class alone can make room (T is taken at the other time).
    Assignment start = emptyAssignment(problem);
    start.items[0] = ItemChoice{0, {0}};
    start.items[2] = ItemChoice{0, {1}};
    const auto forever = std::chrono::steady_clock::time_point::max();
    const Assignment repaired = repair.run(start, 4, forever, nullptr);
    EXPECT_EQ(placedLessons(problem, repaired), 4);
    EXPECT_EQ(repaired.items[0], (ItemChoice{0, {1}}));
    EXPECT_EQ(repair.run(start, 4, forever, nullptr), repaired);
    // At its bound, or past its deadline, it gives the start back.
    EXPECT_EQ(repair.run(start, 2, forever, nullptr), start);
    EXPECT_EQ(repair.run(start, 4, std::chrono::steady_clock::now(), nullptr), start);
}

} // namespace
