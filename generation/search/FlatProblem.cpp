#include "generation/search/FlatProblem.hpp"

#include <stdexcept>

#include "generation/search/OptionFeasibility.hpp"

namespace generation::search {

FlatProblem::FlatProblem(const Problem& source)
    : problem(source) {
    const int resourceCount = static_cast<int>(problem.resources.size());
    std::vector<char> fixed(problem.resources.size(), 0);
    for (int r : problem.fixedResources) {
        if (r < 0 || r >= resourceCount) {
            throw std::invalid_argument("fixed resource out of range");
        }
        fixed[r] = 1;
    }
    itemPossible.assign(problem.items.size(), 0);
    for (std::size_t i = 0; i < problem.items.size(); ++i) {
        const Item& item = problem.items[i];
        if (item.teacher >= static_cast<int>(problem.teachers.size())) {
            throw std::invalid_argument("item teacher out of range");
        }
        total += item.lessons;
        itemFirstOption.push_back(static_cast<int>(options.size()));
        for (const search::Option& option : item.options) {
            Option flat{static_cast<int>(i), static_cast<int>(parts.size()), static_cast<int>(option.parts.size()),
                        option.cost, false};
            int lessons = 0;
            for (const search::Part& part : option.parts) {
                lessons += part.lessons;
                Part flatPart{part.lessons, static_cast<int>(usable.size()), 0, static_cast<int>(placements.size()),
                              static_cast<int>(part.placements.size())};
                for (std::size_t q = 0; q < part.placements.size(); ++q) {
                    const search::Placement& placement = part.placements[q];
                    for (int r : placement.resources) {
                        if (r < 0 || r >= resourceCount) {
                            throw std::invalid_argument("placement resource out of range");
                        }
                    }
                    placements.push_back(
                        Placement{static_cast<int>(resources.size()), static_cast<int>(placement.resources.size()),
                                  placement.cost, static_cast<int>(q), static_cast<int>(times.size()),
                                  static_cast<int>(placement.times.size()), placement.doubles, placement.undesirable,
                                  placementIsClear(placement, fixed), placement.avoided});
                    resources.insert(resources.end(), placement.resources.begin(), placement.resources.end());
                    times.insert(times.end(), placement.times.begin(), placement.times.end());
                    if (placements.back().clear) {
                        usable.push_back(static_cast<int>(placements.size()) - 1);
                        ++flatPart.usableCount;
                    }
                }
                parts.push_back(flatPart);
            }
            flat.usable = lessons == item.lessons && !option.parts.empty() && optionCanBePlaced(problem, option, fixed);
            itemPossible[i] = itemPossible[i] || flat.usable;
            options.push_back(flat);
        }
        if (itemPossible[i]) {
            upperBound += item.lessons;
        }
    }
    itemFirstOption.push_back(static_cast<int>(options.size()));
}

FlatProblem::Clusters FlatProblem::findClusters(ResourceKind kind) const {
    const std::size_t count = problem.items.size();
    std::vector<int> parent(count);
    for (std::size_t i = 0; i < count; ++i) {
        parent[i] = static_cast<int>(i);
    }
    const auto root = [&parent](int i) {
        while (parent[i] != i) {
            i = parent[i] = parent[parent[i]];
        }
        return i;
    };
    std::vector<int> holder(problem.resources.size(), -1);
    for (std::size_t i = 0; i < count; ++i) {
        for (int option = itemFirstOption[i]; option < itemFirstOption[i + 1]; ++option) {
            const Option& flat = options[option];
            for (int part = flat.firstPart; part < flat.firstPart + flat.partCount; ++part) {
                for (int u = 0; u < parts[part].usableCount; ++u) {
                    const Placement& q = placements[usable[parts[part].firstUsable + u]];
                    for (int k = 0; k < q.resourceCount; ++k) {
                        const int r = resources[q.firstResource + k];
                        if (problem.resources[r] != kind) {
                            continue;
                        }
                        if (holder[r] < 0) {
                            holder[r] = static_cast<int>(i);
                        } else {
                            parent[root(static_cast<int>(i))] = root(holder[r]);
                        }
                    }
                }
            }
        }
    }
    std::vector<int> clusterOf(count, -1);
    Clusters clusters;
    clusters.ofItem.assign(count, -1);
    for (std::size_t i = 0; i < count; ++i) {
        const int r = root(static_cast<int>(i));
        if (clusterOf[r] < 0) {
            clusterOf[r] = static_cast<int>(clusters.items.size());
            clusters.items.emplace_back();
        }
        clusters.ofItem[i] = clusterOf[r];
        clusters.items[clusterOf[r]].push_back(static_cast<int>(i));
    }
    return clusters;
}

} // namespace generation::search
