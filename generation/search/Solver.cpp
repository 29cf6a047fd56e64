#include "generation/search/Solver.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>

#include "generation/search/Capacity.hpp"
#include "generation/search/FixAndOptimize.hpp"
#include "generation/search/FlatProblem.hpp"
#include "generation/search/PendingReason.hpp"
#include "generation/search/PlacementRepair.hpp"
#include "generation/search/QualitySearch.hpp"
#include "generation/search/RequiredDays.hpp"

namespace generation::search {

namespace {

// SplitMix64: fully specified, so runs repeat on every platform and library (std distributions do not).
constexpr long lessonWeight = 100;
constexpr long weightCeiling = 1000;

// Work without a better timetable before the placement search gives up (Settings::stallIterations).
std::uint64_t placementStall(const Settings& settings, std::uint64_t parts) {
    return settings.stallIterations > 0 ? settings.stallIterations : 100'000 + 1'200 * parts;
}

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

// The placement search's timetable: the choice of every item and which item holds each resource. Items are in or
// out as a whole; the open items are those that may be placed and are not.
class MovingTimetable {
public:
    explicit MovingTimetable(const FlatProblem& flat);

    // Places the start's whole items (a fragment of an item counts as pending); refuses a start that names unknown
    // options or placements, uses a fixed resource or places two lessons on one resource.
    void load(const Assignment& start);
    void place(int item, int option, const std::vector<int>& placements);
    void eject(int item);

    const FlatProblem& flat;
    std::vector<int> occupant;   // resource -> item, -1 free
    std::vector<int> itemOption; // global option, -1 pending
    std::vector<std::vector<int>> itemPlacements;
    std::vector<int> itemCost; // preference cost of the item's choice
    OpenItems open;
    int placed = 0;
    int cost = 0;
    // Lessons placed per teacher (the items sharing teacher times), once groupOf is set.
    std::vector<int> groupOf;
    std::vector<int> groupPlaced;
    // The requirements on the teachers' days, kept with the lessons placed, once set.
    RequiredDays* days = nullptr;
};

// The placement search's large move, the search half of it: the items of one cluster (a class, or the items around
// a teacher) taken out and packed again by a bounded depth-first search for the most weight, the items of other
// clusters whose resources it takes counted as lost. Tabu placements are not used. The caller applies the packing.
class Repacker {
public:
    // With days, no packing breaks a requirement on a teacher's day.
    Repacker(const FlatProblem& flat, RequiredDays* days);

    // True when it found a packing that keeps more weight than the cluster has now.
    bool find(const std::vector<int>& members, const MovingTimetable& now, const std::vector<long>& weight,
              const std::vector<std::uint64_t>& tabuUntil, std::uint64_t iteration, int offset);
    long nodesUsed() const { return m_nodeLimit - std::max(m_nodes, 0L); }
    // The packing found: the cluster's possible items, each with its option (-1 pending) and placements.
    const std::vector<int>& items() const { return m_items; }
    const std::vector<int>& options() const { return m_bestOption; }
    const std::vector<std::vector<int>>& placements() const { return m_bestPlacements; }

private:
    // Where every item is placed in one block (GEMINADA, NÃO GEMINADA) a class has few packings and a deep search
    // pays; split items (DISTRIBUÍDA) have too many for it.
    const long m_nodeLimit;
    const bool m_quietFirst; // placements that eject nothing are tried before the others

    void packItem(int k, long value);
    void packParts(int k, int option, int part, long value);
    // The placement takes a resource held by an item of another cluster.
    bool ejectsOthers(const FlatProblem::Placement& q) const;

    const FlatProblem& m_flat;
    RequiredDays* m_days;
    const MovingTimetable* m_now = nullptr;
    const std::vector<long>* m_weight = nullptr;
    const std::vector<std::uint64_t>* m_tabuUntil = nullptr;
    std::uint64_t m_iteration = 0;
    std::vector<int> m_items;
    std::vector<long> m_remaining;
    std::vector<int> m_option;
    std::vector<std::vector<int>> m_placements;
    std::vector<int> m_bestOption;
    std::vector<std::vector<int>> m_bestPlacements;
    std::vector<char> m_used;      // per resource
    std::vector<int> m_ejectCount; // per item outside the cluster
    std::vector<char> m_inCluster; // per item
    long m_best = 0;
    long m_nodes = 0;
    int m_offset = 0;
};

// The loop of the placement search: a tabu search in which a move inserts one pending item with a full choice of
// option and placements and ejects every placed item it collides with; those then look for a place of their own in
// later moves. Items that stay pending weigh more and more; now and then a cluster is repacked, and after a long
// stall the search goes back to its best timetable and rebuilds a few classes.
class PlacementSearch {
public:
    // With teacherBound, a pending item whose teacher already has as many lessons as the teacher's own times can
    // hold does not gain weight: it can come in only in place of a colleague's item, and pushing only churns.
    // The fixed lessons count in the requirements on their teachers' days.
    // A stall above 0 replaces the one of the settings while lessons are missing (the cost's stays).
    PlacementSearch(const FlatProblem& flat, const Settings& settings, bool teacherBound,
                    const std::vector<FixedLesson>& fixed, std::uint64_t stall = 0);

    Result run(const Assignment& start);

private:
    using FlatOption = FlatProblem::Option;
    using FlatPart = FlatProblem::Part;
    using FlatPlacement = FlatProblem::Placement;
    using Clusters = FlatProblem::Clusters;
    struct Move {
        int item = -1;
        int option = -1;
        int delta = 0;     // lessons gained
        long gain = 0;     // weight gained: what the search steers by
        int costDelta = 0; // preference cost added
        bool tabu = false;
        std::vector<int> placements;
        // Items of the teacher taken out besides the placements' holders, so that the teacher's day keeps its
        // requirements.
        std::vector<int> outOfDay;
    };

    // Builds the cheapest insertion of the item through this option, block after block; false when a block finds
    // no placement clear of the item's other blocks.
    bool build(int item, int option, Move& move);
    void consider(int item, Move& best, Move& bestTabu, int& ties, int& tabuTies);
    // The lightest placed item of the teacher (not yet taken out by the move being built) whose going makes room for
    // the placement on the teacher's days, or -1.
    int roomOnDays(int teacher, int placement, std::uint64_t stamp);
    void apply(const Move& move);
    void ageWeights();
    // The most lessons the teacher's items fit into the teacher's own times, whatever the classes do; their total
    // when some item comes in several blocks or the count takes too long.
    int teacherMost(const std::vector<int>& items) const;
    void kick();
    // Repacks the open item's cluster, ejecting the items of other clusters whose resources the packing takes;
    // applied only when it gains weight.
    bool repack(int item, const Clusters& clusters);
    void keepIfBest();
    // Goes back to the best timetable and takes out the classes around one of its pending items, so that the
    // search rebuilds them from a fresh start instead of circling where it stalled.
    void restartFromBest();
    Assignment bestAssignment() const;
    bool shouldStop(StopReason& reason);
    void report(bool force);
    // Takes out of the timetable the items that break a requirement on their teacher's day, the shortest first.
    void keepRequirements();

    const Problem& m_problem;
    const FlatProblem& m_flat;
    const Settings& m_settings;
    Random m_random;

    const std::vector<FlatOption>& m_options;
    const std::vector<int>& m_itemFirstOption;
    const std::vector<FlatPart>& m_parts;
    const std::vector<FlatPlacement>& m_placements;
    const std::vector<int>& m_resources;
    const std::vector<int>& m_usable;
    const std::vector<char>& m_itemPossible;
    const int m_upperBound;
    const int m_total;

    RequiredDays m_days;
    MovingTimetable m_now;
    Repacker m_repacker;
    std::vector<std::uint64_t> m_tabuUntil; // per placement
    // Lessons scaled, plus a little for every iteration spent pending: items that keep failing push harder.
    std::vector<long> m_weight;

    int m_bestPlaced = -1;
    int m_bestCost = 0;
    std::vector<int> m_bestItemOption;
    std::vector<std::vector<int>> m_bestItemPlacements;
    std::uint64_t m_bestIteration = 0;
    // Work done, what the stall budget counts: an insertion is 1, a repack more for the nodes it visited.
    std::uint64_t m_work = 0;
    std::uint64_t m_bestWork = 0;
    std::uint64_t m_restartWork = 0;

    std::uint64_t m_iteration = 0;
    std::uint64_t m_stall = 0;
    std::uint64_t m_costStall = 0; // the same once every lesson that can be placed is in
    std::chrono::steady_clock::time_point m_started;
    ProgressThrottle m_report;

    // scratch of build(): marks of the resources and ejected items of the move being built
    std::uint64_t m_stamp = 0;
    std::vector<std::uint64_t> m_resourceStamp;
    std::vector<std::uint64_t> m_itemStamp;
    std::uint64_t m_seen = 0;
    std::vector<std::uint64_t> m_itemSeen;
    Move m_trial;

    // Items linked by sharing a class cell in some placement (the items of one class), or a teacher time.
    Clusters m_classClusters;
    Clusters m_teacherClusters;
    std::vector<int> m_teacherMost;               // per teacher cluster, with teacherBound
    std::vector<std::vector<int>> m_teacherItems; // per teacher: its possible items, with the rules on its days
};

PlacementSearch::PlacementSearch(const FlatProblem& flat, const Settings& settings, bool teacherBound,
                                 const std::vector<FixedLesson>& fixed, std::uint64_t stall)
    : m_problem(flat.problem)
    , m_flat(flat)
    , m_settings(settings)
    , m_random(settings.seed)
    , m_options(flat.options)
    , m_itemFirstOption(flat.itemFirstOption)
    , m_parts(flat.parts)
    , m_placements(flat.placements)
    , m_resources(flat.resources)
    , m_usable(flat.usable)
    , m_itemPossible(flat.itemPossible)
    , m_upperBound(settings.placementBound >= 0 ? std::min(flat.upperBound, settings.placementBound) : flat.upperBound)
    , m_total(flat.total)
    , m_days(flat, fixed)
    , m_now(flat)
    , m_repacker(flat, m_days.active() ? &m_days : nullptr)
    , m_report(settings) {
    if (m_days.active())
        m_now.days = &m_days;
    const Problem& problem = flat.problem;
    m_tabuUntil.assign(m_placements.size(), 0);
    for (const Item& item : problem.items) {
        m_weight.push_back(static_cast<long>(item.lessons) * lessonWeight);
    }
    m_resourceStamp.assign(problem.resources.size(), 0);
    m_itemStamp.assign(problem.items.size(), 0);
    m_itemSeen.assign(problem.items.size(), 0);
    // Big schools need long stretches between improvements (restarts rebuild whole classes); small ones do not.
    const std::uint64_t parts = m_parts.size();
    m_stall = stall > 0 ? stall : placementStall(settings, parts);
    m_costStall = settings.stallIterations > 0 ? settings.stallIterations / 10 : 50'000 + 50 * parts;
    m_classClusters = flat.findClusters(ResourceKind::ClassCell);
    m_teacherClusters = flat.findClusters(ResourceKind::TeacherTime);
    if (m_days.active()) {
        m_teacherItems.resize(problem.teachers.size());
        for (std::size_t i = 0; i < problem.items.size(); ++i) {
            const int teacher = problem.items[i].teacher;
            if (teacher >= 0 && flat.itemPossible[i]) {
                m_teacherItems[teacher].push_back(static_cast<int>(i));
            }
        }
    }
    if (teacherBound) {
        for (const std::vector<int>& items : m_teacherClusters.items) {
            m_teacherMost.push_back(teacherMost(items));
        }
        m_now.groupOf = m_teacherClusters.ofItem;
        m_now.groupPlaced.assign(m_teacherClusters.items.size(), 0);
    }
}

int PlacementSearch::teacherMost(const std::vector<int>& members) const {
    std::vector<int> items;
    int total = 0;
    for (int item : members) {
        if (!m_itemPossible[item]) {
            continue;
        }
        for (int option = m_itemFirstOption[item]; option < m_itemFirstOption[item + 1]; ++option) {
            if (m_options[option].usable && m_options[option].partCount != 1) {
                return std::numeric_limits<int>::max();
            }
        }
        items.push_back(item);
        total += m_problem.items[item].lessons;
    }
    std::sort(items.begin(), items.end(), [this](int a, int b) {
        const int la = m_problem.items[a].lessons;
        const int lb = m_problem.items[b].lessons;
        return la != lb ? la > lb : a < b;
    });
    std::vector<int> remaining(items.size() + 1, 0);
    for (int k = static_cast<int>(items.size()) - 1; k >= 0; --k) {
        remaining[k] = remaining[k + 1] + m_problem.items[items[k]].lessons;
    }
    std::vector<char> used(m_problem.resources.size(), 0);
    long nodes = 200'000;
    int best = -1;
    const auto pack = [&](const auto& self, std::size_t k, int value) -> void {
        if (--nodes < 0 || value + remaining[k] <= best || best == total) {
            return;
        }
        if (k == items.size()) {
            best = value;
            return;
        }
        const int item = items[k];
        for (int option = m_itemFirstOption[item]; option < m_itemFirstOption[item + 1]; ++option) {
            if (!m_options[option].usable) {
                continue;
            }
            const FlatPart& part = m_parts[m_options[option].firstPart];
            for (int u = 0; u < part.usableCount; ++u) {
                const FlatPlacement& q = m_placements[m_usable[part.firstUsable + u]];
                bool clash = false;
                for (int j = 0; j < q.resourceCount && !clash; ++j) {
                    const int r = m_resources[q.firstResource + j];
                    clash = m_problem.resources[r] == ResourceKind::TeacherTime && used[r] != 0;
                }
                if (clash) {
                    continue;
                }
                for (int j = 0; j < q.resourceCount; ++j) {
                    const int r = m_resources[q.firstResource + j];
                    if (m_problem.resources[r] == ResourceKind::TeacherTime) {
                        used[r] = 1;
                    }
                }
                self(self, k + 1, value + m_problem.items[item].lessons);
                for (int j = 0; j < q.resourceCount; ++j) {
                    const int r = m_resources[q.firstResource + j];
                    if (m_problem.resources[r] == ResourceKind::TeacherTime) {
                        used[r] = 0;
                    }
                }
            }
        }
        self(self, k + 1, value);
    };
    pack(pack, 0, 0);
    return nodes < 0 ? total : best;
}

MovingTimetable::MovingTimetable(const FlatProblem& flatProblem)
    : flat(flatProblem)
    , occupant(flatProblem.problem.resources.size(), -1)
    , itemOption(flatProblem.problem.items.size(), -1)
    , itemPlacements(flatProblem.problem.items.size())
    , itemCost(flatProblem.problem.items.size(), 0)
    , open(flatProblem.problem.items.size()) {}

void MovingTimetable::place(int item, int option, const std::vector<int>& placements) {
    itemOption[item] = option;
    itemPlacements[item] = placements;
    int itemCostNow = flat.options[option].cost;
    for (int placement : placements) {
        const FlatProblem::Placement& q = flat.placements[placement];
        for (int k = 0; k < q.resourceCount; ++k) {
            occupant[flat.resources[q.firstResource + k]] = item;
        }
        itemCostNow += q.cost;
        if (days != nullptr)
            days->add(flat.problem.items[item].teacher, placement, 1);
    }
    itemCost[item] = itemCostNow;
    placed += flat.problem.items[item].lessons;
    if (!groupOf.empty()) {
        groupPlaced[groupOf[item]] += flat.problem.items[item].lessons;
    }
    cost += itemCostNow;
    open.erase(item);
}

void MovingTimetable::eject(int item) {
    for (int placement : itemPlacements[item]) {
        const FlatProblem::Placement& q = flat.placements[placement];
        for (int k = 0; k < q.resourceCount; ++k) {
            occupant[flat.resources[q.firstResource + k]] = -1;
        }
        if (days != nullptr)
            days->add(flat.problem.items[item].teacher, placement, -1);
    }
    placed -= flat.problem.items[item].lessons;
    if (!groupOf.empty()) {
        groupPlaced[groupOf[item]] -= flat.problem.items[item].lessons;
    }
    cost -= itemCost[item];
    itemOption[item] = -1;
    itemPlacements[item].clear();
    itemCost[item] = 0;
    open.insert(item);
}

void MovingTimetable::load(const Assignment& start) {
    const Problem& problem = flat.problem;
    if (start.items.size() != problem.items.size()) {
        throw std::invalid_argument("start assignment does not match the problem");
    }
    for (std::size_t i = 0; i < problem.items.size(); ++i) {
        if (flat.itemPossible[i]) {
            open.insert(static_cast<int>(i));
        }
    }
    std::vector<char> taken(problem.resources.size(), 0); // by the item being loaded
    for (std::size_t i = 0; i < start.items.size(); ++i) {
        const ItemChoice& choice = start.items[i];
        if (!choice.placed()) {
            continue;
        }
        const auto& options = problem.items[i].options;
        if (choice.option >= static_cast<int>(options.size()) ||
            choice.placements.size() != options[choice.option].parts.size()) {
            throw std::invalid_argument("start assignment names an unknown option");
        }
        if (std::any_of(choice.placements.begin(), choice.placements.end(), [](int p) { return p < 0; })) {
            continue; // a fragment of an item is no placement at all
        }
        const int option = flat.itemFirstOption[i] + choice.option;
        if (!flat.options[option].usable) {
            throw std::invalid_argument("start assignment uses an option that cannot be placed");
        }
        std::vector<int> placements;
        for (std::size_t p = 0; p < choice.placements.size(); ++p) {
            const FlatProblem::Part& part = flat.parts[flat.options[option].firstPart + static_cast<int>(p)];
            int global = -1;
            for (int u = 0; u < part.usableCount; ++u) {
                const int candidate = flat.usable[part.firstUsable + u];
                if (flat.placements[candidate].local == choice.placements[p]) {
                    global = candidate;
                }
            }
            if (global < 0) {
                throw std::invalid_argument("start assignment uses an unknown placement or a fixed resource");
            }
            const FlatProblem::Placement& q = flat.placements[global];
            for (int k = 0; k < q.resourceCount; ++k) {
                const int r = flat.resources[q.firstResource + k];
                if (occupant[r] >= 0 || taken[r]) {
                    throw std::invalid_argument("start assignment places two lessons on one resource");
                }
                taken[r] = 1;
            }
            placements.push_back(global);
        }
        for (int placement : placements) {
            const FlatProblem::Placement& q = flat.placements[placement];
            for (int k = 0; k < q.resourceCount; ++k) {
                taken[flat.resources[q.firstResource + k]] = 0;
            }
        }
        place(static_cast<int>(i), option, placements);
    }
}

bool PlacementSearch::build(int item, int option, Move& move) {
    const FlatOption& flat = m_options[option];
    const std::uint64_t stamp = ++m_stamp;
    move.item = item;
    move.option = option;
    move.delta = m_problem.items[item].lessons;
    move.gain = m_weight[item];
    move.costDelta = flat.cost;
    move.tabu = false;
    move.placements.clear();
    move.outOfDay.clear();
    const int teacher = m_problem.items[item].teacher;
    const bool days = m_days.active();
    // The parts taken so far count in the teacher's days while the next are chosen, and the items taken out for
    // room do not.
    const auto untake = [&] {
        if (!days)
            return;
        for (int placement : move.placements)
            m_days.add(teacher, placement, -1);
        for (int other : move.outOfDay)
            for (int placement : m_now.itemPlacements[other])
                m_days.add(teacher, placement, 1);
    };
    for (int part = flat.firstPart; part < flat.firstPart + flat.partCount; ++part) {
        const FlatPart& p = m_parts[part];
        int chosen = -1;
        int chosenRoom = -1;
        long chosenLoss = 0;
        bool chosenTabu = false;
        int ties = 0;
        for (int u = 0; u < p.usableCount; ++u) {
            const int placement = m_usable[p.firstUsable + u];
            const FlatPlacement& q = m_placements[placement];
            long loss = 0;
            bool clash = false;
            const std::uint64_t seen = ++m_seen;
            for (int k = 0; k < q.resourceCount && !clash; ++k) {
                const int r = m_resources[q.firstResource + k];
                clash = m_resourceStamp[r] == stamp;
                const int holder = m_now.occupant[r];
                if (holder >= 0 && m_itemStamp[holder] != stamp && m_itemSeen[holder] != seen) {
                    m_itemSeen[holder] = seen;
                    loss += m_weight[holder];
                }
            }
            if (clash) {
                continue;
            }
            const bool tabu = m_tabuUntil[placement] > m_iteration;
            // What the teacher's days add can only add to the loss: a placement already worse is left before they
            // are asked.
            if (days && chosen >= 0 && ((tabu && !chosenTabu) || (tabu == chosenTabu && loss > chosenLoss))) {
                continue;
            }
            int room = -1;
            if (days && m_days.worsens(teacher, placement)) {
                room = roomOnDays(teacher, placement, stamp);
                if (room < 0) {
                    continue;
                }
                if (m_itemSeen[room] != seen) {
                    loss += m_weight[room];
                }
            }
            const bool better = chosen < 0 || (!tabu && chosenTabu) ||
                                (tabu == chosenTabu &&
                                 (loss < chosenLoss || (loss == chosenLoss && q.cost < m_placements[chosen].cost)));
            const bool equal =
                !better && tabu == chosenTabu && loss == chosenLoss && q.cost == m_placements[chosen].cost;
            if (better) {
                chosen = placement;
                chosenRoom = room;
                chosenLoss = loss;
                chosenTabu = tabu;
                ties = 1;
            } else if (equal && m_random.below(++ties) == 0) {
                chosen = placement;
                chosenRoom = room;
            }
        }
        if (chosen < 0) {
            untake();
            return false;
        }
        // Take the placement: its resources are the move's, its holders ejected.
        const FlatPlacement& q = m_placements[chosen];
        for (int k = 0; k < q.resourceCount; ++k) {
            const int r = m_resources[q.firstResource + k];
            m_resourceStamp[r] = stamp;
            const int holder = m_now.occupant[r];
            if (holder >= 0 && m_itemStamp[holder] != stamp) {
                m_itemStamp[holder] = stamp;
                move.delta -= m_problem.items[holder].lessons;
                move.gain -= m_weight[holder];
                move.costDelta -= m_now.itemCost[holder];
            }
        }
        if (chosenRoom >= 0 && m_itemStamp[chosenRoom] != stamp) {
            m_itemStamp[chosenRoom] = stamp;
            move.delta -= m_problem.items[chosenRoom].lessons;
            move.gain -= m_weight[chosenRoom];
            move.costDelta -= m_now.itemCost[chosenRoom];
        }
        if (chosenRoom >= 0) {
            move.outOfDay.push_back(chosenRoom);
            for (int placement : m_now.itemPlacements[chosenRoom])
                m_days.add(teacher, placement, -1);
        }
        move.costDelta += q.cost;
        move.tabu = move.tabu || chosenTabu;
        move.placements.push_back(chosen);
        if (days)
            m_days.add(teacher, chosen, 1);
    }
    untake();
    return true;
}

int PlacementSearch::roomOnDays(int teacher, int wanted, std::uint64_t stamp) {
    const FlatPlacement& q = m_placements[wanted];
    unsigned near = 0;
    for (int k = 0; k < q.timeCount; ++k) {
        const int day = m_flat.times[q.firstTime + k].day;
        near |= (7u << day) >> 1;
    }
    int best = -1;
    for (int other : m_teacherItems[teacher]) {
        if (m_now.itemOption[other] < 0 || m_itemStamp[other] == stamp ||
            (best >= 0 && m_weight[other] >= m_weight[best])) {
            continue;
        }
        bool touches = false;
        for (int placement : m_now.itemPlacements[other]) {
            const FlatPlacement& o = m_placements[placement];
            for (int k = 0; k < o.timeCount; ++k) {
                touches = touches || (near & (1u << m_flat.times[o.firstTime + k].day)) != 0;
            }
        }
        if (!touches) {
            continue;
        }
        if (!m_days.worsensWithout(teacher, wanted, m_now.itemPlacements[other])) {
            best = other;
        }
    }
    return best;
}

void PlacementSearch::consider(int item, Move& best, Move& bestTabu, int& ties, int& tabuTies) {
    for (int option = m_itemFirstOption[item]; option < m_itemFirstOption[item + 1]; ++option) {
        if (!m_options[option].usable || !build(item, option, m_trial)) {
            continue;
        }
        const bool tabu = m_trial.tabu && m_now.placed + m_trial.delta <= m_bestPlaced;
        Move& target = tabu ? bestTabu : best;
        int& count = tabu ? tabuTies : ties;
        const bool better = target.item < 0 || m_trial.gain > target.gain ||
                            (m_trial.gain == target.gain && m_trial.costDelta < target.costDelta);
        const bool equal = !better && m_trial.gain == target.gain && m_trial.costDelta == target.costDelta;
        if (better) {
            std::swap(target, m_trial);
            count = 1;
        } else if (equal && m_random.below(++count) == 0) {
            std::swap(target, m_trial);
        }
    }
}

void PlacementSearch::apply(const Move& move) {
    const int tenure = m_random.below(10) + (m_now.open.size() * 6) / 10 + 1;
    std::vector<int> ejected;
    for (int placement : move.placements) {
        const FlatPlacement& q = m_placements[placement];
        for (int k = 0; k < q.resourceCount; ++k) {
            const int holder = m_now.occupant[m_resources[q.firstResource + k]];
            if (holder >= 0 && std::find(ejected.begin(), ejected.end(), holder) == ejected.end()) {
                ejected.push_back(holder);
            }
        }
    }
    for (int other : move.outOfDay) {
        if (std::find(ejected.begin(), ejected.end(), other) == ejected.end()) {
            ejected.push_back(other);
        }
    }
    for (int item : ejected) {
        for (int placement : m_now.itemPlacements[item]) {
            m_tabuUntil[placement] = m_iteration + static_cast<std::uint64_t>(tenure);
        }
        m_now.eject(item);
    }
    m_now.place(move.item, move.option, move.placements);
}

void PlacementSearch::ageWeights() {
    bool halve = false;
    for (int k = 0; k < m_now.open.size(); ++k) {
        const int item = m_now.open[k];
        if (m_teacherMost.empty() || m_now.groupPlaced[m_now.groupOf[item]] + m_problem.items[item].lessons <=
                                         m_teacherMost[m_now.groupOf[item]]) {
            halve = ++m_weight[item] > weightCeiling || halve;
        }
    }
    if (halve) {
        for (std::size_t i = 0; i < m_weight.size(); ++i) {
            const long base = static_cast<long>(m_problem.items[i].lessons) * lessonWeight;
            m_weight[i] = base + (m_weight[i] - base) / 2;
        }
    }
}

// Takes out a placed item that costs something, so that the search may bring it back in a better shape.
void PlacementSearch::kick() {
    std::vector<int> costly;
    for (std::size_t i = 0; i < m_now.itemCost.size(); ++i) {
        if (m_now.itemOption[i] >= 0 && m_now.itemCost[i] > 0) {
            costly.push_back(static_cast<int>(i));
        }
    }
    if (costly.empty()) {
        return;
    }
    const int item = costly[m_random.below(static_cast<int>(costly.size()))];
    for (int placement : m_now.itemPlacements[item]) {
        m_tabuUntil[placement] = m_iteration + 10;
    }
    m_now.eject(item);
}

Repacker::Repacker(const FlatProblem& flat, RequiredDays* days)
    : m_nodeLimit(flat.problem.mode == ShapeMode::Distribuida ? 1'000 : 20'000)
    , m_quietFirst(flat.problem.mode != ShapeMode::Distribuida)
    , m_flat(flat)
    , m_days(days)
    , m_used(flat.problem.resources.size(), 0)
    , m_ejectCount(flat.problem.items.size(), 0)
    , m_inCluster(flat.problem.items.size(), 0) {}

bool Repacker::find(const std::vector<int>& members, const MovingTimetable& now, const std::vector<long>& weight,
                    const std::vector<std::uint64_t>& tabuUntil, std::uint64_t iteration, int offset) {
    m_now = &now;
    m_weight = &weight;
    m_tabuUntil = &tabuUntil;
    m_iteration = iteration;
    m_items.clear();
    long current = 0;
    for (int member : members) {
        if (m_flat.itemPossible[member]) {
            m_items.push_back(member);
            m_inCluster[member] = 1;
            if (now.itemOption[member] >= 0) {
                current += weight[member];
            }
        }
    }
    // Big and tightly bound items first: they decide the packing.
    std::sort(m_items.begin(), m_items.end(), [this](int a, int b) {
        const int la = m_flat.problem.items[a].lessons;
        const int lb = m_flat.problem.items[b].lessons;
        return la != lb ? la > lb : a < b;
    });
    const int count = static_cast<int>(m_items.size());
    m_remaining.assign(count + 1, 0);
    for (int k = count - 1; k >= 0; --k) {
        m_remaining[k] = m_remaining[k + 1] + weight[m_items[k]];
    }
    m_option.assign(count, -1);
    m_placements.assign(count, {});
    m_bestOption.clear();
    m_best = current;
    m_nodes = m_nodeLimit;
    m_offset = offset;
    // The cluster's lessons leave the teachers' days while it is packed again.
    const auto countCluster = [&](int sign) {
        if (m_days == nullptr)
            return;
        for (int member : m_items)
            for (int placement : now.itemPlacements[member])
                m_days->add(m_flat.problem.items[member].teacher, placement, sign);
    };
    countCluster(-1);
    packItem(0, 0);
    countCluster(1);
    for (int member : members) {
        m_inCluster[member] = 0;
    }
    return !m_bestOption.empty();
}

void Repacker::packItem(int k, long value) {
    if (--m_nodes < 0 || value + m_remaining[k] <= m_best) {
        return;
    }
    if (k == static_cast<int>(m_items.size())) {
        m_best = value;
        m_bestOption = m_option;
        m_bestPlacements = m_placements;
        return;
    }
    const int item = m_items[k];
    for (int option = m_flat.itemFirstOption[item]; option < m_flat.itemFirstOption[item + 1]; ++option) {
        if (m_flat.options[option].usable) {
            m_option[k] = option;
            m_placements[k].clear();
            packParts(k, option, 0, value);
        }
    }
    m_option[k] = -1;
    m_placements[k].clear();
    packItem(k + 1, value);
}

void Repacker::packParts(int k, int option, int part, long value) {
    const FlatProblem::Option& flat = m_flat.options[option];
    const int item = m_items[k];
    if (part == flat.partCount) {
        packItem(k + 1, value + (*m_weight)[item]);
        return;
    }
    const FlatProblem::Part& p = m_flat.parts[flat.firstPart + part];
    // With quiet placements first the packings that keep the other classes as they are come early, and the bound
    // then cuts the rest.
    const int steps = m_quietFirst ? 2 * p.usableCount : p.usableCount;
    for (int step = 0; step < steps && m_nodes >= 0; ++step) {
        const int placement = m_flat.usable[p.firstUsable + (step + m_offset) % p.usableCount];
        const FlatProblem::Placement& q = m_flat.placements[placement];
        bool clash = (*m_tabuUntil)[placement] > m_iteration;
        for (int j = 0; j < q.resourceCount && !clash; ++j) {
            clash = m_used[m_flat.resources[q.firstResource + j]] != 0;
        }
        if (clash || (m_quietFirst && ejectsOthers(q) != (step >= p.usableCount))) {
            continue;
        }
        const int teacher = m_flat.problem.items[item].teacher;
        if (m_days != nullptr && m_days->worsens(teacher, placement)) {
            continue;
        }
        if (m_days != nullptr) {
            m_days->add(teacher, placement, 1);
        }
        long loss = 0;
        for (int j = 0; j < q.resourceCount; ++j) {
            const int r = m_flat.resources[q.firstResource + j];
            m_used[r] = 1;
            const int holder = m_now->occupant[r];
            if (holder >= 0 && !m_inCluster[holder] && m_ejectCount[holder]++ == 0) {
                loss += (*m_weight)[holder];
            }
        }
        m_placements[k].push_back(placement);
        packParts(k, option, part + 1, value - loss);
        m_placements[k].pop_back();
        if (m_days != nullptr) {
            m_days->add(teacher, placement, -1);
        }
        for (int j = 0; j < q.resourceCount; ++j) {
            const int r = m_flat.resources[q.firstResource + j];
            m_used[r] = 0;
            const int holder = m_now->occupant[r];
            if (holder >= 0 && !m_inCluster[holder]) {
                --m_ejectCount[holder];
            }
        }
    }
}

bool Repacker::ejectsOthers(const FlatProblem::Placement& q) const {
    for (int j = 0; j < q.resourceCount; ++j) {
        const int holder = m_now->occupant[m_flat.resources[q.firstResource + j]];
        if (holder >= 0 && !m_inCluster[holder]) {
            return true;
        }
    }
    return false;
}

bool PlacementSearch::repack(int item, const Clusters& clusters) {
    constexpr long workPerNode = 128;
    const bool found = m_repacker.find(clusters.items[clusters.ofItem[item]], m_now, m_weight, m_tabuUntil, m_iteration,
                                       m_random.below(1 << 16));
    m_work += static_cast<std::uint64_t>(m_repacker.nodesUsed()) / workPerNode;
    if (!found) {
        return false;
    }
    const std::vector<int>& packed = m_repacker.items();
    const int tenure = m_random.below(10) + (m_now.open.size() * 6) / 10 + 1;
    std::vector<int> ejected;
    for (std::size_t k = 0; k < packed.size(); ++k) {
        for (int placement : m_repacker.placements()[k]) {
            const FlatPlacement& q = m_placements[placement];
            for (int j = 0; j < q.resourceCount; ++j) {
                const int holder = m_now.occupant[m_resources[q.firstResource + j]];
                if (holder >= 0 && clusters.ofItem[holder] != clusters.ofItem[item] &&
                    std::find(ejected.begin(), ejected.end(), holder) == ejected.end()) {
                    ejected.push_back(holder);
                }
            }
        }
    }
    for (int other : ejected) {
        for (int placement : m_now.itemPlacements[other]) {
            m_tabuUntil[placement] = m_iteration + static_cast<std::uint64_t>(tenure);
        }
        m_now.eject(other);
    }
    for (int member : packed) {
        if (m_now.itemOption[member] >= 0) {
            m_now.eject(member);
        }
    }
    for (std::size_t k = 0; k < packed.size(); ++k) {
        if (m_repacker.options()[k] >= 0) {
            m_now.place(packed[k], m_repacker.options()[k], m_repacker.placements()[k]);
        }
    }
    return true;
}

void PlacementSearch::restartFromBest() {
    m_restartWork = m_work;
    for (std::size_t i = 0; i < m_now.itemOption.size(); ++i) {
        if (m_now.itemOption[i] >= 0) {
            m_now.eject(static_cast<int>(i));
        }
    }
    std::vector<int> pending;
    for (std::size_t i = 0; i < m_now.itemOption.size(); ++i) {
        if (m_bestItemOption[i] >= 0) {
            m_now.place(static_cast<int>(i), m_bestItemOption[i], m_bestItemPlacements[i]);
        } else if (m_itemPossible[i]) {
            pending.push_back(static_cast<int>(i));
        }
    }
    if (pending.empty()) {
        return;
    }
    // The pending item's class, and the classes of the items its teacher teaches.
    const int item = pending[m_random.below(static_cast<int>(pending.size()))];
    std::vector<int> classes{m_classClusters.ofItem[item]};
    const std::vector<int>& colleagues = m_teacherClusters.items[m_teacherClusters.ofItem[item]];
    constexpr int ruinedClasses = 5;
    for (int tries = 0; tries < 8 && static_cast<int>(classes.size()) < ruinedClasses; ++tries) {
        const int cluster = m_classClusters.ofItem[colleagues[m_random.below(static_cast<int>(colleagues.size()))]];
        if (std::find(classes.begin(), classes.end(), cluster) == classes.end()) {
            classes.push_back(cluster);
        }
    }
    for (int cluster : classes) {
        for (int member : m_classClusters.items[cluster]) {
            if (m_now.itemOption[member] >= 0) {
                m_now.eject(member);
            }
        }
    }
}

void PlacementSearch::keepIfBest() {
    if (m_now.placed < m_bestPlaced || (m_now.placed == m_bestPlaced && m_now.cost >= m_bestCost)) {
        return;
    }
    m_bestPlaced = m_now.placed;
    m_bestCost = m_now.cost;
    m_bestIteration = m_iteration;
    m_bestWork = m_work;
    m_bestItemOption = m_now.itemOption;
    m_bestItemPlacements = m_now.itemPlacements;
    report(false);
}

void PlacementSearch::keepRequirements() {
    if (!m_days.active()) {
        return;
    }
    constexpr int kDays = 7;
    for (std::size_t teacher = 0; teacher < m_problem.teachers.size(); ++teacher) {
        for (int day = 0; day < kDays; ++day) {
            while (m_days.broken(static_cast<int>(teacher), day) > 0) {
                int victim = -1;
                int victimNear = 0;
                for (std::size_t i = 0; i < m_now.itemOption.size(); ++i) {
                    if (m_now.itemOption[i] < 0 || m_problem.items[i].teacher != static_cast<int>(teacher)) {
                        continue;
                    }
                    // On the day itself before the days beside it (the rest), then the shortest.
                    int near = 0;
                    for (int placement : m_now.itemPlacements[i]) {
                        const FlatPlacement& q = m_placements[placement];
                        for (int k = 0; k < q.timeCount; ++k) {
                            const int at = m_flat.times[q.firstTime + k].day;
                            near = std::max(near, at == day ? 2 : (at == day + 1 || at + 1 == day ? 1 : 0));
                        }
                    }
                    const auto rank = [&](int other, int otherNear) {
                        return std::pair{-otherNear, m_problem.items[other].lessons};
                    };
                    if (near > 0 && (victim < 0 || rank(static_cast<int>(i), near) < rank(victim, victimNear))) {
                        victim = static_cast<int>(i);
                        victimNear = near;
                    }
                }
                if (victim < 0) {
                    break; // the fixed lessons alone break it
                }
                m_now.eject(victim);
            }
        }
    }
}

Assignment PlacementSearch::bestAssignment() const {
    Assignment assignment;
    assignment.items.resize(m_problem.items.size());
    for (std::size_t i = 0; i < m_problem.items.size(); ++i) {
        const int option = m_bestItemOption[i];
        if (option < 0) {
            continue;
        }
        ItemChoice& choice = assignment.items[i];
        choice.option = option - m_itemFirstOption[i];
        for (int placement : m_bestItemPlacements[i]) {
            choice.placements.push_back(m_placements[placement].local);
        }
    }
    return assignment;
}

bool PlacementSearch::shouldStop(StopReason& reason) {
    // With every lesson that can be placed in, only the preference cost is left to improve, for a short while.
    if (m_bestPlaced == m_upperBound && (m_bestCost == 0 || m_work - m_bestWork >= m_costStall)) {
        reason = m_bestPlaced == m_total ? StopReason::AllPlaced : StopReason::NothingFits;
        return true;
    }
    if (m_iteration >= m_settings.maxIterations || m_work - m_bestWork >= m_stall) {
        reason = StopReason::IterationLimit;
        return true;
    }
    if (m_settings.stop != nullptr && m_settings.stop->load(std::memory_order_relaxed)) {
        reason = StopReason::Stopped;
        return true;
    }
    if ((m_iteration & 255) == 0) {
        const auto now = std::chrono::steady_clock::now();
        if (m_settings.clockLimit && std::chrono::duration<double>(now - m_started).count() >= m_settings.seconds) {
            reason = StopReason::TimeLimit;
            return true;
        }
        if (now - m_report.last() >= std::chrono::milliseconds(250)) {
            report(true);
        }
    }
    return false;
}

void PlacementSearch::report(bool force) {
    m_report(Progress{"Reorganizando aulas", m_bestPlaced, m_total}, force);
}

Result PlacementSearch::run(const Assignment& start) {
    m_started = std::chrono::steady_clock::now();
    m_now.load(start);
    keepRequirements();
    keepIfBest();
    report(true);

    Result result;
    constexpr int sampledItems = 24;
    // Work without a better timetable after which the search goes back to the best one and rebuilds a few classes.
    constexpr std::uint64_t restartWork = 20'000;
    while (!shouldStop(result.stopReason)) {
        ++m_iteration;
        ++m_work;
        Move best;
        Move bestTabu;
        int ties = 0;
        int tabuTies = 0;
        if (m_now.open.size() == 0) {
            kick();
        }
        if (m_bestPlaced < m_upperBound && m_work - std::max(m_bestWork, m_restartWork) >= restartWork) {
            restartFromBest();
        }
        const int open = m_now.open.size();
        if (open <= sampledItems) {
            for (int k = 0; k < open; ++k) {
                consider(m_now.open[k], best, bestTabu, ties, tabuTies);
            }
        } else {
            for (int k = 0; k < sampledItems; ++k) {
                consider(m_now.open[m_random.below(open)], best, bestTabu, ties, tabuTies);
            }
        }
        const Move& chosen = best.item >= 0 ? best : bestTabu;
        ageWeights();
        // Repacks whole classes (now and then a teacher's items) while lessons that can be placed are missing:
        // where classes and teachers are both nearly full, single insertions only shuffle the holes around.
        const bool tryRepack = m_bestPlaced < m_upperBound && m_now.open.size() > 0 &&
                               (chosen.item < 0 || chosen.gain <= 0 || m_random.below(100) < 30);
        if (tryRepack && repack(m_now.open[m_random.below(m_now.open.size())],
                                m_random.below(10) == 0 ? m_teacherClusters : m_classClusters)) {
            keepIfBest();
        } else if (chosen.item >= 0) {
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
    return result;
}

// Where the placement search stops short of the most lessons depends much on its random choices: with whole blocks
// (GEMINADA, NÃO GEMINADA) four searches run side by side, from other seeds and two of them with the teachers'
// bound, and the one with the most lessons (then the lowest preference cost, then the first) is kept. Each is
// bounded by its own iterations, so the pick is the same on every run and machine. The first has the given seed
// and reports the progress, with the most lessons any of them has reached. DISTRIBUÍDA keeps one search: its
// items have many more ways to fit, it places every lesson quickly, and the quality search after it needs the time.
Result searchInParallel(const FlatProblem& flat, const Assignment& start, const Settings& settings,
                        const std::vector<FixedLesson>& fixed, std::uint64_t stall) {
    if (flat.problem.mode == ShapeMode::Distribuida) {
        return PlacementSearch(flat, settings, false, fixed, stall).run(start);
    }
    constexpr int searches = 4;
    std::array<std::atomic<int>, searches> placed{};
    std::array<Result, searches> results;
    std::array<std::exception_ptr, searches> failures;
    const auto search = [&](int k) {
        try {
            Settings own = settings;
            own.seed = settings.seed + static_cast<std::uint64_t>(k);
            own.progress = nullptr;
            if (k == 0 && settings.progress) {
                own.progress = [&](const Progress& progress) {
                    placed[0] = progress.placedLessons;
                    Progress most = progress;
                    for (const std::atomic<int>& other : placed) {
                        most.placedLessons = std::max(most.placedLessons, other.load());
                    }
                    settings.progress(most);
                };
            } else if (k > 0) {
                own.progress = [&placed, k](const Progress& progress) { placed[k] = progress.placedLessons; };
            }
            results[k] = PlacementSearch(flat, own, k >= searches / 2, fixed, stall).run(start);
        } catch (...) {
            failures[k] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    for (int k = 1; k < searches; ++k) {
        threads.emplace_back(search, k);
    }
    search(0);
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    int best = 0;
    for (int k = 1; k < searches; ++k) {
        if (results[k].placedLessons > results[best].placedLessons ||
            (results[k].placedLessons == results[best].placedLessons && results[k].cost < results[best].cost)) {
            best = k;
        }
    }
    return std::move(results[best]);
}

} // namespace

// The exact solver is asked about schools of up to this many lessons; its time and work limits, the work large
// enough for the benchmark's schools and small enough to end within the time on this project's machine.
constexpr int kExactLessons = 4000;
constexpr double kExactPlacementShare = 0.15;
// Each solve is cut at a few seconds at most: the solver does not see the stop flag, which is read between solves.
// The placement's solve (where the search starts from when it holds more lessons) has its longest at the default
// budget of 10 s: where its time cuts it (a large school), every budget from there on starts from the same
// timetable, and the search goes the same way further.
constexpr double kExactPlacementSeconds = 1.5;
constexpr double kExactBoundSeconds = 5.0;
constexpr int kExactPlacementNodes = 2000;
constexpr double kExactBoundLeast = 1.0;
constexpr int kExactBoundNodes = 200;
// A run bounded by its work alone gives its solves this long: their nodes end them.
constexpr double kExactUntimed = 24.0 * 3600.0;
// The cost's bound: searched (a few nodes) up to this many lessons, the linear relaxation's alone above, none
// above the second (its relaxation alone takes longer than the budget there).
constexpr int kExactSearchedBound = 150;
constexpr int kExactBoundLessons = 800;
// Fix-and-optimize: for schools of up to this many lessons; the first round's cooling, in moves, and the coolings
// that run side by side in each round.
constexpr int kExactFixLessons = 800;
constexpr std::uint64_t kFixFirstCooling = 1'000'000;
constexpr int kSideBySide = 4;
// With the exact solver, in GEMINADA and NÃO GEMINADA (DISTRIBUÍDA places every lesson quickly and its quality
// step needs the time): the placement search's first stall, in work; then the exact repair of the pending items'
// neighbourhoods (PlacementRepair), then the search again from its timetable with twice the stall, and so on, until
// every lesson that can be placed is in, the time is over, or the turns' stalls add up to the full stall (as much as
// the search alone spends, so that the quality step keeps its time). Each turn is bounded by its work, so the run is
// the same on every machine.
constexpr std::uint64_t kRepairStall = 20'000;

// The least cost's exact solve, in a thread of its own beside the quality step, from the placement's timetable:
// its bound holds for every timetable that places at least as many lessons (so for the quality step's), and on a
// small school its timetable (often the optimum) is kept when it is as good as the quality step's. The answer does
// not depend on the quality step nor on its budget, so a larger budget still never ends worse. Only one exact solve
// runs at a time: fix-and-optimize waits for this one first.
class CostBoundSolve {
public:
    CostBoundSolve(const ExactSolver& exact, const Problem& problem, Assignment given, ExactLimits limits)
        : m_thread([this, &exact, &problem, given = std::move(given), limits] {
            try {
                m_answer = exact.leastCost(problem, given, limits);
            } catch (...) {
                m_failure = std::current_exception();
            }
            m_ready = true;
        }) {}
    CostBoundSolve(const CostBoundSolve&) = delete;
    CostBoundSolve& operator=(const CostBoundSolve&) = delete;
    ~CostBoundSolve() {
        if (m_thread.joinable())
            m_thread.join();
    }

    bool ready() const { return m_ready.load(); }
    // Waits for the answer (rethrows the solver's failure).
    const CostAnswer& answer() {
        if (m_thread.joinable())
            m_thread.join();
        if (m_failure)
            std::rethrow_exception(m_failure);
        return m_answer;
    }
    // Nothing can do better than a timetable of these lessons and cost, or than the solver's own timetable (the
    // one kept then); false while the answer is not in.
    bool proves(int placed, int cost) {
        if (!ready())
            return false;
        const CostAnswer& least = answer();
        return cost <= least.bound || (least.quality.total <= least.bound && least.placedLessons >= placed);
    }

private:
    CostAnswer m_answer;
    std::exception_ptr m_failure;
    std::atomic<bool> m_ready{false};
    std::thread m_thread;
};

// Coolings from one timetable side by side, in threads of their own and from seeds of their own, each bounded by
// its own moves: the best (most lessons, then the lowest cost, then the first) is kept, the same on every run.
QualitySearch::Outcome coolSideBySide(const FlatProblem& flat, const Assignment& start, const Settings& settings,
                                      std::chrono::steady_clock::time_point deadline) {
    std::array<QualitySearch::Outcome, kSideBySide> outcomes;
    std::array<std::exception_ptr, kSideBySide> failures;
    const auto cool = [&](int k) {
        try {
            Settings own = settings;
            own.seed = settings.seed + 0x9e37ULL * static_cast<std::uint64_t>(k);
            if (k > 0)
                own.progress = nullptr;
            outcomes[k] = QualitySearch(flat, own).run(start, deadline);
        } catch (...) {
            failures[k] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    for (int k = 1; k < kSideBySide; ++k)
        threads.emplace_back(cool, k);
    cool(0);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    int best = 0;
    std::uint64_t moves = 0;
    bool stopped = false;
    for (int k = 0; k < kSideBySide; ++k) {
        moves = std::max(moves, outcomes[k].iterations);
        stopped = stopped || outcomes[k].stopped;
        if (outcomes[k].placedLessons > outcomes[best].placedLessons ||
            (outcomes[k].placedLessons == outcomes[best].placedLessons &&
             outcomes[k].quality.total < outcomes[best].quality.total))
            best = k;
    }
    QualitySearch::Outcome outcome = std::move(outcomes[best]);
    outcome.iterations = moves;
    outcome.stopped = stopped;
    return outcome;
}

// Annealing and fix-and-optimize in rounds: coolings from the best timetable so far (four side by side, the best
// kept), each round's twice as long as the last's, then every part re-solved exactly once. The first round starts
// hot, the others warm. The moves of all rounds are the quality search's budget (by the school's size and the
// seconds), and each round does the same whatever the budget: a larger budget goes the same way further (the last
// cooling is cut where the moves end, its schedule unchanged), so it never ends with a worse timetable. The deadline
// and the stop flag only cut a run short. Stops early at cost 0, at the cost's bound, or after three rounds without
// a better timetable.
QualitySearch::Outcome improveInRounds(const FlatProblem& flat, const Assignment& start, const Settings& settings,
                                       std::chrono::steady_clock::time_point deadline, CostBoundSolve* bound) {
    const Problem& problem = flat.problem;
    FixAndOptimize parts(flat, *settings.exact);
    std::uint64_t left = QualitySearch::budgetOf(flat, settings.seconds);
    QualitySearch::Outcome best;
    best.assignment = start;
    best.placedLessons = placedLessons(problem, start);
    best.quality = qualityCost(problem, start);
    const auto better = [&best](int placed, int cost) {
        return placed > best.placedLessons || (placed == best.placedLessons && cost < best.quality.total);
    };
    const auto proved = [&best, bound] {
        return bound != nullptr && bound->proves(best.placedLessons, best.quality.total);
    };
    int idle = 0;
    for (int round = 0; (settings.qualityRounds > 0 ? round < settings.qualityRounds : left > 0) &&
                        best.quality.total > 0 && idle < 3 && !best.stopped && !proved();
         ++round) {
        const std::uint64_t length = kFixFirstCooling << std::min(round, 20);
        Settings own = settings;
        own.qualityIterations = length;
        own.qualityOneCooling = true;
        own.qualityWarm = round > 0;
        own.qualityCap = settings.qualityRounds > 0 ? length : std::min(length, left);
        own.seed = settings.seed + static_cast<std::uint64_t>(round);
        QualitySearch::Outcome annealed = coolSideBySide(flat, best.assignment, own, deadline);
        left -= std::min(left, std::max<std::uint64_t>(annealed.iterations, 1));
        best.iterations += annealed.iterations;
        best.stopped = annealed.stopped;
        const int before = best.quality.total;
        if (better(annealed.placedLessons, annealed.quality.total)) {
            best.assignment = std::move(annealed.assignment);
            best.placedLessons = annealed.placedLessons;
            best.quality = annealed.quality;
        }
        // The parts come after a whole cooling only: a cut one is where the budget ends.
        if (own.qualityCap < length && annealed.iterations >= own.qualityCap)
            break;
        if (!best.stopped) {
            if (bound != nullptr)
                bound->answer(); // one exact solve at a time
            if (proved())
                break;
            Assignment fixed = parts.improve(best.assignment, parts.parts(), deadline, settings.stop);
            const int placed = placedLessons(problem, fixed);
            const QualityCost quality = qualityCost(problem, fixed);
            if (better(placed, quality.total)) {
                best.assignment = std::move(fixed);
                best.placedLessons = placed;
                best.quality = quality;
            }
            best.stopped = std::chrono::steady_clock::now() >= deadline || settings.stopRequested();
        }
        idle = best.quality.total < before ? 0 : idle + 1;
    }
    return best;
}

Solver::Solver(const Problem& problem)
    : m_problem(problem) {}

Result Solver::run(const Assignment& given, const Settings& givenSettings) const {
    // Capacities and choices: the search runs on the equivalent problem of exclusive resources.
    if (needsLowering(m_problem)) {
        const LoweredProblem lowered(m_problem);
        Result result = Solver(lowered.problem()).run(lowered.lower(given), givenSettings);
        result.assignment = lowered.raise(result.assignment, result.chosen);
        return result;
    }
    const auto started = std::chrono::steady_clock::now();
    const auto at = [started](double seconds) {
        return started +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    };
    Settings settings = givenSettings;
    Assignment start = given;
    const FlatProblem flat(m_problem);
    const bool exact = settings.exact != nullptr && totalLessons(m_problem) <= kExactLessons;
    int exactBound = -1;
    if (exact && placedLessons(m_problem, start) < flat.upperBound && !settings.stopRequested()) {
        const ExactLimits limits{settings.clockLimit
                                     ? std::min(settings.seconds * kExactPlacementShare, kExactPlacementSeconds)
                                     : kExactUntimed,
                                 kExactPlacementNodes};
        PlacementAnswer answer = settings.exact->mostLessons(m_problem, start, limits);
        exactBound = answer.bound;
        if (answer.assignment && placedLessons(m_problem, *answer.assignment) > placedLessons(m_problem, start))
            start = std::move(*answer.assignment);
    }
    // Locked items leave the placement search: their resources become fixed ones and they are put back as they
    // were. Without any, it works on the problem itself.
    const bool anyFixed =
        std::any_of(m_problem.items.begin(), m_problem.items.end(), [](const Item& item) { return item.fixed; });
    std::optional<Problem> free;
    Assignment freeStart = start;
    std::vector<int> locked;
    if (anyFixed) {
        if (start.items.size() != m_problem.items.size()) {
            throw std::invalid_argument("start assignment does not match the problem");
        }
        free = m_problem;
        for (std::size_t i = 0; i < m_problem.items.size(); ++i) {
            if (!m_problem.items[i].fixed) {
                continue;
            }
            const ItemChoice& choice = start.items[i];
            const auto& options = m_problem.items[i].options;
            if (!choice.placed() || choice.option >= static_cast<int>(options.size()) ||
                choice.placements.size() != options[choice.option].parts.size()) {
                throw std::invalid_argument("a locked item is not placed in the start assignment");
            }
            const Option& option = options[choice.option];
            for (std::size_t p = 0; p < option.parts.size(); ++p) {
                const auto& resources = option.parts[p].placements.at(choice.placements[p]).resources;
                free->fixedResources.insert(free->fixedResources.end(), resources.begin(), resources.end());
            }
            free->items[i].options.clear();
            free->items[i].fixed = false;
            freeStart.items[i] = ItemChoice{};
            locked.push_back(static_cast<int>(i));
        }
    }
    std::optional<FlatProblem> freeFlat;
    if (anyFixed) {
        freeFlat.emplace(*free);
    }
    if (exactBound >= 0) {
        settings.placementBound = exactBound;
        for (int i : locked)
            settings.placementBound -= m_problem.items[i].lessons;
    }
    // The locked lessons, for the requirements on their teachers' days.
    std::vector<FixedLesson> fixedLessons;
    for (int i : locked) {
        const ItemChoice& choice = start.items[i];
        const Option& option = m_problem.items[i].options[choice.option];
        for (std::size_t p = 0; p < option.parts.size(); ++p)
            for (const LessonTime& time : option.parts[p].placements.at(choice.placements[p]).times)
                fixedLessons.push_back({m_problem.items[i].teacher, time});
    }
    const FlatProblem& searched = anyFixed ? *freeFlat : flat;
    // With the exact solver the placement search and the exact repair take turns (see kRepairStall).
    const std::uint64_t fullStall = placementStall(settings, searched.parts.size());
    const bool repairing = exact && m_problem.mode != ShapeMode::Distribuida;
    std::uint64_t stall = repairing ? std::min(kRepairStall, fullStall) : 0;
    Result result = searchInParallel(searched, freeStart, settings, fixedLessons, stall);
    const auto withLocked = [&](Assignment assignment) {
        for (int i : locked)
            assignment.items[i] = start.items[i];
        return assignment;
    };
    result.assignment = withLocked(std::move(result.assignment));
    for (int i : locked)
        result.upperBound += m_problem.items[i].lessons;
    result.placedLessons = placedLessons(m_problem, result.assignment);
    const auto deadline = settings.clockLimit ? at(settings.seconds) : std::chrono::steady_clock::time_point::max();
    const auto timeOver = [&] { return std::chrono::steady_clock::now() >= deadline || settings.stopRequested(); };
    if (repairing) {
        const PlacementRepair repair(flat, *settings.exact);
        std::optional<Assignment> repaired; // the last timetable the repair started from
        std::uint64_t turns = 0;
        std::uint64_t spent = stall; // the turns' stalls so far
        while (result.placedLessons < result.upperBound && result.stopReason != StopReason::Stopped && !timeOver()) {
            if (!repaired || !(*repaired == result.assignment)) {
                repaired = result.assignment;
                result.assignment =
                    repair.run(result.assignment, result.upperBound, deadline, settings.stop, [&](int placed) {
                        if (settings.progress)
                            settings.progress(Progress{"Reorganizando aulas", placed, result.totalLessons});
                    });
                result.placedLessons = placedLessons(m_problem, result.assignment);
            }
            if (result.placedLessons >= result.upperBound || timeOver() || spent >= fullStall)
                break;
            stall = std::min(stall * 2, fullStall - spent);
            spent += stall;
            Assignment free = result.assignment;
            for (int i : locked)
                free.items[i] = ItemChoice{};
            // The search's clock starts again at each turn, and each turn has seeds of its own.
            Settings turn = settings;
            turn.seconds = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
            turn.seed = settings.seed + 0x100 * ++turns;
            Result again = searchInParallel(searched, free, turn, fixedLessons, stall);
            again.assignment = withLocked(std::move(again.assignment));
            again.placedLessons = placedLessons(m_problem, again.assignment);
            result.stopReason = again.stopReason;
            result.iterations += again.iterations;
            if (again.placedLessons > result.placedLessons ||
                (again.placedLessons == result.placedLessons &&
                 preferenceCost(m_problem, again.assignment) < preferenceCost(m_problem, result.assignment))) {
                result.assignment = std::move(again.assignment);
                result.placedLessons = again.placedLessons;
            }
        }
        if (result.placedLessons >= result.upperBound)
            result.stopReason =
                result.placedLessons == result.totalLessons ? StopReason::AllPlaced : StopReason::NothingFits;
        else if (result.stopReason != StopReason::Stopped && timeOver())
            result.stopReason = settings.stopRequested() ? StopReason::Stopped : StopReason::TimeLimit;
    }
    const bool weighed = m_problem.weights.any();
    const auto interrupted = [&result] {
        return result.stopReason == StopReason::Stopped || result.stopReason == StopReason::TimeLimit;
    };
    // With the exact solver the cost's bound is solved beside the quality step.
    std::optional<CostBoundSolve> bound;
    if (weighed && exact && totalLessons(m_problem) <= kExactBoundLessons && result.stopReason != StopReason::Stopped &&
        !settings.stopRequested()) {
        const ExactLimits limits{settings.clockLimit ? kExactBoundSeconds : kExactUntimed,
                                 totalLessons(m_problem) <= kExactSearchedBound ? kExactBoundNodes : 0};
        bound.emplace(*settings.exact, m_problem, result.assignment, limits);
    }
    if (weighed && !interrupted()) {
        const auto deadline = settings.clockLimit ? at(settings.seconds) : std::chrono::steady_clock::time_point::max();
        QualitySearch::Outcome outcome =
            exact && totalLessons(m_problem) <= kExactFixLessons
                ? improveInRounds(flat, result.assignment, settings, deadline, bound ? &*bound : nullptr)
                : QualitySearch(flat, settings).run(result.assignment, deadline);
        if (outcome.placedLessons >= result.placedLessons) {
            result.assignment = std::move(outcome.assignment);
            result.placedLessons = outcome.placedLessons;
            result.iterations += outcome.iterations;
            if (outcome.stopped) {
                result.stopReason =
                    settings.stop != nullptr && settings.stop->load() ? StopReason::Stopped : StopReason::TimeLimit;
            }
        }
    }
    if (!weighed) {
        result.costBound = 0;
    } else if (bound) {
        const CostAnswer& least = bound->answer();
        result.costBound = least.bound;
        // The solver's own timetable (the optimum, often, on a small school) when it is as good.
        if (least.placedLessons >= result.placedLessons &&
            least.quality.total <= qualityCost(m_problem, result.assignment).total) {
            result.assignment = least.assignment;
            result.placedLessons = least.placedLessons;
        }
        // Asked again, for its bound only, from the final timetable (its timetable would make the result depend on
        // the time left): on a small school, when the answer leaves a gap (the search prunes better from there), and
        // on any when the time cut the first solve short (a busy machine).
        const int cost = qualityCost(m_problem, result.assignment).total;
        const bool searched = totalLessons(m_problem) <= kExactSearchedBound;
        if (((searched && result.costBound < cost) || (result.costBound == 0 && cost > 0)) &&
            result.stopReason != StopReason::Stopped && !settings.stopRequested()) {
            // What is left of the budget for a gap, at least a second; the whole cap for a solve cut short.
            const double left =
                std::chrono::duration<double>(at(settings.seconds) - std::chrono::steady_clock::now()).count();
            const double seconds =
                result.costBound == 0 ? kExactBoundSeconds : std::clamp(left, kExactBoundLeast, kExactBoundSeconds);
            const ExactLimits limits{settings.clockLimit ? seconds : kExactUntimed, searched ? kExactBoundNodes : 0};
            result.costBound =
                std::max(result.costBound, settings.exact->leastCost(m_problem, result.assignment, limits).bound);
        }
    }
    result.cost = preferenceCost(m_problem, result.assignment);
    result.quality = qualityCost(m_problem, result.assignment);
    result.upperBound = std::max(result.upperBound, result.placedLessons);
    result.reasons.assign(m_problem.items.size(), std::string());
    for (std::size_t i = 0; i < m_problem.items.size(); ++i) {
        if (!result.assignment.items[i].placed()) {
            result.reasons[i] = pendingReason(m_problem, result.assignment, static_cast<int>(i));
        }
    }
    return result;
}

} // namespace generation::search
