#include "generation/search/Problem.hpp"

namespace generation::search {

Assignment emptyAssignment(const Problem& problem) {
    Assignment assignment;
    assignment.items.resize(problem.items.size());
    return assignment;
}

int placedLessons(const Problem& problem, const Assignment& assignment) {
    int lessons = 0;
    for (std::size_t i = 0; i < assignment.items.size(); ++i) {
        if (assignment.items[i].placed()) {
            lessons += problem.items[i].lessons;
        }
    }
    return lessons;
}

int totalLessons(const Problem& problem) {
    int lessons = 0;
    for (const Item& item : problem.items) {
        lessons += item.lessons;
    }
    return lessons;
}

int preferenceCost(const Problem& problem, const Assignment& assignment) {
    int cost = 0;
    for (std::size_t i = 0; i < assignment.items.size(); ++i) {
        const ItemChoice& choice = assignment.items[i];
        if (!choice.placed()) {
            continue;
        }
        const Option& option = problem.items[i].options[choice.option];
        cost += option.cost;
        for (std::size_t p = 0; p < choice.placements.size(); ++p) {
            cost += option.parts[p].placements[choice.placements[p]].cost;
        }
    }
    return cost;
}

} // namespace generation::search
