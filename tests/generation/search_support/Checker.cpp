#include "search_support/Checker.hpp"

namespace generation::search {

std::vector<std::string> findViolations(const Problem& problem, const Assignment& assignment) {
    std::vector<std::string> violations;
    if (assignment.items.size() != problem.items.size()) {
        violations.push_back("assignment has " + std::to_string(assignment.items.size()) + " items, problem " +
                             std::to_string(problem.items.size()));
        return violations;
    }
    // -1 free, -2 fixed, otherwise the item holding the resource
    std::vector<int> holder(problem.resources.size(), -1);
    for (int r : problem.fixedResources) {
        if (r >= 0 && r < static_cast<int>(holder.size())) {
            holder[r] = -2;
        }
    }
    for (std::size_t i = 0; i < problem.items.size(); ++i) {
        const ItemChoice& choice = assignment.items[i];
        const std::string name = "item " + std::to_string(i);
        if (!choice.placed()) {
            if (!choice.placements.empty()) {
                violations.push_back(name + ": pending with placements");
            }
            continue;
        }
        const Item& item = problem.items[i];
        if (choice.option >= static_cast<int>(item.options.size())) {
            violations.push_back(name + ": no option " + std::to_string(choice.option));
            continue;
        }
        const Option& option = item.options[choice.option];
        if (choice.placements.size() != option.parts.size()) {
            violations.push_back(name + ": " + std::to_string(choice.placements.size()) + " placements for " +
                                 std::to_string(option.parts.size()) + " parts");
            continue;
        }
        int lessons = 0;
        for (std::size_t p = 0; p < option.parts.size(); ++p) {
            const Part& part = option.parts[p];
            lessons += part.lessons;
            const int index = choice.placements[p];
            if (index < 0 || index >= static_cast<int>(part.placements.size())) {
                violations.push_back(name + ": part " + std::to_string(p) + " not placed");
                continue;
            }
            for (int r : part.placements[index].resources) {
                if (r < 0 || r >= static_cast<int>(holder.size())) {
                    violations.push_back(name + ": unknown resource " + std::to_string(r));
                } else if (holder[r] == -2) {
                    violations.push_back(name + ": takes fixed resource " + std::to_string(r));
                } else if (holder[r] >= 0) {
                    violations.push_back(name + ": resource " + std::to_string(r) + " also taken by item " +
                                         std::to_string(holder[r]));
                } else {
                    holder[r] = static_cast<int>(i);
                }
            }
        }
        if (lessons != item.lessons) {
            violations.push_back(name + ": " + std::to_string(lessons) + " lessons placed of " +
                                 std::to_string(item.lessons));
        }
    }
    return violations;
}

} // namespace generation::search
