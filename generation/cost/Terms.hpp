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

enum class Criterion : std::uint8_t {
    Gaps,
    DaysOff,
    Doubles,
    Undesirable,
    PerDay,
    InARow,
    ShortDay,
    Rest,
    SubjectSlot
};
inline constexpr int kCriteria = 9;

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
    // The school's rules on a teacher's day and a subject's place, where they are wishes (a rule nobody registered
    // counts nothing, whatever its weight).
    {Criterion::PerDay, "AULAS_POR_DIA", 3},
    {Criterion::InARow, "AULAS_SEGUIDAS", 3},
    {Criterion::ShortDay, "DIA_CURTO", 3},
    {Criterion::Rest, "DESCANSO", 9},
    {Criterion::SubjectSlot, "LUGAR_DISCIPLINA", 1},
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

// Lessons per day: each lesson of a teacher's day beyond the maximum (-1: no limit), over all shifts.
inline int lessonsOverDay(int maxPerDay, int lessons) {
    return maxPerDay >= 0 && lessons > maxPerDay ? lessons - maxPerDay : 0;
}

// Lessons in a row: each lesson of a row beyond the maximum (-1: no limit). A row is a run of the teacher's lessons
// one straight after the other; a break between two slots (the next starts after the other ends) ends it.
inline int lessonsOverRow(int maxInARow, int rowLength) {
    return maxInARow >= 0 && rowLength > maxInARow ? rowLength - maxInARow : 0;
}

// No trip for one lesson: on a day the teacher comes in, each lesson short of the minimum (-1: none).
inline int lessonsShortOfDay(int minPerDay, int lessons) {
    return minPerDay >= 0 && lessons > 0 && lessons < minPerDay ? minPerDay - lessons : 0;
}

// Rest between working days: from the end of the last lesson of one day (minutes since its midnight) to the start of
// the first lesson of the next, each hour (begun) short of the rest (-1: none).
inline int restHoursShort(int restMinutes, int lastEnd, int nextFirstStart) {
    if (restMinutes < 0)
        return 0;
    const int rest = 24 * 60 - lastEnd + nextFirstStart;
    return rest < restMinutes ? (restMinutes - rest + 59) / 60 : 0;
}

// A subject's place in the day: each lesson in a slot its subject is kept off (counted where it is placed).

// The limits of one teacher's day: -1 where none.
struct DayLimits {
    int maxPerDay = -1;
    int maxInARow = -1;
    int minPerDay = -1;
    int restMinutes = -1;
    bool any() const { return maxPerDay >= 0 || maxInARow >= 0 || minPerDay >= 0 || restMinutes >= 0; }
    friend bool operator==(const DayLimits&, const DayLimits&) = default;
};

// A teacher's day as the day's rules see it: its lessons' spans, in order of start, without repeats.
struct DayCounts {
    int overDay = 0;
    int overRow = 0;
    int shortDay = 0;
    int firstStart = 0; // of the day's first lesson; meaningful when it has lessons
    int lastEnd = 0;    // of the day's last one
    int lessons = 0;
};
template <class Spans> DayCounts countDay(const DayLimits& limits, const Spans& spans) {
    DayCounts counts;
    int row = 0;
    int rowEnd = -1;
    for (const auto& span : spans) {
        if (counts.lessons == 0)
            counts.firstStart = span.start;
        row = counts.lessons > 0 && span.start <= rowEnd ? row + 1 : 1;
        if (limits.maxInARow >= 0 && row > limits.maxInARow)
            ++counts.overRow;
        rowEnd = std::max(rowEnd, span.end);
        counts.lastEnd = std::max(counts.lastEnd, span.end);
        ++counts.lessons;
    }
    counts.overDay = lessonsOverDay(limits.maxPerDay, counts.lessons);
    counts.shortDay = lessonsShortOfDay(limits.minPerDay, counts.lessons);
    return counts;
}

// The counts of every criterion and their weighted sum.
struct Counts {
    int gaps = 0;
    int daysOff = 0;
    int doubles = 0;
    int undesirable = 0;
    int overDay = 0;
    int overRow = 0;
    int shortDay = 0;
    int rest = 0;
    int subjectSlot = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
};

struct Weights {
    int gaps = 0;
    int daysOff = 0;
    int doubles = 0;
    int undesirable = 0;
    int overDay = 0;
    int overRow = 0;
    int shortDay = 0;
    int rest = 0;
    int subjectSlot = 0;
};

inline long weighted(const Counts& counts, const Weights& weights) {
    return static_cast<long>(weights.gaps) * counts.gaps + static_cast<long>(weights.daysOff) * counts.daysOff +
           static_cast<long>(weights.doubles) * counts.doubles +
           static_cast<long>(weights.undesirable) * counts.undesirable +
           static_cast<long>(weights.overDay) * counts.overDay + static_cast<long>(weights.overRow) * counts.overRow +
           static_cast<long>(weights.shortDay) * counts.shortDay + static_cast<long>(weights.rest) * counts.rest +
           static_cast<long>(weights.subjectSlot) * counts.subjectSlot;
}

} // namespace generation::cost
