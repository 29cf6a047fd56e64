#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

// The timetable's cost: one term per quality criterion, each with its one definition here. The placement search
// keeps the terms' counts incrementally (adding, removing and probing placements, QualitySearch), the search's
// check of a whole assignment (search::qualityCost) and the evaluation of a stored timetable (evaluateQuality,
// which the quality tab, the report and the command line's JSON show) all count them with these functions, so
// that the three agree. A new criterion is a new term here, its count in those three places, and its weight.
namespace generation::cost {

enum class Criterion : std::uint8_t { Gaps, DaysOff, Doubles, Undesirable };
inline constexpr int kCriteria = 4;

struct CriterionInfo {
    Criterion criterion;
    std::string_view key; // the weight's stored name
    int defaultWeight;    // the XHSTT archive's Brazilian instances'
};

inline constexpr std::array<CriterionInfo, kCriteria> kCriterionInfo = {{
    {Criterion::Gaps, "JANELAS", 3},
    {Criterion::DaysOff, "DIAS", 9},
    {Criterion::Doubles, "DUPLAS", 1},
    {Criterion::Undesirable, "INDESEJAVEIS", 1},
}};

// Gaps: each free slot of a teacher between the first and the last lesson of one day in one shift. `mask` has a
// bit per slot taken, `taken` of them.
inline int gapsOfMask(std::uint64_t mask, int taken) {
    if (mask == 0)
        return 0;
    return 64 - std::countl_zero(mask) - std::countr_zero(mask) - taken;
}
// The same from the first and last slot taken and how many are taken.
inline int gapsOfSpan(int first, int last, int taken) {
    return taken == 0 ? 0 : last - first + 1 - taken;
}

// Days off the limits: each day with lessons above the teacher's maximum or below the minimum (-1: no limit).
inline int daysOff(int minDays, int maxDays, int days) {
    if (maxDays >= 0 && days > maxDays)
        return days - maxDays;
    if (minDays >= 0 && days < minDays)
        return minDays - days;
    return 0;
}

// Doubles off the wish: a load that wants N double lessons costs each double it lacks and each one beyond N, as the
// archive's "At least N double lesson(s)" constraints count them (minimum and maximum N). A load that wants none is
// free to form any.
inline int doublesOff(int wanted, int formed) {
    if (wanted <= 0)
        return 0;
    return formed < wanted ? wanted - formed : formed - wanted;
}

// Undesirable slots: each lesson in a slot its teacher marked undesirable (counted where it is placed).

// The counts of every criterion and their weighted sum.
struct Counts {
    int gaps = 0;
    int daysOff = 0;
    int doubles = 0;
    int undesirable = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
};

struct Weights {
    int gaps = 0;
    int daysOff = 0;
    int doubles = 0;
    int undesirable = 0;
};

inline long weighted(const Counts& counts, const Weights& weights) {
    return static_cast<long>(weights.gaps) * counts.gaps + static_cast<long>(weights.daysOff) * counts.daysOff +
           static_cast<long>(weights.doubles) * counts.doubles +
           static_cast<long>(weights.undesirable) * counts.undesirable;
}

} // namespace generation::cost
