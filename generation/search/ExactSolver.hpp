#pragma once

#include <optional>
#include <vector>

#include "generation/search/Problem.hpp"

namespace generation::search {

// The work an exact solve may do: a node count (the same question and limits give the same answer on every run;
// none: the bound of the linear relaxation only, for the cost) and a time limit that only cuts a solve short on a
// slow machine.
struct ExactLimits {
    double seconds = 10.0;
    int nodes = 100'000;
};

// The most lessons of the problem's items that can be placed together, the locked items placed as given.
struct PlacementAnswer {
    int lessons = 0; // of the best timetable the solver found
    int bound = 0;   // no timetable places more
    bool optimal = false;
    std::optional<Assignment> assignment; // that timetable, when the solver found one
};

struct CostAnswer {
    Assignment assignment; // the best found; the given one when none is better
    int placedLessons = 0;
    QualityCost quality;  // of the assignment
    int bound = 0;        // no timetable of the question costs less
    bool optimal = false; // the assignment reaches the bound
};

// Exact answers about a problem, given to the search from outside the engine (an integer programming solver); the
// search works without one.
class ExactSolver {
public:
    virtual ~ExactSolver() = default;
    virtual PlacementAnswer mostLessons(const Problem& problem, const Assignment& given,
                                        const ExactLimits& limits) const = 0;
    // The same for a part of the timetable (most items locked): the timetable searched for even where the bound
    // alone says nothing (a search of the whole school places such lessons faster, not one of a part).
    virtual PlacementAnswer mostLessonsOfPart(const Problem& problem, const Assignment& given,
                                              const ExactLimits& limits) const {
        return mostLessons(problem, given, limits);
    }
    // The free items re-placed for the least cost, every other item as given; each free item stays placed or
    // pending as it is. The answer never costs more than the given timetable; its bound holds for that part only.
    virtual CostAnswer improvePart(const Problem& problem, const Assignment& given, const std::vector<char>& free,
                                   const ExactLimits& limits) const = 0;
    // The least cost of any timetable that places at least as many lessons as the given one (locked items as
    // given): its bound is a lower bound of the school's cost.
    virtual CostAnswer leastCost(const Problem& problem, const Assignment& given, const ExactLimits& limits) const = 0;
};

} // namespace generation::search
