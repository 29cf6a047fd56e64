#include "generation/search/FixAndOptimize.hpp"

#include <algorithm>
#include <atomic>
#include <set>

namespace generation::search {

namespace {

// The work of one part: enough for a class or a teacher of the benchmark's schools to be solved to the end.
constexpr int kPartNodes = 500;
// The solver does not see the stop flag: no part takes longer than this.
constexpr double kPartSeconds = 2.0;
constexpr double kUntimed = 24.0 * 3600.0;

} // namespace

FixAndOptimize::FixAndOptimize(const FlatProblem& flat, const ExactSolver& exact)
    : m_problem(flat.problem)
    , m_exact(exact) {
    const std::size_t items = m_problem.items.size();
    const auto addPart = [&](const std::vector<int>& members) {
        std::vector<char> part(items, 0);
        int free = 0;
        for (int i : members) {
            if (!m_problem.items[i].fixed) {
                part[i] = 1;
                ++free;
            }
        }
        if (free > 1)
            m_parts.push_back(std::move(part));
    };
    // The classes, then the teachers.
    for (const std::vector<int>& members : flat.findClusters(ResourceKind::ClassCell).items)
        addPart(members);
    std::vector<std::vector<int>> ofTeacher(m_problem.teachers.size());
    for (std::size_t i = 0; i < items; ++i)
        if (m_problem.items[i].teacher >= 0)
            ofTeacher[m_problem.items[i].teacher].push_back(static_cast<int>(i));
    for (const std::vector<int>& members : ofTeacher)
        addPart(members);
}

Assignment FixAndOptimize::improve(const Assignment& start, int solves, std::chrono::steady_clock::time_point deadline,
                                   const std::atomic<bool>* stop) {
    Assignment best = start;
    int placed = placedLessons(m_problem, best);
    int cost = qualityCost(m_problem, best).total;
    for (int k = 0; k < solves && cost > 0 && !m_parts.empty(); ++k) {
        const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0 || (stop != nullptr && stop->load(std::memory_order_relaxed)))
            break;
        const std::vector<char>& part = m_parts[m_next];
        m_next = (m_next + 1) % static_cast<int>(m_parts.size());
        // Without a deadline (a run bounded by its work alone) the nodes alone end a part.
        const double seconds =
            deadline == std::chrono::steady_clock::time_point::max() ? kUntimed : std::min(left, kPartSeconds);
        CostAnswer answer = m_exact.improvePart(m_problem, best, part, ExactLimits{seconds, kPartNodes});
        if (answer.placedLessons >= placed && answer.quality.total < cost) {
            best = std::move(answer.assignment);
            placed = answer.placedLessons;
            cost = answer.quality.total;
        }
    }
    return best;
}

} // namespace generation::search
