#pragma once

#include <vector>

#include "generation/search/Problem.hpp"

#include "exact/Mip.hpp"

// Exact answers about a search problem (generation::search::Problem, what the engine's search sees of a school's
// run), by integer programmes solved with CBC: the most lessons that can be placed, and the least quality cost of
// the whole timetable or of a part of it with the rest as given. The same problem, timetable and limits give the
// same answer.
namespace exact {

using generation::search::CostAnswer;
using generation::search::PlacementAnswer;

// The most lessons of the problem's items that can be placed together, the locked items placed as given, from
// the given timetable. With onlyWhenUseful the integer programme is solved only when its linear relaxation leaves
// the bound below the lessons of the items that have some place (otherwise the search places them faster): the
// answer then holds the bound and the given timetable's lessons.
PlacementAnswer mostLessons(const generation::search::Problem& problem, const generation::search::Assignment& given,
                            const Limits& limits, bool onlyWhenUseful = false);
// The programme of mostLessons (for an outside solver).
Mip placementProgramme(const generation::search::Problem& problem, const generation::search::Assignment& given);
// See generation::search::ExactSolver. A limit of no nodes asks the linear relaxation's bound only.
CostAnswer improvePart(const generation::search::Problem& problem, const generation::search::Assignment& given,
                       const std::vector<char>& free, const Limits& limits);
CostAnswer leastCost(const generation::search::Problem& problem, const generation::search::Assignment& given,
                     const Limits& limits);

// The engine's exact solver: these models through CBC.
class CbcSolver : public generation::search::ExactSolver {
public:
    PlacementAnswer mostLessons(const generation::search::Problem& problem, const generation::search::Assignment& given,
                                const Limits& limits) const override {
        return exact::mostLessons(problem, given, limits, true);
    }
    PlacementAnswer mostLessonsOfPart(const generation::search::Problem& problem,
                                      const generation::search::Assignment& given,
                                      const Limits& limits) const override {
        return exact::mostLessons(problem, given, limits, false);
    }
    CostAnswer improvePart(const generation::search::Problem& problem, const generation::search::Assignment& given,
                           const std::vector<char>& free, const Limits& limits) const override {
        return exact::improvePart(problem, given, free, limits);
    }
    CostAnswer leastCost(const generation::search::Problem& problem, const generation::search::Assignment& given,
                         const Limits& limits) const override {
        return exact::leastCost(problem, given, limits);
    }
};

} // namespace exact
