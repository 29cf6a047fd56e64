#include "generation/search/PlacementRepair.hpp"

#include <algorithm>

namespace generation::search {

namespace {

// Classes per neighbourhood in the first sweep, one more in each later one up to the last; a neighbourhood of more
// takes the solver too long for its nodes to bound it.
constexpr int kFirstClasses = 2;
constexpr int kMostClasses = 4;
constexpr int kNodes = 200;
// Only cuts a solve short on a slow machine.
constexpr double kSolveSeconds = 5.0;

} // namespace

PlacementRepair::PlacementRepair(const FlatProblem& flat, const ExactSolver& exact)
    : m_flat(flat)
    , m_exact(exact)
    , m_classes(flat.findClusters(ResourceKind::ClassCell))
    , m_teachers(flat.findClusters(ResourceKind::TeacherTime)) {}

std::vector<char> PlacementRepair::neighbourhood(int item, int classes) const {
    const int own = m_classes.ofItem[item];
    std::vector<int> chosen{own};
    const auto addTeachersClasses = [&](int member) {
        for (const int colleague : m_teachers.items[m_teachers.ofItem[member]]) {
            if (static_cast<int>(chosen.size()) >= classes)
                return;
            const int cluster = m_classes.ofItem[colleague];
            if (std::find(chosen.begin(), chosen.end(), cluster) == chosen.end())
                chosen.push_back(cluster);
        }
    };
    // The classes of the item's teacher, then those of the teachers of its class.
    addTeachersClasses(item);
    for (const int member : m_classes.items[own])
        addTeachersClasses(member);
    std::vector<char> inside(m_flat.problem.items.size(), 0);
    for (const int cluster : chosen)
        for (const int member : m_classes.items[cluster])
            inside[member] = 1;
    return inside;
}

Assignment PlacementRepair::run(const Assignment& start, int bound, std::chrono::steady_clock::time_point deadline,
                                const std::atomic<bool>* stop, const std::function<void(int)>& gainedTo) const {
    const Problem& problem = m_flat.problem;
    const std::size_t count = problem.items.size();
    const auto over = [&] {
        return std::chrono::steady_clock::now() >= deadline ||
               (stop != nullptr && stop->load(std::memory_order_relaxed));
    };
    // The problem as the solver sees it for one neighbourhood: outside it the placed items are locked where they
    // are and the pending ones have no option (set aside meanwhile).
    Problem part = problem;
    std::vector<std::vector<Option>> aside(count);
    Assignment current = start;
    int placed = placedLessons(problem, current);
    bool gained = true;
    for (int sweep = 0; gained && placed < bound && !over(); ++sweep) {
        gained = false;
        const int classes = std::min(kFirstClasses + sweep, kMostClasses);
        // Items of the neighbourhoods solved since the last gain: their own would find nothing new.
        std::vector<char> covered(count, 0);
        for (std::size_t p = 0; p < count && placed < bound && !over(); ++p) {
            if (current.items[p].placed() || !m_flat.itemPossible[p] || covered[p] != 0)
                continue;
            const std::vector<char> inside = neighbourhood(static_cast<int>(p), classes);
            const auto setAside = [&] {
                for (std::size_t i = 0; i < count; ++i)
                    if (!current.items[i].placed() && inside[i] == 0)
                        std::swap(part.items[i].options, aside[i]);
            };
            for (std::size_t i = 0; i < count; ++i)
                part.items[i].fixed = problem.items[i].fixed || (current.items[i].placed() && inside[i] == 0);
            setAside();
            const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
            PlacementAnswer answer =
                m_exact.mostLessonsOfPart(part, current, ExactLimits{std::clamp(left, 0.0, kSolveSeconds), kNodes});
            setAside();
            if (answer.assignment && placedLessons(problem, *answer.assignment) > placed) {
                current = std::move(*answer.assignment);
                placed = placedLessons(problem, current);
                gained = true;
                if (gainedTo)
                    gainedTo(placed);
                std::fill(covered.begin(), covered.end(), 0);
            } else {
                for (std::size_t i = 0; i < count; ++i)
                    covered[i] = covered[i] != 0 || inside[i] != 0 ? 1 : 0;
            }
        }
    }
    return current;
}

} // namespace generation::search
