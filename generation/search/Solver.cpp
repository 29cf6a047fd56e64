#include "generation/search/Solver.hpp"

#include "generation/search/OptionFeasibility.hpp"
#include "generation/search/PendingReason.hpp"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace generation::search {

namespace {

// SplitMix64: fully specified, so runs repeat on every platform and library (std distributions do not).
class Random {
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t m_state;
};

// Items not yet complete, with O(1) insert and erase.
class OpenItems {
public:
    explicit OpenItems(std::size_t count)
        : m_position(count, -1) {}

    void insert(int item) {
        if (m_position[item] < 0) {
            m_position[item] = static_cast<int>(m_items.size());
            m_items.push_back(item);
        }
    }
    void erase(int item) {
        const int at = m_position[item];
        if (at < 0) {
            return;
        }
        m_items[at] = m_items.back();
        m_position[m_items[at]] = at;
        m_items.pop_back();
        m_position[item] = -1;
    }
    int size() const { return static_cast<int>(m_items.size()); }
    int operator[](int index) const { return m_items[index]; }

private:
    std::vector<int> m_items;
    std::vector<int> m_position;
};

// The problem flattened into index tables, and the moving timetable over it.
class SearchState {
public:
    SearchState(const Problem& problem, const Settings& settings);

    Result run(const Assignment& start);

private:
    struct FlatOption {
        int item;
        int firstPart;
        int partCount;
        int cost;
        bool usable;
    };
    struct FlatPart {
        int item;
        int option;
        int index; // within its option
        int lessons;
        int firstUsable; // into m_usable: its placements clear of fixed resources
        int usableCount;
    };
    struct FlatPlacement {
        int firstResource;
        int resourceCount;
        int cost;
        int part;
        int local; // index within the part's placements
    };
    struct Move {
        int part = -1;
        int placement = -1;
        int delta = 0;
        int costDelta = 0;
    };

    void flatten();
    void loadStart(const Assignment& start);
    void place(int part, int placement);
    void eject(int part);
    bool complete(int item) const {
        return m_itemOption[item] >= 0 && m_itemPlaced[item] == m_options[m_itemOption[item]].partCount;
    }
    // Scores inserting the part at the placement; leaves the parts it would eject in m_conflicts.
    Move score(int part, int placement);
    void considerItem(int item, Move& best, Move& bestTabu, int& ties, int& tabuTies);
    void considerPart(int part, Move& best, Move& bestTabu, int& ties, int& tabuTies);
    void apply(const Move& move);
    void keepIfBest();
    Assignment bestAssignment() const;
    bool shouldStop(StopReason& reason);
    void report(bool force);

    const Problem& m_problem;
    const Settings& m_settings;
    Random m_random;

    std::vector<FlatOption> m_options;
    std::vector<int> m_itemFirstOption;
    std::vector<FlatPart> m_parts;
    std::vector<FlatPlacement> m_placements;
    std::vector<int> m_resources;
    std::vector<int> m_usable;
    std::vector<char> m_itemPossible;
    int m_upperBound = 0;
    int m_total = 0;

    std::vector<int> m_occupant; // resource -> part, -1 free
    std::vector<int> m_partPlacement;
    std::vector<int> m_itemOption;
    std::vector<int> m_itemPlaced;
    std::vector<int> m_itemCost;
    std::vector<std::uint64_t> m_tabuUntil; // per placement
    OpenItems m_open;
    long m_score = 0;   // lessons of placed parts plus lessons of complete items: rewards finishing items
    int m_placed = 0;   // lessons of complete items
    int m_cost = 0;     // cost of complete items
    long m_bestScore = 0;

    int m_bestPlaced = -1;
    int m_bestCost = 0;
    std::vector<int> m_bestItemOption;
    std::vector<int> m_bestPartPlacement;
    std::uint64_t m_bestIteration = 0;

    std::uint64_t m_iteration = 0;
    std::uint64_t m_stall = 0;
    std::chrono::steady_clock::time_point m_started;
    std::chrono::steady_clock::time_point m_lastReport;
    std::vector<int> m_conflicts; // scratch
};

SearchState::SearchState(const Problem& problem, const Settings& settings)
    : m_problem(problem)
    , m_settings(settings)
    , m_random(settings.seed)
    , m_open(problem.items.size()) {
    flatten();
    m_occupant.assign(problem.resources.size(), -1);
    m_partPlacement.assign(m_parts.size(), -1);
    m_itemOption.assign(problem.items.size(), -1);
    m_itemPlaced.assign(problem.items.size(), 0);
    m_itemCost.assign(problem.items.size(), 0);
    m_tabuUntil.assign(m_placements.size(), 0);
    m_stall = settings.stallIterations > 0 ? settings.stallIterations : 200'000 + 200 * m_parts.size();
}

void SearchState::flatten() {
    const int resourceCount = static_cast<int>(m_problem.resources.size());
    std::vector<char> fixed(m_problem.resources.size(), 0);
    for (int r : m_problem.fixedResources) {
        if (r < 0 || r >= resourceCount) {
            throw std::invalid_argument("fixed resource out of range");
        }
        fixed[r] = 1;
    }
    m_itemPossible.assign(m_problem.items.size(), 0);
    for (std::size_t i = 0; i < m_problem.items.size(); ++i) {
        const Item& item = m_problem.items[i];
        m_total += item.lessons;
        m_itemFirstOption.push_back(static_cast<int>(m_options.size()));
        for (const Option& option : item.options) {
            FlatOption flat{static_cast<int>(i), static_cast<int>(m_parts.size()),
                            static_cast<int>(option.parts.size()), option.cost, false};
            int lessons = 0;
            for (std::size_t p = 0; p < option.parts.size(); ++p) {
                const Part& part = option.parts[p];
                lessons += part.lessons;
                FlatPart flatPart{static_cast<int>(i),           static_cast<int>(m_options.size()),
                                  static_cast<int>(p),           part.lessons,
                                  static_cast<int>(m_usable.size()), 0};
                for (std::size_t q = 0; q < part.placements.size(); ++q) {
                    const Placement& placement = part.placements[q];
                    for (int r : placement.resources) {
                        if (r < 0 || r >= resourceCount) {
                            throw std::invalid_argument("placement resource out of range");
                        }
                    }
                    m_placements.push_back(FlatPlacement{static_cast<int>(m_resources.size()),
                                                         static_cast<int>(placement.resources.size()), placement.cost,
                                                         static_cast<int>(m_parts.size()), static_cast<int>(q)});
                    m_resources.insert(m_resources.end(), placement.resources.begin(), placement.resources.end());
                    if (placementIsClear(placement, fixed)) {
                        m_usable.push_back(static_cast<int>(m_placements.size()) - 1);
                        ++flatPart.usableCount;
                    }
                }
                m_parts.push_back(flatPart);
            }
            flat.usable = lessons == item.lessons && !option.parts.empty() &&
                          optionCanBePlaced(m_problem, option, fixed);
            m_itemPossible[i] = m_itemPossible[i] || flat.usable;
            m_options.push_back(flat);
        }
        if (m_itemPossible[i]) {
            m_upperBound += item.lessons;
        }
    }
    m_itemFirstOption.push_back(static_cast<int>(m_options.size()));
}

void SearchState::place(int part, int placement) {
    const FlatPart& p = m_parts[part];
    const FlatPlacement& q = m_placements[placement];
    const int item = p.item;
    if (m_itemOption[item] < 0) {
        m_itemOption[item] = p.option;
        m_itemCost[item] = m_options[p.option].cost;
    }
    for (int k = 0; k < q.resourceCount; ++k) {
        m_occupant[m_resources[q.firstResource + k]] = part;
    }
    m_partPlacement[part] = placement;
    ++m_itemPlaced[item];
    m_itemCost[item] += q.cost;
    m_score += p.lessons;
    if (complete(item)) {
        const int lessons = m_problem.items[item].lessons;
        m_score += lessons;
        m_placed += lessons;
        m_cost += m_itemCost[item];
        m_open.erase(item);
    }
}

void SearchState::eject(int part) {
    const FlatPart& p = m_parts[part];
    const int placement = m_partPlacement[part];
    const FlatPlacement& q = m_placements[placement];
    const int item = p.item;
    if (complete(item)) {
        const int lessons = m_problem.items[item].lessons;
        m_score -= lessons;
        m_placed -= lessons;
        m_cost -= m_itemCost[item];
        m_open.insert(item);
    }
    for (int k = 0; k < q.resourceCount; ++k) {
        m_occupant[m_resources[q.firstResource + k]] = -1;
    }
    m_partPlacement[part] = -1;
    --m_itemPlaced[item];
    m_itemCost[item] -= q.cost;
    m_score -= p.lessons;
    if (m_itemPlaced[item] == 0) {
        m_itemOption[item] = -1;
        m_itemCost[item] = 0;
    }
}

void SearchState::loadStart(const Assignment& start) {
    if (start.items.size() != m_problem.items.size()) {
        throw std::invalid_argument("start assignment does not match the problem");
    }
    for (std::size_t i = 0; i < m_problem.items.size(); ++i) {
        if (m_itemPossible[i]) {
            m_open.insert(static_cast<int>(i));
        }
    }
    for (std::size_t i = 0; i < start.items.size(); ++i) {
        const ItemChoice& choice = start.items[i];
        if (!choice.placed()) {
            continue;
        }
        const auto& options = m_problem.items[i].options;
        if (choice.option >= static_cast<int>(options.size()) ||
            choice.placements.size() != options[choice.option].parts.size()) {
            throw std::invalid_argument("start assignment names an unknown option");
        }
        const int option = m_itemFirstOption[i] + choice.option;
        if (!m_options[option].usable) {
            throw std::invalid_argument("start assignment uses an option that cannot be placed");
        }
        for (std::size_t p = 0; p < choice.placements.size(); ++p) {
            const int part = m_options[option].firstPart + static_cast<int>(p);
            const int local = choice.placements[p];
            if (local < 0) {
                continue;
            }
            int global = -1;
            for (int u = 0; u < m_parts[part].usableCount; ++u) {
                const int candidate = m_usable[m_parts[part].firstUsable + u];
                if (m_placements[candidate].local == local) {
                    global = candidate;
                }
            }
            if (global < 0) {
                throw std::invalid_argument("start assignment uses a placement that takes a fixed resource");
            }
            const FlatPlacement& q = m_placements[global];
            for (int k = 0; k < q.resourceCount; ++k) {
                if (m_occupant[m_resources[q.firstResource + k]] >= 0) {
                    throw std::invalid_argument("start assignment places two lessons on one resource");
                }
            }
            place(part, global);
        }
    }
    // Partly placed items are pending: the timetable never holds a piece of an item.
    for (std::size_t i = 0; i < m_problem.items.size(); ++i) {
        if (m_itemOption[i] >= 0 && !complete(static_cast<int>(i))) {
            const FlatOption& option = m_options[m_itemOption[i]];
            for (int p = option.firstPart; p < option.firstPart + option.partCount; ++p) {
                if (m_partPlacement[p] >= 0) {
                    eject(p);
                }
            }
        }
    }
}

SearchState::Move SearchState::score(int part, int placement) {
    const FlatPart& p = m_parts[part];
    const FlatPlacement& q = m_placements[placement];
    const int item = p.item;
    m_conflicts.clear();
    int own = 0;
    for (int k = 0; k < q.resourceCount; ++k) {
        const int holder = m_occupant[m_resources[q.firstResource + k]];
        if (holder < 0 || std::find(m_conflicts.begin(), m_conflicts.end(), holder) != m_conflicts.end()) {
            continue;
        }
        m_conflicts.push_back(holder);
        own += m_parts[holder].item == item ? 1 : 0;
    }
    const int partCount = m_options[p.option].partCount;
    const bool completes = (m_itemOption[item] < 0 ? 0 : m_itemPlaced[item]) - own + 1 == partCount;
    int delta = p.lessons + (completes ? m_problem.items[item].lessons : 0);
    int costDelta = q.cost;
    for (std::size_t c = 0; c < m_conflicts.size(); ++c) {
        const int holder = m_conflicts[c];
        const int holderItem = m_parts[holder].item;
        delta -= m_parts[holder].lessons;
        costDelta -= m_placements[m_partPlacement[holder]].cost;
        bool firstOfItem = true;
        for (std::size_t e = 0; e < c; ++e) {
            firstOfItem = firstOfItem && m_parts[m_conflicts[e]].item != holderItem;
        }
        if (firstOfItem && holderItem != item && complete(holderItem)) {
            delta -= m_problem.items[holderItem].lessons;
        }
    }
    return Move{part, placement, delta, costDelta};
}

void SearchState::considerPart(int part, Move& best, Move& bestTabu, int& ties, int& tabuTies) {
    const FlatPart& p = m_parts[part];
    for (int u = 0; u < p.usableCount; ++u) {
        const int placement = m_usable[p.firstUsable + u];
        const Move move = score(part, placement);
        const bool tabu = m_tabuUntil[placement] > m_iteration && m_score + move.delta <= m_bestScore;
        Move& target = tabu ? bestTabu : best;
        int& count = tabu ? tabuTies : ties;
        const bool better = target.part < 0 || move.delta > target.delta ||
                            (move.delta == target.delta && move.costDelta < target.costDelta);
        const bool equal = !better && move.delta == target.delta && move.costDelta == target.costDelta;
        if (better) {
            target = move;
            count = 1;
        } else if (equal && m_random.below(++count) == 0) {
            target = move;
        }
    }
}

void SearchState::considerItem(int item, Move& best, Move& bestTabu, int& ties, int& tabuTies) {
    if (m_itemOption[item] >= 0) {
        const FlatOption& option = m_options[m_itemOption[item]];
        for (int part = option.firstPart; part < option.firstPart + option.partCount; ++part) {
            if (m_partPlacement[part] < 0) {
                considerPart(part, best, bestTabu, ties, tabuTies);
            }
        }
        return;
    }
    for (int o = m_itemFirstOption[item]; o < m_itemFirstOption[item + 1]; ++o) {
        if (!m_options[o].usable) {
            continue;
        }
        for (int part = m_options[o].firstPart; part < m_options[o].firstPart + m_options[o].partCount; ++part) {
            considerPart(part, best, bestTabu, ties, tabuTies);
        }
    }
}

void SearchState::apply(const Move& move) {
    score(move.part, move.placement);
    const std::vector<int> ejected = m_conflicts;
    const int tenure = m_random.below(10) + (m_open.size() * 6) / 10 + 1;
    for (int part : ejected) {
        m_tabuUntil[m_partPlacement[part]] = m_iteration + static_cast<std::uint64_t>(tenure);
        eject(part);
    }
    place(move.part, move.placement);
}

void SearchState::keepIfBest() {
    m_bestScore = std::max(m_bestScore, m_score);
    if (m_placed < m_bestPlaced || (m_placed == m_bestPlaced && m_cost >= m_bestCost)) {
        return;
    }
    m_bestPlaced = m_placed;
    m_bestCost = m_cost;
    m_bestIteration = m_iteration;
    m_bestItemOption = m_itemOption;
    m_bestPartPlacement = m_partPlacement;
    report(false);
}

Assignment SearchState::bestAssignment() const {
    Assignment assignment;
    assignment.items.resize(m_problem.items.size());
    for (std::size_t i = 0; i < m_problem.items.size(); ++i) {
        const int option = m_bestItemOption[i];
        if (option < 0) {
            continue;
        }
        const FlatOption& flat = m_options[option];
        ItemChoice choice{option - m_itemFirstOption[i], {}};
        for (int part = flat.firstPart; part < flat.firstPart + flat.partCount; ++part) {
            const int placement = m_bestPartPlacement[part];
            if (placement < 0) {
                choice = ItemChoice{};
                break;
            }
            choice.placements.push_back(m_placements[placement].local);
        }
        assignment.items[i] = choice;
    }
    return assignment;
}

bool SearchState::shouldStop(StopReason& reason) {
    if (m_bestPlaced == m_total) {
        reason = StopReason::AllPlaced;
        return true;
    }
    if (m_bestPlaced == m_upperBound) {
        reason = StopReason::NothingFits;
        return true;
    }
    if (m_iteration >= m_settings.maxIterations || m_iteration - m_bestIteration >= m_stall) {
        reason = StopReason::IterationLimit;
        return true;
    }
    if (m_settings.stop != nullptr && m_settings.stop->load(std::memory_order_relaxed)) {
        reason = StopReason::Stopped;
        return true;
    }
    if ((m_iteration & 255) == 0) {
        const auto now = std::chrono::steady_clock::now();
        if (std::chrono::duration<double>(now - m_started).count() >= m_settings.seconds) {
            reason = StopReason::TimeLimit;
            return true;
        }
        if (now - m_lastReport >= std::chrono::milliseconds(250)) {
            report(true);
        }
    }
    return false;
}

void SearchState::report(bool force) {
    if (!m_settings.progress) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - m_lastReport < std::chrono::milliseconds(100)) {
        return;
    }
    m_lastReport = now;
    m_settings.progress(Progress{"Reorganizando aulas", m_bestPlaced, m_total});
}

Result SearchState::run(const Assignment& start) {
    m_started = std::chrono::steady_clock::now();
    m_lastReport = m_started - std::chrono::seconds(1);
    loadStart(start);
    m_bestScore = m_score;
    keepIfBest();
    report(true);

    Result result;
    constexpr int sampledItems = 24;
    while (!shouldStop(result.stopReason)) {
        ++m_iteration;
        Move best;
        Move bestTabu;
        int ties = 0;
        int tabuTies = 0;
        const int open = m_open.size();
        if (open <= sampledItems) {
            for (int k = 0; k < open; ++k) {
                considerItem(m_open[k], best, bestTabu, ties, tabuTies);
            }
        } else {
            for (int k = 0; k < sampledItems; ++k) {
                considerItem(m_open[m_random.below(open)], best, bestTabu, ties, tabuTies);
            }
        }
        const Move& chosen = best.part >= 0 ? best : bestTabu;
        if (chosen.part >= 0) {
            apply(chosen);
            keepIfBest();
        }
    }
    report(true);

    result.assignment = bestAssignment();
    result.placedLessons = m_bestPlaced;
    result.totalLessons = m_total;
    result.upperBound = m_upperBound;
    result.cost = m_bestCost;
    result.iterations = m_iteration;
    result.reasons.resize(m_problem.items.size());
    for (std::size_t i = 0; i < m_problem.items.size(); ++i) {
        if (!result.assignment.items[i].placed()) {
            result.reasons[i] = pendingReason(m_problem, result.assignment, static_cast<int>(i));
        }
    }
    return result;
}

} // namespace

Solver::Solver(const Problem& problem)
    : m_problem(problem) {}

Result Solver::run(const Assignment& start, const Settings& settings) const {
    SearchState state(m_problem, settings);
    return state.run(start);
}

} // namespace generation::search
