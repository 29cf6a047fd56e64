#include "generation/search/OptionFeasibility.hpp"

#include <algorithm>
#include <functional>

namespace generation::search {

bool placementIsClear(const Placement& placement, const std::vector<char>& blocked) {
    return std::none_of(placement.resources.begin(), placement.resources.end(), [&](int r) { return blocked[r]; });
}

bool optionCanBePlaced(const Problem& problem, const Option& option, const std::vector<char>& blocked) {
    // For each part, the item-days its clear placements may take; an empty list with a clear placement means the
    // part does not need a day of its own.
    std::vector<std::vector<int>> days(option.parts.size());
    std::vector<char> needsDay(option.parts.size(), 1);
    for (std::size_t p = 0; p < option.parts.size(); ++p) {
        bool any = false;
        for (const Placement& placement : option.parts[p].placements) {
            if (!placementIsClear(placement, blocked)) {
                continue;
            }
            any = true;
            auto day = std::find_if(placement.resources.begin(), placement.resources.end(),
                                    [&](int r) { return problem.resources[r] == ResourceKind::ItemDay; });
            if (day == placement.resources.end()) {
                needsDay[p] = 0;
            } else if (std::find(days[p].begin(), days[p].end(), *day) == days[p].end()) {
                days[p].push_back(*day);
            }
        }
        if (!any) {
            return false;
        }
    }
    // Kuhn's matching of parts to distinct days; a handful of parts and at most seven days.
    std::vector<int> dayOwner;
    std::vector<int> dayIds;
    for (const auto& list : days) {
        for (int d : list) {
            if (std::find(dayIds.begin(), dayIds.end(), d) == dayIds.end()) {
                dayIds.push_back(d);
            }
        }
    }
    dayOwner.assign(dayIds.size(), -1);
    std::vector<char> seen;
    std::function<bool(std::size_t)> augment = [&](std::size_t part) {
        for (int d : days[part]) {
            const auto slot = static_cast<std::size_t>(std::find(dayIds.begin(), dayIds.end(), d) - dayIds.begin());
            if (seen[slot]) {
                continue;
            }
            seen[slot] = 1;
            if (dayOwner[slot] < 0 || augment(static_cast<std::size_t>(dayOwner[slot]))) {
                dayOwner[slot] = static_cast<int>(part);
                return true;
            }
        }
        return false;
    };
    for (std::size_t p = 0; p < option.parts.size(); ++p) {
        if (!needsDay[p]) {
            continue;
        }
        seen.assign(dayIds.size(), 0);
        if (!augment(p)) {
            return false;
        }
    }
    return true;
}

} // namespace generation::search
