#pragma once

#include <vector>

#include "generation/search/Problem.hpp"

// Resources that hold more than one lesson, and lessons that need one of several resources.
//
// How to use them (Problem.hpp):
//   - Problem::capacity[r] = N lets up to N placements hold resource r at once (a room pool, a court for two classes,
//     later a teacher's lessons of a day). Left empty, or 1, a resource holds one placement, as always.
//   - Placement::choices lists what the placement needs one of: each Choice holds alternatives, each
//     alternative the resources it takes together (say, one room at each of the block's times). The search takes
//     exactly one alternative of every choice, besides Placement::resources, and picks which.
//   - Result::chosen tells, for every placed item and part of its option, the alternative taken for each choice.
//   - Problem::fixedResources may list a resource up to its capacity times: each listing takes one unit.
//
// How it works: the solver lowers such a problem to one of exclusive resources before searching. A resource of
// capacity N becomes N interchangeable seats and every placement becomes one placement per way of taking its
// alternatives and seats (first alternative, lowest seats first), all with the placement's times and costs; the
// search then chooses among them as among any placements of a part. A placement has at most
// kMaxWaysPerPlacement such ways (std::invalid_argument beyond): keep choices short and capacities small.
namespace generation::search {

inline constexpr int kMaxWaysPerPlacement = 4096;

// Whether the problem uses capacities above one or choices: only then is it lowered.
bool needsLowering(const Problem& problem);

// A problem of exclusive resources equivalent to one with capacities and choices.
class LoweredProblem {
public:
    explicit LoweredProblem(const Problem& problem);

    const Problem& problem() const { return m_lowered; }
    // The start in the lowered problem: each placed part takes the first way clear of the fixed resources and of the
    // parts placed before it, locked items first. An item one part of which finds no such way (the start exceeds a
    // capacity, or a choice has no alternative left) is pending in the lowered start; a locked one is refused
    // (std::invalid_argument).
    Assignment lower(const Assignment& start) const;
    // A lowered assignment in the source problem's indices, with the alternatives taken (Result::chosen).
    Assignment raise(const Assignment& lowered, std::vector<std::vector<std::vector<int>>>& chosen) const;

private:
    struct Way {
        int placement = 0;      // in the source part
        std::vector<int> picks; // per choice, the alternative taken
        std::vector<int> seats; // the lowered resources taken
    };
    void lowerPart(const Part& source, Part& target, std::vector<Way>& ways) const;

    const Problem& m_source;
    Problem m_lowered;
    std::vector<int> m_firstSeat; // per source resource, its seats run from m_firstSeat[r] to m_firstSeat[r + 1] - 1
    // Per item, option and part: the ways of its lowered placements, in their order.
    std::vector<std::vector<std::vector<std::vector<Way>>>> m_ways;
};

} // namespace generation::search
