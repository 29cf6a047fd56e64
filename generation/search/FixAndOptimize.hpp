#pragma once

#include <atomic>
#include <chrono>
#include <vector>

#include "generation/search/ExactSolver.hpp"
#include "generation/search/FlatProblem.hpp"

namespace generation::search {

// Fix-and-optimize: parts of the timetable (the items of one class, then those of one teacher) are re-solved
// exactly by the exact solver while every other item stays as it is, part after part, and each improvement is kept.
// A pass asks every part once, in a fixed order, each under a node limit, so the same problem, start and number of
// parts give the same timetable; the deadline and the stop flag only cut a pass short. It never returns a
// timetable with fewer lessons or a higher cost than the start.
class FixAndOptimize {
public:
    FixAndOptimize(const FlatProblem& flat, const ExactSolver& exact);

    int parts() const { return static_cast<int>(m_parts.size()); }
    // Asks parts in turn, from where the last call stopped, until `solves` parts were asked, the cost is 0, or
    // the deadline or the stop flag; returns the best timetable (the start when nothing was better).
    Assignment improve(const Assignment& start, int solves, std::chrono::steady_clock::time_point deadline,
                       const std::atomic<bool>* stop);

private:
    const Problem& m_problem;
    const ExactSolver& m_exact;
    std::vector<std::vector<char>> m_parts; // per part: which items are free
    int m_next = 0;
};

} // namespace generation::search
