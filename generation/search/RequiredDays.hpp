#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "generation/search/FlatProblem.hpp"

namespace generation::search {

// A lesson of a teacher kept out of the search (a locked one) that the rules on the teacher's day still count.
struct FixedLesson {
    int teacher = 0;
    LessonTime time;
};

// The rules on a teacher's day that are requirements and that one lesson more can only break: the lessons of a day,
// the lessons in a row and the rest between two days (cost/Terms.hpp). The placement search keeps every teacher's
// lessons here as it places and takes out items, and refuses a placement that would break one of them, so that it
// places as many lessons as the requirements allow instead of placing lessons that are taken out afterwards. The
// least lessons of a day a teacher comes in is left out: a lesson more never breaks it.
class RequiredDays {
public:
    // On a school of more than 64 slots a day (over all shifts) the search does not see them: the generation then
    // takes out what it leaves broken, as it does for the least lessons of a day.
    RequiredDays(const FlatProblem& flat, const std::vector<FixedLesson>& fixed);

    // Whether any teacher has such a requirement.
    bool active() const { return m_active; }
    // The teacher's lessons of the placement (an index into the flat problem's placements) come in (sign 1) or go
    // out (-1).
    void add(int teacher, int placement, int sign);
    // What the teacher's lessons now break of the requirements on this day and the rest to the day before and the
    // next, counted as the quality counts them (0: nothing).
    int broken(int teacher, int day) const;
    // Whether the placement's lessons more would break more of them than the teacher's timetable now does.
    bool worsens(int teacher, int placement) const;
    // The same with the lessons of these placements (the teacher's, placed) taken out.
    bool worsensWithout(int teacher, int placement, const std::vector<int>& out) const;

private:
    struct Day {
        int counted = 0; // what the requirements count: lessons over the day's and the rows' maximum
        int lessons = 0;
        int firstStart = 0;
        int lastEnd = 0;
    };
    void addTime(int teacher, int day, int position, int sign);
    Day count(int teacher, std::uint64_t mask) const;
    int restShort(int teacher, const Day& today, const Day& tomorrow) const;
    int position(const LessonTime& time) const;

    static constexpr int kDays = 7;
    const FlatProblem& m_flat;
    bool m_active = false;
    bool m_perDay = false;
    bool m_inARow = false;
    bool m_rest = false;
    int m_slots = 0;                   // per track, in m_position
    std::vector<int> m_position;       // (track, slot) -> position in the day's order, -1 outside it
    std::vector<Interval> m_spans;     // per position, by start
    std::vector<int> m_timePosition;   // per time of the flat problem
    std::vector<char> m_limited;       // per teacher: some requirement applies
    std::vector<std::uint8_t> m_taken; // (teacher, day, position) -> lessons there
    std::vector<std::uint64_t> m_mask; // (teacher, day) -> the positions taken
    std::vector<Day> m_days;           // (teacher, day)
    // (teacher, day) -> the answers of worsens() for a lesson more at one position (bit k) and for two at positions
    // k and k + 1, while the days around stay as they are.
    struct Known {
        std::uint64_t one = 0;
        std::uint64_t oneWorse = 0;
        std::uint64_t two = 0;
        std::uint64_t twoWorse = 0;
    };
    mutable std::vector<Known> m_known;
    bool worsensDay(int teacher, int day, std::uint64_t added) const;
    // Whether the teacher's days with these positions taken (per day) count more than now.
    bool worsensWith(int teacher, const std::array<std::uint64_t, 7>& masks, unsigned days) const;
};

} // namespace generation::search
