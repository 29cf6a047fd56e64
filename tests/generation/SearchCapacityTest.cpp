#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

#include "generation/search/Solver.hpp"

using namespace generation::search;

namespace {

Settings quick() {
    Settings settings;
    settings.stallIterations = 20'000;
    return settings;
}

// One item of one lesson per entry: its placements, each with its own resources and its choices.
struct Need {
    std::vector<int> resources;
    std::vector<std::vector<std::vector<int>>> choices; // per choice, its alternatives
};

Problem makeProblem(std::vector<int> capacity, const std::vector<std::vector<Need>>& items) {
    Problem problem;
    problem.resources.assign(capacity.size(), ResourceKind::Other);
    problem.capacity = std::move(capacity);
    for (const std::vector<Need>& needs : items) {
        Part part{1, {}};
        for (const Need& need : needs) {
            Placement placement;
            placement.resources = need.resources;
            for (const auto& alternatives : need.choices)
                placement.choices.push_back({alternatives});
            part.placements.push_back(placement);
        }
        problem.items.push_back(Item{1, {Option{{part}, 0}}, {}});
    }
    return problem;
}

// How many placed items hold each resource, the alternatives taken included.
std::map<int, int> holders(const Problem& problem, const Result& result) {
    std::map<int, int> count;
    for (std::size_t i = 0; i < problem.items.size(); ++i) {
        const ItemChoice& choice = result.assignment.items[i];
        if (!choice.placed())
            continue;
        const Part& part = problem.items[i].options[choice.option].parts[0];
        for (const int r : part.placements[choice.placements[0]].resources)
            ++count[r];
        const std::vector<Choice>& choices = part.placements[choice.placements[0]].choices;
        if (!choices.empty()) {
            const std::vector<int>& picks = result.chosen.at(i).at(0);
            for (std::size_t c = 0; c < choices.size(); ++c)
                for (const int r : choices[c].alternatives.at(picks.at(c)))
                    ++count[r];
        }
    }
    return count;
}

int placedItems(const Result& result) {
    int placed = 0;
    for (const ItemChoice& choice : result.assignment.items)
        placed += choice.placed() ? 1 : 0;
    return placed;
}

TEST(SearchCapacity, AResourceOfCapacityTwoHoldsTwoLessonsAtOnceAndNeverThree) {
    // Resource 0: a court at the only time, for two classes at once.
    struct Case {
        const char* name;
        std::vector<int> capacity;
        std::vector<std::vector<Need>> items;
        int placed;
        std::vector<std::map<int, int>> held; // the holders of each resource, any of these
    };
    const Need court{{0}, {}};
    const Need courtLater{{1}, {}};
    const Need oneOfTwoLabs{{}, {{{0}, {1}}}};
    const std::vector<Case> cases = {
        {"three classes, one court of two", {2}, {{court}, {court}, {court}}, 2, {{{0, 2}}}},
        {"three classes, a court of two at two times",
         {2, 2},
         {{court, courtLater}, {court, courtLater}, {court, courtLater}},
         3,
         {{{0, 2}, {1, 1}}, {{0, 1}, {1, 2}}}},
        {"a court of one", {1}, {{court}, {court}}, 1, {{{0, 1}}}},
        {"one of two labs, three classes",
         {1, 1},
         {{oneOfTwoLabs}, {oneOfTwoLabs}, {oneOfTwoLabs}},
         2,
         {{{0, 1}, {1, 1}}}},
        {"one of two labs, the first holds two",
         {2, 1},
         {{oneOfTwoLabs}, {oneOfTwoLabs}, {oneOfTwoLabs}},
         3,
         {{{0, 2}, {1, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Problem problem = makeProblem(c.capacity, c.items);
        const Result result = Solver(problem).run(emptyAssignment(problem), quick());
        EXPECT_EQ(placedItems(result), c.placed);
        EXPECT_EQ(result.placedLessons, c.placed);
        EXPECT_NE(std::find(c.held.begin(), c.held.end(), holders(problem, result)), c.held.end());
        for (std::size_t i = 0; i < problem.items.size(); ++i)
            EXPECT_EQ(result.reasons[i].empty(), result.assignment.items[i].placed());
    }
}

TEST(SearchCapacity, StartsAndLockedItemsCountAgainstTheCapacity) {
    const Need court{{0}, {}};
    const Need courtLater{{1}, {}};
    Problem problem = makeProblem({2, 2}, {{court, courtLater}, {court, courtLater}, {court, courtLater}});
    Assignment start = emptyAssignment(problem);
    start.items[0] = {0, {0}};
    start.items[1] = {0, {0}};
    // Both at the court's first time, the third elsewhere.
    problem.items[0].fixed = true;
    problem.items[1].fixed = true;
    const Result result = Solver(problem).run(start, quick());
    EXPECT_EQ(result.assignment.items[0], start.items[0]);
    EXPECT_EQ(result.assignment.items[1], start.items[1]);
    EXPECT_EQ(holders(problem, result), (std::map<int, int>{{0, 2}, {1, 1}}));

    // A start with three at once: the one beyond the capacity starts pending and the search puts it at the later
    // time; three locked ones at once are no start.
    start.items[2] = {0, {0}};
    const Result beyond = Solver(problem).run(start, quick());
    EXPECT_EQ(beyond.placedLessons, 3);
    EXPECT_EQ(holders(problem, beyond), (std::map<int, int>{{0, 2}, {1, 1}}));
    problem.items[2].fixed = true;
    EXPECT_THROW(Solver(problem).run(start, quick()), std::invalid_argument);
    // A fixed resource takes one unit per listing.
    Problem taken = makeProblem({2}, {{court}, {court}});
    taken.fixedResources = {0};
    EXPECT_EQ(Solver(taken).run(emptyAssignment(taken), quick()).placedLessons, 1);
}

} // namespace
