#include "generation/search/Greedy.hpp"

#include "generation/search/Capacity.hpp"

namespace generation::search {

namespace {

bool isFree(const std::vector<char>& taken, const Placement& placement) {
    for (int r : placement.resources) {
        if (taken[r]) {
            return false;
        }
    }
    return true;
}

void mark(std::vector<char>& taken, const Placement& placement, char value) {
    for (int r : placement.resources) {
        taken[r] = value;
    }
}

} // namespace

Assignment placeGreedily(const Problem& problem, const Assignment& start) {
    if (needsLowering(problem)) {
        const LoweredProblem lowered(problem);
        std::vector<std::vector<std::vector<int>>> chosen;
        return lowered.raise(placeGreedily(lowered.problem(), lowered.lower(start)), chosen);
    }
    Assignment result = start;
    result.items.resize(problem.items.size());
    std::vector<char> taken(problem.resources.size(), 0);
    for (int r : problem.fixedResources) {
        taken[r] = 1;
    }
    for (std::size_t i = 0; i < problem.items.size(); ++i) {
        const ItemChoice& choice = result.items[i];
        if (choice.placed()) {
            const Option& option = problem.items[i].options[choice.option];
            for (std::size_t p = 0; p < option.parts.size(); ++p) {
                mark(taken, option.parts[p].placements[choice.placements[p]], 1);
            }
        }
    }
    for (std::size_t i = 0; i < problem.items.size(); ++i) {
        if (result.items[i].placed()) {
            continue;
        }
        const Item& item = problem.items[i];
        for (std::size_t o = 0; o < item.options.size() && !result.items[i].placed(); ++o) {
            const Option& option = item.options[o];
            std::vector<int> chosen;
            for (const Part& part : option.parts) {
                int found = -1;
                for (std::size_t q = 0; q < part.placements.size() && found < 0; ++q) {
                    if (isFree(taken, part.placements[q])) {
                        found = static_cast<int>(q);
                    }
                }
                if (found < 0) {
                    break;
                }
                mark(taken, part.placements[found], 1);
                chosen.push_back(found);
            }
            if (chosen.size() == option.parts.size()) {
                result.items[i] = ItemChoice{static_cast<int>(o), chosen};
            } else {
                for (std::size_t p = 0; p < chosen.size(); ++p) {
                    mark(taken, option.parts[p].placements[chosen[p]], 0);
                }
            }
        }
    }
    return result;
}

} // namespace generation::search
