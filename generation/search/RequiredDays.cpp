#include "generation/search/RequiredDays.hpp"

#include <algorithm>
#include <array>
#include <bit>

#include "generation/cost/Terms.hpp"

namespace generation::search {

namespace {

constexpr int kMostPositions = 64;

} // namespace

RequiredDays::RequiredDays(const FlatProblem& flat, const std::vector<FixedLesson>& fixed)
    : m_flat(flat) {
    const Problem& problem = flat.problem;
    const auto required = [&](cost::Criterion criterion) { return (problem.required & requiredBit(criterion)) != 0; };
    m_perDay = required(cost::Criterion::PerDay);
    m_inARow = required(cost::Criterion::InARow);
    m_rest = required(cost::Criterion::Rest);
    if (!problem.hasDayRules() || !(m_perDay || m_inARow || m_rest))
        return;
    m_limited.assign(problem.teachers.size(), 0);
    bool any = false;
    for (std::size_t t = 0; t < problem.dayLimits.size() && t < m_limited.size(); ++t) {
        const cost::DayLimits& limits = problem.dayLimits[t];
        m_limited[t] = (m_perDay && limits.maxPerDay >= 0) || (m_inARow && limits.maxInARow >= 0) ||
                       (m_rest && limits.restMinutes >= 0);
        any = any || m_limited[t] != 0;
    }
    std::vector<LessonTime> order;
    for (int track = 0; track < static_cast<int>(problem.slotSpans.size()); ++track) {
        m_slots = std::max(m_slots, static_cast<int>(problem.slotSpans[track].size()));
        for (int slot = 0; slot < static_cast<int>(problem.slotSpans[track].size()); ++slot)
            order.push_back({0, track, slot});
    }
    if (!any || order.size() > static_cast<std::size_t>(kMostPositions))
        return;
    m_active = true;
    std::stable_sort(order.begin(), order.end(), [&](const LessonTime& a, const LessonTime& b) {
        const Interval x = problem.slotSpans[a.track][a.slot];
        const Interval y = problem.slotSpans[b.track][b.slot];
        return x.start != y.start ? x.start < y.start : x.end < y.end;
    });
    m_position.assign(problem.slotSpans.size() * static_cast<std::size_t>(m_slots), -1);
    for (std::size_t k = 0; k < order.size(); ++k) {
        m_position[order[k].track * m_slots + order[k].slot] = static_cast<int>(k);
        m_spans.push_back(problem.slotSpans[order[k].track][order[k].slot]);
    }
    for (const LessonTime& time : flat.times)
        m_timePosition.push_back(position(time));
    m_taken.assign(problem.teachers.size() * kDays * m_spans.size(), 0);
    m_mask.assign(problem.teachers.size() * kDays, 0);
    m_days.assign(problem.teachers.size() * kDays, {});
    m_known.assign(problem.teachers.size() * kDays, {});
    for (const FixedLesson& lesson : fixed) {
        const int at = position(lesson.time);
        if (lesson.teacher >= 0 && m_limited[lesson.teacher] && at >= 0)
            addTime(lesson.teacher, lesson.time.day, at, 1);
    }
}

int RequiredDays::position(const LessonTime& time) const {
    if (time.track < 0 || time.slot < 0 || time.slot >= m_slots || time.day < 0 || time.day >= kDays)
        return -1;
    const std::size_t at = static_cast<std::size_t>(time.track) * m_slots + time.slot;
    return at < m_position.size() ? m_position[at] : -1;
}

// As cost::countDay counts a day, over the spans of the positions taken.
RequiredDays::Day RequiredDays::count(int teacher, std::uint64_t mask) const {
    const cost::DayLimits& limits = m_flat.problem.dayLimits[teacher];
    int row = 0;
    int rowEnd = -1;
    int overRow = 0;
    Day result;
    for (std::uint64_t left = mask; left != 0; left &= left - 1) {
        const Interval& span = m_spans[static_cast<std::size_t>(std::countr_zero(left))];
        if (result.lessons == 0)
            result.firstStart = span.start;
        row = result.lessons > 0 && span.start <= rowEnd ? row + 1 : 1;
        if (limits.maxInARow >= 0 && row > limits.maxInARow)
            ++overRow;
        rowEnd = std::max(rowEnd, span.end);
        result.lastEnd = std::max(result.lastEnd, span.end);
        ++result.lessons;
    }
    result.counted = (m_perDay ? cost::lessonsOverDay(limits.maxPerDay, result.lessons) : 0) + (m_inARow ? overRow : 0);
    return result;
}

int RequiredDays::restShort(int teacher, const Day& today, const Day& tomorrow) const {
    if (!m_rest || today.lessons == 0 || tomorrow.lessons == 0)
        return 0;
    return cost::restHoursShort(m_flat.problem.dayLimits[teacher].restMinutes, today.lastEnd, tomorrow.firstStart);
}

void RequiredDays::addTime(int teacher, int day, int position, int sign) {
    const std::size_t at = static_cast<std::size_t>(teacher) * kDays + day;
    std::uint8_t& taken = m_taken[at * m_spans.size() + static_cast<std::size_t>(position)];
    taken = static_cast<std::uint8_t>(taken + sign);
    const std::uint64_t bit = std::uint64_t{1} << position;
    const std::uint64_t mask = taken != 0 ? m_mask[at] | bit : m_mask[at] & ~bit;
    if (mask != m_mask[at]) {
        m_mask[at] = mask;
        m_days[at] = count(teacher, mask);
        m_known[at] = {};
        if (m_rest && day > 0)
            m_known[at - 1] = {};
        if (m_rest && day + 1 < kDays)
            m_known[at + 1] = {};
    }
}

void RequiredDays::add(int teacher, int placement, int sign) {
    if (!m_active || teacher < 0 || !m_limited[teacher])
        return;
    const FlatProblem::Placement& q = m_flat.placements[placement];
    for (int k = q.firstTime; k < q.firstTime + q.timeCount; ++k)
        if (m_timePosition[k] >= 0)
            addTime(teacher, m_flat.times[k].day, m_timePosition[k], sign);
}

int RequiredDays::broken(int teacher, int day) const {
    if (!m_active || teacher < 0 || !m_limited[teacher])
        return 0;
    const Day* days = m_days.data() + static_cast<std::size_t>(teacher) * kDays;
    int result = days[day].counted;
    if (day > 0)
        result += restShort(teacher, days[day - 1], days[day]);
    if (day + 1 < kDays)
        result += restShort(teacher, days[day], days[day + 1]);
    return result;
}

bool RequiredDays::worsensDay(int teacher, int day, std::uint64_t added) const {
    const std::size_t at = static_cast<std::size_t>(teacher) * kDays + day;
    const Day& now = m_days[at];
    const Day after = count(teacher, m_mask[at] | added);
    if (after.counted > now.counted)
        return true;
    if (!m_rest)
        return false;
    const Day* days = m_days.data() + static_cast<std::size_t>(teacher) * kDays;
    return (day > 0 && restShort(teacher, days[day - 1], after) > restShort(teacher, days[day - 1], now)) ||
           (day + 1 < kDays && restShort(teacher, after, days[day + 1]) > restShort(teacher, now, days[day + 1]));
}

bool RequiredDays::worsens(int teacher, int placement) const {
    if (!m_active || teacher < 0 || !m_limited[teacher])
        return false;
    const FlatProblem::Placement& q = m_flat.placements[placement];
    const std::size_t first = static_cast<std::size_t>(teacher) * kDays;
    std::array<std::uint64_t, kDays> added{};
    unsigned days = 0;
    for (int k = q.firstTime; k < q.firstTime + q.timeCount; ++k) {
        const int day = m_flat.times[k].day;
        if (m_timePosition[k] >= 0 && (m_mask[first + day] & (std::uint64_t{1} << m_timePosition[k])) == 0) {
            added[day] |= std::uint64_t{1} << m_timePosition[k];
            days |= 1u << day;
        }
    }
    if (days == 0)
        return false;
    // One day: asked once while the days around stay as they are.
    if ((days & (days - 1)) == 0) {
        const int day = std::countr_zero(days);
        const std::uint64_t bits = added[day];
        const int low = std::countr_zero(bits);
        Known& known = m_known[first + day];
        const bool one = bits == (std::uint64_t{1} << low);
        const bool two = !one && low < kMostPositions - 1 && bits == (std::uint64_t{3} << low);
        if (one || two) {
            std::uint64_t& asked = one ? known.one : known.two;
            std::uint64_t& worse = one ? known.oneWorse : known.twoWorse;
            const std::uint64_t bit = std::uint64_t{1} << low;
            if ((asked & bit) == 0) {
                asked |= bit;
                if (worsensDay(teacher, day, bits))
                    worse |= bit;
            }
            return (worse & bit) != 0;
        }
        return worsensDay(teacher, day, bits);
    }
    std::array<std::uint64_t, kDays> masks;
    for (int day = 0; day < kDays; ++day)
        masks[day] = m_mask[first + day] | added[day];
    return worsensWith(teacher, masks, days);
}

bool RequiredDays::worsensWithout(int teacher, int placement, const std::vector<int>& out) const {
    if (!m_active || teacher < 0 || !m_limited[teacher])
        return false;
    const std::size_t first = static_cast<std::size_t>(teacher) * kDays;
    std::array<std::uint64_t, kDays> masks;
    for (int day = 0; day < kDays; ++day)
        masks[day] = m_mask[first + day];
    unsigned days = 0;
    const std::size_t positions = m_spans.size();
    for (int other : out) {
        const FlatProblem::Placement& o = m_flat.placements[other];
        for (int k = o.firstTime; k < o.firstTime + o.timeCount; ++k) {
            const int day = m_flat.times[k].day;
            const int at = m_timePosition[k];
            if (at >= 0 && m_taken[(first + day) * positions + static_cast<std::size_t>(at)] == 1) {
                masks[day] &= ~(std::uint64_t{1} << at);
                days |= 1u << day;
            }
        }
    }
    const FlatProblem::Placement& q = m_flat.placements[placement];
    for (int k = q.firstTime; k < q.firstTime + q.timeCount; ++k) {
        if (m_timePosition[k] >= 0) {
            masks[m_flat.times[k].day] |= std::uint64_t{1} << m_timePosition[k];
            days |= 1u << m_flat.times[k].day;
        }
    }
    return worsensWith(teacher, masks, days);
}

bool RequiredDays::worsensWith(int teacher, const std::array<std::uint64_t, kDays>& masks, unsigned days) const {
    const std::size_t first = static_cast<std::size_t>(teacher) * kDays;
    const Day* now = m_days.data() + first;
    std::array<Day, kDays> after;
    for (int day = 0; day < kDays; ++day) {
        if ((days & (1u << day)) == 0 || masks[day] == m_mask[first + day]) {
            after[day] = now[day];
            continue;
        }
        after[day] = count(teacher, masks[day]);
        if (after[day].counted > now[day].counted)
            return true;
    }
    if (!m_rest)
        return false;
    for (int day = 0; day + 1 < kDays; ++day)
        if ((days & (3u << day)) != 0 &&
            restShort(teacher, after[day], after[day + 1]) > restShort(teacher, now[day], now[day + 1]))
            return true;
    return false;
}

} // namespace generation::search
