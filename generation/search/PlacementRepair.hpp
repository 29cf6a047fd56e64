#pragma once

#include <atomic>
#include <chrono>
#include <functional>

#include "generation/search/ExactSolver.hpp"
#include "generation/search/FlatProblem.hpp"

namespace generation::search {

// Fix-and-optimize for the placement: around each pending item a few classes (the item's own, then those of its
// teacher's other items, then those of the teachers of its class) are placed again by the exact solver for the most
// lessons, every other placed item kept where it is and the pending items free to come in; each gain is kept. Sweeps
// over the pending items, with wider neighbourhoods each time, until a sweep gains nothing, the bound is reached, the
// deadline passes or the stop flag is raised. Each solve is bounded by its nodes, so the same start gives the same
// timetable on every run.
class PlacementRepair {
public:
    PlacementRepair(const FlatProblem& flat, const ExactSolver& exact);

    // Never returns fewer lessons than the start; gained, when given, hears the lessons placed after each gain.
    Assignment run(const Assignment& start, int bound, std::chrono::steady_clock::time_point deadline,
                   const std::atomic<bool>* stop, const std::function<void(int)>& gained = {}) const;

private:
    // The items of the classes around the pending item, at most `classes` classes.
    std::vector<char> neighbourhood(int item, int classes) const;

    const FlatProblem& m_flat;
    const ExactSolver& m_exact;
    FlatProblem::Clusters m_classes;
    FlatProblem::Clusters m_teachers;
};

} // namespace generation::search
