#include "exact/Models.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "exact/BlockModel.hpp"

namespace exact {

using namespace generation::search;

namespace {

constexpr double kInfinity = 1e30;
// The most slots of a teacher's day in a track that are modelled as patterns (2 to the power of it columns).
constexpr int kPatternSlots = 8;
// The most days of a teacher's week that are modelled as sets (2 to the power of it columns).
constexpr int kWeekDays = 7;

// A locked item placed in the given timetable stays as it is; every other item is the programme's.
std::vector<ItemRule> placementRules(const Problem& problem, const Assignment& given) {
    std::vector<ItemRule> rules(problem.items.size(), ItemRule::Choose);
    for (std::size_t i = 0; i < problem.items.size(); ++i)
        if (problem.items[i].fixed && given.items[i].placed())
            rules[i] = ItemRule::Leave;
    return rules;
}

// Lessons of the items left out, as given.
int lessonsLeftOut(const Problem& problem, const Assignment& given, const std::vector<ItemRule>& rules) {
    int lessons = 0;
    for (std::size_t i = 0; i < problem.items.size(); ++i)
        if (rules[i] == ItemRule::Leave && given.items[i].placed())
            lessons += problem.items[i].lessons;
    return lessons;
}

// The requirements on the teachers' days over the programme's blocks, as generation::cost::countDay counts a day: per
// teacher, day and slot span, the lessons there (the blocks' columns plus the lessons left out, a constant). At most
// the day's maximum on a day; at most the row's maximum in each run of one more spans that follow each other without a
// break; a day with lessons has at least the least (a binary column says whether the day has any); and no two
// lessons on one day and the next closer than the rest. Where two tracks' spans overlap, rows are only counted along
// runs of spans that do not: the bound may be loose there, never too tight.
void addDayRequirements(const Problem& problem, const Assignment& given, const BlockModel& blocks, Mip& mip) {
    if (!problem.hasDayRules())
        return;
    const auto required = [&](generation::cost::Criterion criterion) {
        return (problem.required & requiredBit(criterion)) != 0;
    };
    const bool perDay = required(generation::cost::Criterion::PerDay);
    const bool inARow = required(generation::cost::Criterion::InARow);
    const bool fewest = required(generation::cost::Criterion::ShortDay);
    const bool rest = required(generation::cost::Criterion::Rest);
    const auto limited = [&](int teacher) {
        if (teacher < 0 || teacher >= static_cast<int>(problem.dayLimits.size()))
            return false;
        const generation::cost::DayLimits& l = problem.dayLimits[teacher];
        return (perDay && l.maxPerDay >= 0) || (inARow && l.maxInARow >= 0) || (fewest && l.minPerDay > 1) ||
               (rest && l.restMinutes >= 0);
    };
    struct Busy {
        double constant = 0.0;
        Mip::Terms terms;
    };
    // (teacher, day) -> (start, end) of a span -> the lessons there
    std::map<std::pair<int, int>, std::map<std::pair<int, int>, Busy>> days;
    const auto at = [&](int teacher, const LessonTime& time) -> Busy& {
        const auto span = problem.slotSpans.at(time.track).at(time.slot);
        return days[{teacher, time.day}][{span.start, span.end}];
    };
    for (const BlockModel::Block& block : blocks.blocks()) {
        const int teacher = problem.items[block.item].teacher;
        if (limited(teacher))
            for (const LessonTime& time : block.placement->times)
                at(teacher, time).terms.emplace_back(block.column, 1.0);
    }
    for (std::size_t i = 0; i < problem.items.size(); ++i) {
        const ItemChoice& choice = given.items[i];
        const int teacher = problem.items[i].teacher;
        if (blocks.inModel(static_cast<int>(i)) || !choice.placed() || !limited(teacher))
            continue;
        const Option& option = problem.items[i].options[choice.option];
        for (std::size_t p = 0; p < option.parts.size(); ++p)
            for (const LessonTime& time : option.parts[p].placements[choice.placements[p]].times)
                at(teacher, time).constant += 1.0;
    }
    // The lessons of these spans <= most.
    const auto atMost = [&mip](const std::vector<const Busy*>& spans, double most) {
        Mip::Terms row;
        for (const Busy* busy : spans) {
            row.insert(row.end(), busy->terms.begin(), busy->terms.end());
            most -= busy->constant;
        }
        if (!row.empty())
            mip.addRow(row, -kInfinity, most);
    };
    for (const auto& [key, spans] : days) {
        const auto [teacher, day] = key;
        const generation::cost::DayLimits& limits = problem.dayLimits[teacher];
        std::vector<const Busy*> all;
        std::vector<std::pair<int, int>> times;
        for (const auto& [time, busy] : spans) {
            all.push_back(&busy);
            times.push_back(time);
        }
        if (perDay && limits.maxPerDay >= 0)
            atMost(all, limits.maxPerDay);
        if (inARow && limits.maxInARow >= 0) {
            const std::size_t length = static_cast<std::size_t>(limits.maxInARow) + 1;
            for (std::size_t first = 0; first + length <= all.size(); ++first) {
                bool row = true;
                int end = times[first].second;
                for (std::size_t k = first + 1; k < first + length && row; ++k) {
                    row = times[k].first <= end && times[k].first >= times[k - 1].second;
                    end = std::max(end, times[k].second);
                }
                if (row)
                    atMost({all.begin() + static_cast<std::ptrdiff_t>(first),
                            all.begin() + static_cast<std::ptrdiff_t>(first + length)},
                           limits.maxInARow);
            }
        }
        if (fewest && limits.minPerDay > 1) {
            // least * comes <= lessons <= spans * comes
            const int comes = mip.addBinary(0.0);
            Mip::Terms low{{comes, -static_cast<double>(limits.minPerDay)}};
            Mip::Terms high{{comes, -static_cast<double>(all.size())}};
            double constant = 0.0;
            for (const Busy* busy : all) {
                low.insert(low.end(), busy->terms.begin(), busy->terms.end());
                high.insert(high.end(), busy->terms.begin(), busy->terms.end());
                constant += busy->constant;
            }
            mip.addRow(low, -constant, kInfinity);
            mip.addRow(high, -kInfinity, -constant);
        }
        const auto next = days.find({teacher, day + 1});
        if (rest && limits.restMinutes >= 0 && next != days.end())
            for (std::size_t k = 0; k < all.size(); ++k)
                for (const auto& [time, busy] : next->second)
                    if (generation::cost::restHoursShort(limits.restMinutes, times[k].second, time.first) > 0)
                        atMost({all[k], &busy}, 1.0);
    }
}

Mip placementMip(const Problem& problem, const Assignment& given, std::optional<BlockModel>& blocks) {
    Mip mip;
    mip.setMaximize(true);
    const std::vector<ItemRule> rules = placementRules(problem, given);
    blocks.emplace(problem, given, rules, mip);
    for (std::size_t i = 0; i < problem.items.size(); ++i)
        if (blocks->placedColumn(static_cast<int>(i)) >= 0)
            mip.addObjective(blocks->placedColumn(static_cast<int>(i)), problem.items[i].lessons);
    addDayRequirements(problem, given, *blocks, mip);
    return mip;
}

// The quality criteria over the programme's blocks, as qualityCost counts them, for the teachers of the items in
// the programme (the others' cost does not change). A teacher is busy at a time by the blocks there plus the
// lessons left out that are already there. Every criterion is counted exactly at an integer point but the rest
// between two days, which counts nothing here; the objective is thus never above the cost of the programme's share
// of the timetable (its teachers' criteria and its items' own), which is what the bound adds to the rest's.
class CostTerms {
public:
    CostTerms(const Problem& problem, const Assignment& given, const BlockModel& blocks, Mip& mip)
        : m_problem(problem)
        , m_mip(mip) {
        const QualityWeights& w = problem.weights;
        for (std::size_t i = 0; i < problem.items.size(); ++i)
            if (blocks.inModel(static_cast<int>(i)) && problem.items[i].teacher >= 0)
                m_teachers.insert(problem.items[i].teacher);
        for (const BlockModel::Block& block : blocks.blocks()) {
            const int teacher = problem.items[block.item].teacher;
            const double own = w.undesirable * block.placement->undesirable + w.subjectSlot * block.placement->avoided;
            if (own > 0)
                mip.addObjective(block.column, own);
            if (teacher < 0)
                continue;
            for (const LessonTime& time : block.placement->times)
                m_busy[{teacher, time.day, time.track, time.slot}].terms.emplace_back(block.column, 1.0);
        }
        for (std::size_t i = 0; i < problem.items.size(); ++i) {
            const ItemChoice& choice = given.items[i];
            const int teacher = problem.items[i].teacher;
            if (blocks.inModel(static_cast<int>(i)) || !choice.placed() || m_teachers.count(teacher) == 0)
                continue;
            const Option& option = problem.items[i].options[choice.option];
            for (std::size_t p = 0; p < option.parts.size(); ++p)
                for (const LessonTime& time : option.parts[p].placements[choice.placements[p]].times)
                    m_busy[{teacher, time.day, time.track, time.slot}].constant += 1.0;
        }
        if (w.gaps > 0)
            addGaps(w.gaps);
        for (const BlockModel::Block& block : blocks.blocks())
            m_itemPlaced[block.item] = blocks.placedColumn(block.item);
        if (w.days > 0) {
            collectItemDays(blocks);
            for (int t : m_teachers)
                addDays(t, w.days);
        }
        addBlockCounts(blocks);
        if (w.doubles > 0)
            addDoubles(blocks, w.doubles);
        if (problem.hasDayRules() && (w.overDay > 0 || w.overRow > 0 || w.shortDay > 0))
            for (int t : m_teachers)
                addDayRules(t);
    }

    // The teachers whose criteria the programme counts.
    const std::set<int>& teachers() const { return m_teachers; }

private:
    struct Busy {
        double constant = 0.0;
        Mip::Terms terms;
    };
    using Time = std::tuple<int, int, int, int>; // teacher, day, track, slot

    // Per teacher, day and track: f (a lesson at or before the slot), l (at or after it), and the idle slot
    // g >= f + l - 1 - busy between the first and the last slot the teacher may be busy.
    void addGaps(int weight) {
        std::map<std::tuple<int, int, int>, std::vector<int>> slots;
        for (const auto& [time, busy] : m_busy)
            slots[{std::get<0>(time), std::get<1>(time), std::get<2>(time)}].push_back(std::get<3>(time));
        for (const auto& [key, taken] : slots) {
            const auto [teacher, day, track] = key;
            const int first = *std::min_element(taken.begin(), taken.end());
            const int last = *std::max_element(taken.begin(), taken.end());
            if (last - first < 2)
                continue;
            if (addDayPatterns(key, taken, weight))
                continue;
            std::vector<int> before(last - first + 1), after(last - first + 1);
            for (int s = first; s <= last; ++s) {
                before[s - first] = m_mip.addColumn(0.0, 1.0, 0.0, false);
                after[s - first] = m_mip.addColumn(0.0, 1.0, 0.0, false);
            }
            for (int s = first; s <= last; ++s) {
                const Busy* busy = busyAt({teacher, day, track, s});
                const int f = before[s - first];
                const int l = after[s - first];
                atLeastBusy(f, busy, 0.0);
                atLeastBusy(l, busy, 0.0);
                if (s > first)
                    m_mip.addRow({{f, 1.0}, {before[s - first - 1], -1.0}}, 0.0, kInfinity);
                if (s < last)
                    m_mip.addRow({{l, 1.0}, {after[s - first + 1], -1.0}}, 0.0, kInfinity);
                if (s == first || s == last)
                    continue;
                const int g = m_mip.addColumn(0.0, 1.0, weight, false);
                Mip::Terms row{{g, 1.0}, {f, -1.0}, {l, -1.0}};
                double constant = 0.0;
                if (busy != nullptr) {
                    row.insert(row.end(), busy->terms.begin(), busy->terms.end());
                    constant = busy->constant;
                }
                m_mip.addRow(row, -1.0 - constant, kInfinity);
            }
        }
    }

    // The teacher's day in the track as one of its patterns, the slots it may be busy in, each with its idle slots:
    // a column per pattern, the patterns adding up to one and, at each slot, those that hold it to the busy there.
    // Tighter than f and l (the linear relaxation mixes whole days of the teacher, not slot by slot), for a day of
    // a few slots; false (nothing added) when the teacher may be busy in too many, or twice at once.
    bool addDayPatterns(const std::tuple<int, int, int>& key, std::vector<int> slots, int weight) {
        const auto [teacher, day, track] = key;
        std::sort(slots.begin(), slots.end());
        const int count = static_cast<int>(slots.size());
        if (count > kPatternSlots)
            return false;
        unsigned required = 0; // the slots of the lessons left out
        for (int k = 0; k < count; ++k) {
            const Busy* busy = busyAt({teacher, day, track, slots[k]});
            if (busy->constant > 1.0 || (busy->constant > 0.0 && !busy->terms.empty()))
                return false;
            if (busy->constant > 0.0)
                required |= 1u << k;
        }
        Mip::Terms all;
        std::vector<Mip::Terms> holding(count);
        for (unsigned mask = 0; mask < (1u << count); ++mask) {
            if ((mask & required) != required)
                continue;
            int gaps = 0;
            if (mask != 0) {
                const int low = std::countr_zero(mask);
                const int high = 31 - std::countl_zero(mask);
                gaps = generation::cost::gapsOfSpan(slots[low], slots[high], std::popcount(mask));
            }
            const int column = m_mip.addColumn(0.0, 1.0, weight * gaps, false);
            all.emplace_back(column, 1.0);
            for (int k = 0; k < count; ++k)
                if ((mask & (1u << k)) != 0)
                    holding[k].emplace_back(column, 1.0);
            if (mask == 0)
                m_idleDay[{teacher, day}].push_back(column);
        }
        m_mip.addRow(all, 1.0, 1.0);
        for (int k = 0; k < count; ++k) {
            const Busy* busy = busyAt({teacher, day, track, slots[k]});
            Mip::Terms row = holding[k];
            for (const auto& [column, coefficient] : busy->terms)
                row.emplace_back(column, -coefficient);
            m_mip.addRow(row, busy->constant, busy->constant);
        }
        return true;
    }

    // The teacher's busy times of each day.
    std::map<int, std::vector<std::pair<Time, const Busy*>>> busyByDay(int teacher) const {
        std::map<int, std::vector<std::pair<Time, const Busy*>>> days;
        for (auto it = m_busy.lower_bound({teacher, -1, -1, -1});
             it != m_busy.end() && std::get<0>(it->first) == teacher; ++it)
            days[std::get<1>(it->first)].emplace_back(it->first, &it->second);
        return days;
    }

    // z_d: the teacher has a lesson on day d (at least each busy time, at most their sum when a minimum is
    // wished); the days above the maximum and below the minimum weigh.
    void addDays(int teacher, int weight) {
        const TeacherWish& wish = m_problem.teachers[teacher];
        if (wish.minDays < 0 && wish.maxDays < 0)
            return;
        Mip::Terms count;
        std::vector<WeekDay> week;
        bool twiceAtOnce = false;
        for (const auto& [day, times] : busyByDay(teacher)) {
            const int z = m_mip.addColumn(0.0, 1.0, 0.0, false);
            count.emplace_back(z, 1.0);
            Mip::Terms atMost{{z, 1.0}};
            double constant = 0.0;
            for (const auto& [time, busy] : times) {
                atLeastBusy(z, busy, 0.0);
                for (const auto& [column, coefficient] : busy->terms)
                    atMost.emplace_back(column, -coefficient);
                constant += busy->constant;
                twiceAtOnce = twiceAtOnce || busy->constant > 1.0;
            }
            week.push_back({z, static_cast<int>(times.size()), constant});
            if (wish.minDays >= 0)
                m_mip.addRow(atMost, -kInfinity, constant);
            // A day with a block of one of the teacher's items: z at least the item's blocks that day (their sum is
            // at most one; the busy times alone let the relaxation spread a block over the day's slots).
            if (const auto items = m_itemDays.find({teacher, day}); items != m_itemDays.end())
                for (const Mip::Terms& terms : items->second) {
                    Mip::Terms row{{z, 1.0}};
                    for (const auto& [column, coefficient] : terms)
                        row.emplace_back(column, -coefficient);
                    m_mip.addRow(row, 0.0, kInfinity);
                }
            // A day with lessons in a track: z at least one less the track's empty pattern.
            const auto idle = m_idleDay.find({teacher, day});
            if (idle != m_idleDay.end())
                for (const int empty : idle->second)
                    m_mip.addRow({{z, 1.0}, {empty, 1.0}}, 1.0, kInfinity);
        }
        if (!twiceAtOnce)
            addWeeks(teacher, week);
        if (wish.maxDays >= 0) {
            const int over = m_mip.addColumn(0.0, kInfinity, weight, false);
            Mip::Terms row = count;
            for (auto& [column, coefficient] : row)
                coefficient = -coefficient;
            row.emplace_back(over, 1.0);
            m_mip.addRow(row, -wish.maxDays, kInfinity);
        }
        if (wish.minDays >= 0) {
            const int under = m_mip.addColumn(0.0, kInfinity, weight, false);
            Mip::Terms row = count;
            row.emplace_back(under, 1.0);
            m_mip.addRow(row, wish.minDays, kInfinity);
        }
    }

    // A day the teacher may be busy on: its z, the times it may be busy at, the lessons left out there.
    struct WeekDay {
        int z = 0;
        int slots = 0;
        double taken = 0.0;
    };

    // The teacher's week as the set of its days with lessons: a column per set (those holding the days of the
    // lessons left out), the sets adding up to one and each day's z to the sets that hold it, and the teacher's
    // lessons (of the items placed, and those left out) within the times of the set's days. The relaxation then
    // mixes weeks that hold the lessons, not days a fraction each.
    void addWeeks(int teacher, const std::vector<WeekDay>& week) {
        const int days = static_cast<int>(week.size());
        if (days == 0 || days > kWeekDays)
            return;
        Mip::Terms all;
        std::vector<Mip::Terms> holding(days);
        Mip::Terms fit; // the lessons less the times of the set's days
        for (unsigned set = 0; set < (1u << days); ++set) {
            bool holdsTaken = true;
            for (int k = 0; k < days; ++k)
                holdsTaken = holdsTaken && (week[k].taken == 0.0 || (set & (1u << k)) != 0);
            if (!holdsTaken)
                continue;
            const int column = m_mip.addColumn(0.0, 1.0, 0.0, false);
            all.emplace_back(column, 1.0);
            int slots = 0;
            for (int k = 0; k < days; ++k)
                if ((set & (1u << k)) != 0) {
                    holding[k].emplace_back(column, 1.0);
                    slots += week[k].slots;
                }
            fit.emplace_back(column, -static_cast<double>(slots));
        }
        m_mip.addRow(all, 1.0, 1.0);
        for (int k = 0; k < days; ++k) {
            Mip::Terms row = holding[k];
            row.emplace_back(week[k].z, -1.0);
            m_mip.addRow(row, 0.0, 0.0);
        }
        double lessons = 0.0;
        for (const WeekDay& day : week)
            lessons += day.taken;
        for (const auto& [item, placed] : m_itemPlaced) {
            if (m_problem.items[item].teacher != teacher)
                continue;
            if (placed >= 0)
                fit.emplace_back(placed, m_problem.items[item].lessons);
            else
                lessons += m_problem.items[item].lessons;
        }
        m_mip.addRow(fit, -kInfinity, -lessons);
    }

    // The blocks of each item on each day, where the item's day resource keeps them to one: (teacher, day) -> the
    // blocks of each such resource.
    void collectItemDays(const BlockModel& blocks) {
        std::map<int, std::pair<std::pair<int, int>, Mip::Terms>> byResource;
        for (const BlockModel::Block& block : blocks.blocks()) {
            const int teacher = m_problem.items[block.item].teacher;
            const auto& times = block.placement->times;
            if (teacher < 0 || times.empty())
                continue;
            const int day = times.front().day;
            if (std::any_of(times.begin(), times.end(), [day](const LessonTime& time) { return time.day != day; }))
                continue;
            for (const int r : block.placement->resources)
                if (m_problem.resources[r] == ResourceKind::ItemDay) {
                    auto& [key, terms] = byResource[r];
                    key = {teacher, day};
                    terms.emplace_back(block.column, 1.0);
                }
        }
        for (auto& [resource, entry] : byResource)
            m_itemDays[entry.first].push_back(std::move(entry.second));
    }

    // An item of L lessons in blocks of at most B lessons takes at least ceil(L / B) blocks when placed (the linear
    // relaxation would take L / B, and so fewer days of its teacher).
    void addBlockCounts(const BlockModel& blocks) {
        std::map<int, std::pair<int, Mip::Terms>> items; // item -> its longest block, its blocks
        for (const BlockModel::Block& block : blocks.blocks()) {
            auto& [longest, terms] = items[block.item];
            longest = std::max(longest, block.lessons);
            terms.emplace_back(block.column, 1.0);
        }
        for (auto& [item, entry] : items) {
            const int least = (m_problem.items[item].lessons + entry.first - 1) / entry.first;
            if (least <= 1)
                continue;
            Mip::Terms row = entry.second;
            const int placed = blocks.placedColumn(item);
            if (placed >= 0)
                row.emplace_back(placed, -least);
            m_mip.addRow(row, placed >= 0 ? 0.0 : least, kInfinity);
        }
    }

    // Per item that wants doubles: missing >= wanted - the doubles of its blocks, beyond >= the doubles - wanted.
    void addDoubles(const BlockModel& blocks, int weight) {
        std::map<int, Mip::Terms> formed;
        for (const BlockModel::Block& block : blocks.blocks())
            if (block.placement->doubles > 0)
                formed[block.item].emplace_back(block.column, block.placement->doubles);
        for (std::size_t i = 0; i < m_problem.items.size(); ++i) {
            const int wanted = m_problem.items[i].doublesWanted;
            if (!blocks.inModel(static_cast<int>(i)) || wanted <= 0)
                continue;
            Mip::Terms row = formed[static_cast<int>(i)];
            row.emplace_back(m_mip.addColumn(0.0, kInfinity, weight, false), 1.0);
            m_mip.addRow(row, wanted, kInfinity);
            Mip::Terms beyond = formed[static_cast<int>(i)];
            beyond.emplace_back(m_mip.addColumn(0.0, kInfinity, weight, false), -1.0);
            m_mip.addRow(beyond, -kInfinity, wanted);
        }
    }

    // The rules on the teacher's day, told by the spans of the slots as qualityCost tells them: u_s, a lesson in
    // span s (at least each busy time there, at most their sum); each lesson beyond the day's maximum (over >= sum u -
    // max), short of its minimum on a day with lessons (short >= min z - sum u, z at least each u), and beyond the
    // row's maximum (for each run of max + 1 spans one straight after the other, over >= sum u - max: a run all taken
    // ends in a lesson beyond the maximum, and two runs end in two).
    void addDayRules(int teacher) {
        const generation::cost::DayLimits& limits = m_problem.dayLimits.at(teacher);
        const QualityWeights& w = m_problem.weights;
        const bool perDay = limits.maxPerDay >= 0 && w.overDay > 0;
        const bool inARow = limits.maxInARow >= 0 && w.overRow > 0;
        const bool shortDay = limits.minPerDay >= 0 && w.shortDay > 0;
        if (!perDay && !inARow && !shortDay)
            return;
        for (const auto& [day, times] : busyByDay(teacher)) {
            std::map<std::pair<int, int>, int> spans; // start, end -> u
            std::map<int, Mip::Terms> atMost;         // u -> u less the busy times in its span
            std::map<int, double> constants;          // u -> the lessons left out in its span
            for (const auto& [time, busy] : times) {
                const generation::Interval span = m_problem.slotSpans.at(std::get<2>(time)).at(std::get<3>(time));
                const auto [found, added] = spans.try_emplace({span.start, span.end}, -1);
                if (added) {
                    found->second = m_mip.addColumn(0.0, 1.0, 0.0, false);
                    atMost[found->second].emplace_back(found->second, 1.0);
                }
                atLeastBusy(found->second, busy, 0.0);
                for (const auto& [column, coefficient] : busy->terms)
                    atMost[found->second].emplace_back(column, -coefficient);
                constants[found->second] += busy->constant;
            }
            // u no more than the busy times (the day's minimum would have it up).
            if (shortDay)
                for (const auto& [u, row] : atMost)
                    m_mip.addRow(row, -kInfinity, constants[u]);
            Mip::Terms lessons;
            for (const auto& [span, u] : spans)
                lessons.emplace_back(u, 1.0);
            const int count = static_cast<int>(lessons.size());
            if (perDay && count > limits.maxPerDay)
                atLeast(lessons, limits.maxPerDay, w.overDay);
            if (shortDay && limits.minPerDay > 1) {
                const int z = m_mip.addColumn(0.0, 1.0, 0.0, false);
                for (const auto& [u, one] : lessons)
                    m_mip.addRow({{z, 1.0}, {u, -1.0}}, 0.0, kInfinity);
                const int under = m_mip.addColumn(0.0, kInfinity, w.shortDay, false);
                Mip::Terms row{{under, 1.0}, {z, -static_cast<double>(limits.minPerDay)}};
                row.insert(row.end(), lessons.begin(), lessons.end());
                m_mip.addRow(row, 0.0, kInfinity);
            }
            if (inARow && count > limits.maxInARow) {
                const std::vector<std::pair<std::pair<int, int>, int>> order(spans.begin(), spans.end());
                const int run = limits.maxInARow + 1;
                for (int first = 0; first + run <= count; ++first) {
                    bool straight = true;
                    int end = order[first].first.second;
                    Mip::Terms window{{order[first].second, 1.0}};
                    for (int k = first + 1; k < first + run && straight; ++k) {
                        straight = order[k].first.first <= end;
                        end = std::max(end, order[k].first.second);
                        window.emplace_back(order[k].second, 1.0);
                    }
                    if (straight)
                        atLeast(window, limits.maxInARow, w.overRow);
                }
            }
        }
    }

    // A column of the given weight at least the sum of the terms less the limit.
    void atLeast(const Mip::Terms& terms, int limit, int weight) {
        Mip::Terms row{{m_mip.addColumn(0.0, kInfinity, weight, false), 1.0}};
        for (const auto& [column, coefficient] : terms)
            row.emplace_back(column, -coefficient);
        m_mip.addRow(row, -limit, kInfinity);
    }

    const Busy* busyAt(const Time& time) const {
        const auto found = m_busy.find(time);
        return found == m_busy.end() ? nullptr : &found->second;
    }
    // column >= the busy expression (+ shift).
    void atLeastBusy(int column, const Busy* busy, double shift) {
        if (busy == nullptr)
            return;
        Mip::Terms row{{column, 1.0}};
        for (const auto& [c, coefficient] : busy->terms)
            row.emplace_back(c, -coefficient);
        m_mip.addRow(row, busy->constant + shift, kInfinity);
    }

    const Problem& m_problem;
    Mip& m_mip;
    std::set<int> m_teachers;
    std::map<Time, Busy> m_busy;
    std::map<int, int> m_itemPlaced; // item with blocks -> its column when it may stay out, -1 otherwise
    std::map<std::pair<int, int>, std::vector<Mip::Terms>> m_itemDays; // teacher, day -> each item's blocks there
    std::map<std::pair<int, int>, std::vector<int>> m_idleDay;         // teacher, day -> each track's empty pattern
};

bool betterThan(int placed, int cost, int otherPlaced, int otherCost) {
    return placed > otherPlaced || (placed == otherPlaced && cost < otherCost);
}

CostAnswer solveCost(const Problem& problem, const Assignment& given, const std::vector<ItemRule>& rules,
                     int lessonsAtLeast, const Limits& limits) {
    CostAnswer answer;
    answer.assignment = given;
    answer.placedLessons = placedLessons(problem, given);
    answer.quality = qualityCost(problem, given);
    Mip mip;
    const BlockModel blocks(problem, given, rules, mip);
    CostTerms terms(problem, given, blocks, mip);
    if (lessonsAtLeast >= 0) {
        Mip::Terms row;
        for (std::size_t i = 0; i < problem.items.size(); ++i)
            if (blocks.placedColumn(static_cast<int>(i)) >= 0)
                row.emplace_back(blocks.placedColumn(static_cast<int>(i)), problem.items[i].lessons);
        mip.addRow(row, lessonsAtLeast - lessonsLeftOut(problem, given, rules), kInfinity);
    }
    std::vector<double> start(mip.columns(), 0.0);
    bool representable = true;
    for (std::size_t i = 0; i < problem.items.size(); ++i)
        if (blocks.inModel(static_cast<int>(i)))
            representable = blocks.setValues(static_cast<int>(i), given.items[i], start) && representable;
    if (representable && mip.objectiveWithIntegers(start))
        mip.setStart(start);
    // No nodes: the linear relaxation's bound alone (large schools, where the root of a search would take long).
    Mip::Solution solution;
    if (limits.nodes == 0) {
        if (const auto relaxed = mip.relaxation(limits))
            solution.bound = *relaxed;
        else
            solution.bound = -kInfinity;
    } else {
        solution = mip.solve(limits);
    }
    if (solution.feasible) {
        if (auto found = blocks.assignmentOf(solution.values)) {
            const int placed = placedLessons(problem, *found);
            const QualityCost quality = qualityCost(problem, *found);
            if (betterThan(placed, quality.total, answer.placedLessons, answer.quality.total)) {
                answer.assignment = std::move(*found);
                answer.placedLessons = placed;
                answer.quality = quality;
            }
        }
    }
    if (solution.feasible || solution.infeasible || solution.bound > -kInfinity / 2) {
        // The cost of the rest of the timetable: the teachers the programme does not count, the items left out.
        std::vector<char> teachersOutside(problem.teachers.size(), 1);
        for (int t : terms.teachers())
            teachersOutside[t] = 0;
        std::vector<char> itemsOutside(problem.items.size(), 1);
        for (std::size_t i = 0; i < problem.items.size(); ++i)
            itemsOutside[i] = blocks.inModel(static_cast<int>(i)) ? 0 : 1;
        const int outside = qualityCost(problem, given, teachersOutside, itemsOutside).total;
        answer.bound = static_cast<int>(std::ceil(outside + solution.bound - 1e-6));
        if (solution.infeasible)
            answer.bound = 0; // the given timetable is feasible: the solver's word is not to be trusted
        answer.bound = std::clamp(answer.bound, 0, answer.quality.total);
    }
    answer.optimal = answer.bound == answer.quality.total;
    return answer;
}

} // namespace

Mip placementProgramme(const Problem& problem, const Assignment& given) {
    std::optional<BlockModel> blocks;
    return placementMip(problem, given, blocks);
}

PlacementAnswer mostLessons(const Problem& problem, const Assignment& given, const Limits& limits,
                            bool onlyWhenUseful) {
    std::optional<BlockModel> blocks;
    Mip mip = placementMip(problem, given, blocks);
    const std::vector<ItemRule> rules = placementRules(problem, given);
    const int outside = lessonsLeftOut(problem, given, rules);
    PlacementAnswer answer;
    answer.lessons = placedLessons(problem, given);
    // The trivial bound: the items that have some block.
    int possible = outside;
    std::vector<char> hasBlock(problem.items.size(), 0);
    for (const BlockModel::Block& block : blocks->blocks())
        hasBlock[block.item] = 1;
    for (std::size_t i = 0; i < problem.items.size(); ++i)
        if (rules[i] != ItemRule::Leave && hasBlock[i] != 0)
            possible += problem.items[i].lessons;
    answer.bound = std::max(possible, answer.lessons);
    // No start from the given timetable (it stays the answer unless the solver places more): with one, CBC does
    // without its preprocessing, and its bound then stays far longer above the most that can be placed (BrazilInstance5
    // NÃO GEMINADA: 285 proved in a few seconds without, still 287 after 20 with).
    // The relaxation first: when it proves the given timetable best, or (onlyWhenUseful) proves no less than the
    // trivial bound, the search needs nothing more from the programme.
    if (const auto relaxed = mip.relaxation(limits))
        answer.bound = std::min(answer.bound, outside + static_cast<int>(std::floor(*relaxed + 1e-6)));
    answer.bound = std::max(answer.bound, answer.lessons);
    if (answer.bound > answer.lessons && (answer.bound < possible || !onlyWhenUseful)) {
        const Mip::Solution solution = mip.solve(limits);
        if (solution.feasible) {
            const int lessons = outside + static_cast<int>(std::lround(solution.objective));
            if (lessons > answer.lessons) {
                if (auto found = blocks->assignmentOf(solution.values)) {
                    answer.lessons = lessons;
                    answer.assignment = std::move(found);
                }
            }
        }
        if (solution.feasible || solution.optimal)
            answer.bound = std::min(answer.bound, outside + static_cast<int>(std::floor(solution.bound + 1e-6)));
        answer.bound = std::max(answer.bound, answer.lessons);
    }
    answer.optimal = answer.bound == answer.lessons;
    return answer;
}

CostAnswer improvePart(const Problem& problem, const Assignment& given, const std::vector<char>& free,
                       const Limits& limits) {
    std::vector<ItemRule> rules(problem.items.size(), ItemRule::Leave);
    for (std::size_t i = 0; i < problem.items.size(); ++i)
        if (free[i] != 0 && !problem.items[i].fixed && given.items[i].placed())
            rules[i] = ItemRule::Place;
    return solveCost(problem, given, rules, -1, limits);
}

CostAnswer leastCost(const Problem& problem, const Assignment& given, const Limits& limits) {
    const std::vector<ItemRule> rules = placementRules(problem, given);
    return solveCost(problem, given, rules, placedLessons(problem, given), limits);
}

} // namespace exact
