#include "generation/search/QualitySearch.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <span>
#include <stdexcept>

#include "generation/cost/Terms.hpp"

namespace generation::search {

namespace {

constexpr int kDays = 7;
constexpr int kMaskSlots = 64;
// The budget is counted in moves, so that the same data always gives the same timetable: what a second of the time
// limit buys (about 0.7 million moves a second on the 325-lesson school of the benchmark), and no more than a
// number per block of the problem, beyond which small schools gain little.
constexpr double kIterationsPerSecond = 500'000.0;
constexpr std::uint64_t kIterationsPerPart = 80'000;
// The budget goes to coolings of lengths that do not depend on it, each from the best timetable so far: the first
// one hot and this long, the others from a lower temperature (they rework the best timetable rather than start
// afresh), each twice as long as the last up to the longest. A larger budget so goes the same way further.
constexpr std::uint64_t kFirstCooling = 1'000'000;
constexpr int kCoolingDoublings = 4;

int gapsOf(std::uint64_t mask, int taken) {
    return cost::gapsOfMask(mask, taken);
}

int daysOff(const TeacherWish& wish, int days) {
    return cost::daysOff(wish.minDays, wish.maxDays, days);
}

} // namespace

QualitySearch::QualitySearch(const FlatProblem& flat, const Settings& settings)
    : m_flat(flat)
    , m_problem(flat.problem)
    , m_settings(settings)
    , m_random(settings.seed ^ 0x9a11'7e5eULL)
    , m_report(settings) {
    const QualityWeights& w = m_problem.weights;
    const long heaviest = w.heaviestWish(m_problem.required);
    // A clash or a missing lesson outweighs any single criterion, so that the walk comes back to clash-free
    // timetables with every lesson, yet may cross a clash to get out of a valley.
    m_heaviest = heaviest;
    m_clashWeight = 3 * heaviest + 3;
    const std::size_t items = m_problem.items.size();
    m_option.assign(items, -1);
    m_placements.resize(items);
    m_occupancy.assign(m_problem.resources.size(), 0);
    m_holders.resize(m_problem.resources.size());
    m_remembered.assign(items, 0);
    for (const LessonTime& time : flat.times) {
        m_tracks = std::max(m_tracks, time.track + 1);
        m_slots = std::max(m_slots, std::min(time.slot + 1, kMaskSlots));
    }
    const std::size_t teachers = m_problem.teachers.size();
    m_lessonsAt.assign(teachers * kDays * m_tracks * m_slots, 0);
    m_mask.assign(teachers * kDays * m_tracks, 0);
    m_taken.assign(teachers * kDays * m_tracks, 0);
    m_lessonsOfDay.assign(teachers * kDays, 0);
    m_days.assign(teachers, 0);
    m_doubles.assign(items, 0);
    for (std::size_t t = 0; t < teachers; ++t) {
        m_daysOff += daysOff(m_problem.teachers[t], 0);
    }
    m_dayRules = m_problem.hasDayRules();
    if (m_dayRules) {
        for (int track = 0; track < static_cast<int>(m_problem.slotSpans.size()) && track < m_tracks; ++track)
            for (int slot = 0; slot < static_cast<int>(m_problem.slotSpans[track].size()) && slot < m_slots; ++slot)
                m_dayOrder.push_back({0, track, slot});
        std::stable_sort(m_dayOrder.begin(), m_dayOrder.end(), [this](const LessonTime& a, const LessonTime& b) {
            const Interval x = m_problem.slotSpans[a.track][a.slot];
            const Interval y = m_problem.slotSpans[b.track][b.slot];
            return x.start != y.start ? x.start < y.start : x.end < y.end;
        });
        m_dayCounts.assign(teachers * kDays, {});
        m_restShort.assign(teachers * kDays, 0);
    }
    for (const Item& item : m_problem.items) {
        m_missing += cost::doublesOff(item.doublesWanted, 0);
    }
    // Where the split is free (DISTRIBUÍDA), two singles of a load may become a double: a move of its own.
    const bool freeSplit = m_problem.mode == ShapeMode::Distribuida;
    for (std::size_t i = 0; i < items; ++i) {
        if (flat.itemPossible[i] && !m_problem.items[i].fixed) {
            m_movable.push_back(static_cast<int>(i));
            m_makesDoubles = m_makesDoubles || (freeSplit && m_problem.items[i].doublesWanted > 0);
        }
    }
    m_classes = flat.findClusters(ResourceKind::ClassCell);

    for (const FlatProblem::Option& option : flat.options) {
        int doubles = 0;
        for (int p = option.firstPart; p < option.firstPart + option.partCount; ++p) {
            doubles += flat.parts[p].lessons == 2 ? 1 : 0;
        }
        m_optionDoubles.push_back(doubles);
    }
    for (std::size_t part = 0; part < flat.parts.size(); ++part) {
        const FlatProblem::Part& p = flat.parts[part];
        for (int local = 0; local < p.placementCount; ++local) {
            const int cell = firstCell(p.firstPlacement + local);
            if (cell >= 0) {
                m_cellIndex.emplace_back((static_cast<std::uint64_t>(part) << 32) | static_cast<std::uint32_t>(cell),
                                         p.firstPlacement + local);
            }
        }
    }
    std::sort(m_cellIndex.begin(), m_cellIndex.end());
}

int QualitySearch::firstCell(int placement) const {
    const FlatProblem::Placement& q = m_flat.placements[placement];
    int cell = -1;
    for (int k = 0; k < q.resourceCount; ++k) {
        const int r = m_flat.resources[q.firstResource + k];
        if (m_problem.resources[r] == ResourceKind::ClassCell && (cell < 0 || r < cell)) {
            cell = r;
        }
    }
    return cell;
}

// The clear placement of this part of the item whose first class cell is `cell`, or -1.
int QualitySearch::placementAt(int part, int cell) const {
    const std::uint64_t key = (static_cast<std::uint64_t>(part) << 32) | static_cast<std::uint32_t>(cell);
    const auto found = std::lower_bound(m_cellIndex.begin(), m_cellIndex.end(), std::pair<std::uint64_t, int>{key, -1});
    if (found == m_cellIndex.end() || found->first != key || !m_flat.placements[found->second].clear) {
        return -1;
    }
    return found->second;
}

std::uint64_t QualitySearch::next() {
    m_random = m_random * 6364136223846793005ULL + 1442695040888963407ULL;
    return m_random >> 17;
}

void QualitySearch::addPlacement(int item, int part, int placement, int sign) {
    const FlatProblem::Placement& q = m_flat.placements[placement];
    const int code = item * kPartSlots + part;
    for (int k = 0; k < q.resourceCount; ++k) {
        const int r = m_flat.resources[q.firstResource + k];
        int& occupancy = m_occupancy[r];
        if (sign > 0) {
            m_clashes += occupancy++ >= 1 ? 1 : 0;
        } else {
            m_clashes -= --occupancy >= 1 ? 1 : 0;
        }
        std::vector<int>& holders = m_holders[r];
        if (sign > 0) {
            holders.push_back(code);
        } else {
            holders.erase(std::find(holders.begin(), holders.end(), code));
        }
    }
    const Item& it = m_problem.items[item];
    const int teacher = it.teacher;
    if (teacher >= 0) {
        const TeacherWish& wish = m_problem.teachers[teacher];
        for (int k = 0; k < q.timeCount; ++k) {
            const LessonTime& time = m_flat.times[q.firstTime + k];
            const std::size_t dayAt = static_cast<std::size_t>(teacher) * kDays + time.day;
            int& ofDay = m_lessonsOfDay[dayAt];
            const int before = ofDay;
            ofDay += sign;
            if ((before == 0) != (ofDay == 0)) {
                m_daysOff -= daysOff(wish, m_days[teacher]);
                m_days[teacher] += sign;
                m_daysOff += daysOff(wish, m_days[teacher]);
            }
            if (time.slot >= kMaskSlots) {
                continue;
            }
            const std::size_t trackAt = dayAt * m_tracks + time.track;
            std::uint8_t& lessons = m_lessonsAt[trackAt * m_slots + time.slot];
            std::uint64_t& mask = m_mask[trackAt];
            std::uint8_t& taken = m_taken[trackAt];
            m_gaps -= gapsOf(mask, taken);
            if (sign > 0) {
                if (lessons++ == 0) {
                    mask |= std::uint64_t{1} << time.slot;
                    ++taken;
                }
            } else if (--lessons == 0) {
                mask &= ~(std::uint64_t{1} << time.slot);
                --taken;
            }
            m_gaps += gapsOf(mask, taken);
        }
    }
    if (m_dayRules && teacher >= 0) {
        unsigned days = 0;
        for (int k = 0; k < q.timeCount; ++k)
            days |= 1u << m_flat.times[q.firstTime + k].day;
        refreshDays(teacher, days);
    }
    m_undesirable += sign * q.undesirable;
    m_avoided += sign * q.avoided;
    m_missing -= cost::doublesOff(it.doublesWanted, m_doubles[item]);
    m_doubles[item] += sign * q.doubles;
    m_missing += cost::doublesOff(it.doublesWanted, m_doubles[item]);
}

cost::DayCounts QualitySearch::countDay(int teacher, int day, const LessonTime* extra, int extras) const {
    std::array<Interval, kMaskSlots> spans;
    std::size_t count = 0;
    const std::size_t dayAt = (static_cast<std::size_t>(teacher) * kDays + day) * m_tracks;
    for (const LessonTime& at : m_dayOrder) {
        bool taken = m_lessonsAt[(dayAt + at.track) * m_slots + at.slot] != 0;
        for (int e = 0; e < extras && !taken; ++e)
            taken = extra[e].day == day && extra[e].track == at.track && extra[e].slot == at.slot;
        if (taken && count < spans.size())
            spans[count++] = m_problem.slotSpans[at.track][at.slot];
    }
    return cost::countDay(m_problem.dayLimits[teacher], std::span<const Interval>(spans.data(), count));
}

void QualitySearch::refreshDays(int teacher, unsigned days) {
    const cost::DayLimits& limits = m_problem.dayLimits[teacher];
    const std::size_t first = static_cast<std::size_t>(teacher) * kDays;
    unsigned nights = 0;
    for (int day = 0; day < kDays; ++day) {
        if ((days & (1u << day)) == 0)
            continue;
        cost::DayCounts& counts = m_dayCounts[first + day];
        m_overDay -= counts.overDay;
        m_overRow -= counts.overRow;
        m_shortDay -= counts.shortDay;
        counts = countDay(teacher, day, nullptr, 0);
        m_overDay += counts.overDay;
        m_overRow += counts.overRow;
        m_shortDay += counts.shortDay;
        nights |= (1u << day) | (day > 0 ? 1u << (day - 1) : 0u);
    }
    if (limits.restMinutes < 0)
        return;
    for (int day = 0; day + 1 < kDays; ++day) {
        if ((nights & (1u << day)) == 0)
            continue;
        const cost::DayCounts& today = m_dayCounts[first + day];
        const cost::DayCounts& tomorrow = m_dayCounts[first + day + 1];
        int& shortBy = m_restShort[first + day];
        m_rest -= shortBy;
        shortBy = today.lessons > 0 && tomorrow.lessons > 0
                      ? cost::restHoursShort(limits.restMinutes, today.lastEnd, tomorrow.firstStart)
                      : 0;
        m_rest += shortBy;
    }
}

long QualitySearch::dayRulesDelta(int teacher, const FlatProblem::Placement& q) const {
    const cost::DayLimits& limits = m_problem.dayLimits[teacher];
    const QualityWeights& w = m_problem.weights;
    const std::size_t first = static_cast<std::size_t>(teacher) * kDays;
    const LessonTime* extra = m_flat.times.data() + q.firstTime;
    unsigned days = 0;
    for (int k = 0; k < q.timeCount; ++k)
        days |= 1u << extra[k].day;
    std::array<cost::DayCounts, kDays> after;
    long delta = 0;
    for (int day = 0; day < kDays; ++day) {
        const cost::DayCounts& before = m_dayCounts[first + day];
        if ((days & (1u << day)) == 0) {
            after[day] = before;
            continue;
        }
        after[day] = countDay(teacher, day, extra, q.timeCount);
        delta += static_cast<long>(w.overDay) * (after[day].overDay - before.overDay) +
                 static_cast<long>(w.overRow) * (after[day].overRow - before.overRow) +
                 static_cast<long>(w.shortDay) * (after[day].shortDay - before.shortDay);
    }
    if (limits.restMinutes < 0)
        return delta;
    for (int day = 0; day + 1 < kDays; ++day) {
        if ((days & (3u << day)) == 0)
            continue;
        const int shortBy =
            after[day].lessons > 0 && after[day + 1].lessons > 0
                ? cost::restHoursShort(limits.restMinutes, after[day].lastEnd, after[day + 1].firstStart)
                : 0;
        delta += static_cast<long>(w.rest) * (shortBy - m_restShort[first + day]);
    }
    return delta;
}

long QualitySearch::probeDelta(int item, int placement, long atLeast) const {
    const FlatProblem::Placement& q = m_flat.placements[placement];
    const Item& it = m_problem.items[item];
    const QualityWeights& w = m_problem.weights;
    long delta = static_cast<long>(w.undesirable) * q.undesirable + static_cast<long>(w.subjectSlot) * q.avoided;
    const int doubles = m_doubles[item];
    delta += static_cast<long>(w.doubles) *
             (cost::doublesOff(it.doublesWanted, doubles + q.doubles) - cost::doublesOff(it.doublesWanted, doubles));
    const int teacher = it.teacher;
    // Each lesson fills one gap at most, and takes a day off the wish only while the teacher has too few.
    long gain = 0;
    if (teacher >= 0) {
        gain = static_cast<long>(w.gaps) * q.timeCount +
               (m_days[teacher] < m_problem.teachers[teacher].minDays ? w.days * q.timeCount : 0);
        // A lesson more only lengthens days and rows and shortens nights; it may fill a short day.
        if (m_dayRules)
            gain += static_cast<long>(w.shortDay) * q.timeCount;
    }
    const int* resource = m_flat.resources.data() + q.firstResource;
    for (int k = 0; k < q.resourceCount; ++k) {
        if (m_occupancy[resource[k]] >= 1) {
            delta += m_clashWeight;
            if (delta - gain >= atLeast) {
                return delta - gain;
            }
        }
    }
    if (teacher < 0) {
        return delta;
    }
    const TeacherWish& wish = m_problem.teachers[teacher];
    const int days = m_days[teacher];
    if (delta - gain >= atLeast) {
        return delta - gain;
    }
    // The day-tracks the placement touches, with the slots it adds to each.
    constexpr int groupsMax = 8;
    std::size_t groupAt[groupsMax];
    std::uint64_t groupAdd[groupsMax];
    int groupAdded[groupsMax];
    int groups = 0;
    unsigned newDays = 0;
    int newDayCount = 0;
    int gaps = 0;
    for (int k = 0; k < q.timeCount; ++k) {
        const LessonTime& time = m_flat.times[q.firstTime + k];
        const std::size_t dayAt = static_cast<std::size_t>(teacher) * kDays + time.day;
        if (m_lessonsOfDay[dayAt] == 0 && (newDays & (1u << time.day)) == 0) {
            newDays |= 1u << time.day;
            ++newDayCount;
        }
        if (time.slot >= kMaskSlots) {
            continue;
        }
        const std::size_t trackAt = dayAt * m_tracks + time.track;
        if (m_lessonsAt[trackAt * m_slots + time.slot] != 0) {
            continue;
        }
        int g = 0;
        while (g < groups && groupAt[g] != trackAt) {
            ++g;
        }
        if (g == groups) {
            if (groups == groupsMax) {
                continue; // more day-tracks than any shape has: the gaps are counted when the lessons go in
            }
            groupAt[g] = trackAt;
            groupAdd[g] = 0;
            groupAdded[g] = 0;
            ++groups;
        }
        groupAdd[g] |= std::uint64_t{1} << time.slot;
        ++groupAdded[g];
    }
    for (int g = 0; g < groups; ++g) {
        const std::uint64_t mask = m_mask[groupAt[g]];
        const int taken = m_taken[groupAt[g]];
        gaps += gapsOf(mask | groupAdd[g], taken + groupAdded[g]) - gapsOf(mask, taken);
    }
    delta += static_cast<long>(w.gaps) * gaps +
             static_cast<long>(w.days) * (daysOff(wish, days + newDayCount) - daysOff(wish, days));
    if (m_dayRules)
        delta += dayRulesDelta(teacher, q);
    return delta;
}

void QualitySearch::setChoice(int item, int option, const std::vector<int>& placements) {
    m_option[item] = option;
    m_placements[item] = placements;
    for (std::size_t p = 0; p < placements.size(); ++p) {
        addPlacement(item, static_cast<int>(p), placements[p], +1);
    }
    m_placed += m_problem.items[item].lessons;
}

void QualitySearch::clearChoice(int item) {
    if (m_option[item] < 0) {
        return;
    }
    for (std::size_t p = 0; p < m_placements[item].size(); ++p) {
        addPlacement(item, static_cast<int>(p), m_placements[item][p], -1);
    }
    m_option[item] = -1;
    m_placements[item].clear();
    m_placed -= m_problem.items[item].lessons;
}

int QualitySearch::quality() const {
    return static_cast<int>(qualityTotal(m_problem.weights, {m_gaps, m_daysOff, m_missing, m_undesirable, m_overDay,
                                                             m_overRow, m_shortDay, m_rest, m_avoided}));
}

long QualitySearch::objective() const {
    return m_clashWeight * m_clashes + quality();
}

void QualitySearch::load(const Assignment& start) {
    if (start.items.size() != m_problem.items.size()) {
        throw std::invalid_argument("start assignment does not match the problem");
    }
    for (std::size_t i = 0; i < start.items.size(); ++i) {
        const ItemChoice& choice = start.items[i];
        if (!choice.placed()) {
            continue;
        }
        const int option = m_flat.itemFirstOption[i] + choice.option;
        const FlatProblem::Option& flat = m_flat.options[option];
        if (static_cast<int>(choice.placements.size()) != flat.partCount) {
            throw std::invalid_argument("start assignment names an unknown option");
        }
        std::vector<int> placements;
        for (int p = 0; p < flat.partCount; ++p) {
            const FlatProblem::Part& part = m_flat.parts[flat.firstPart + p];
            const int local = choice.placements[p];
            if (local < 0 || local >= part.placementCount || !m_flat.placements[part.firstPlacement + local].clear) {
                throw std::invalid_argument("start assignment uses an unknown placement or a fixed resource");
            }
            placements.push_back(part.firstPlacement + local);
        }
        setChoice(static_cast<int>(i), option, placements);
    }
    if (m_clashes != 0) {
        throw std::invalid_argument("start assignment places two lessons on one resource");
    }
}

QualitySearch::Bookkeeping QualitySearch::bookkeeping(const Assignment& assignment) {
    load(assignment);
    Bookkeeping result;
    for (std::size_t i = 0; i < m_option.size(); ++i) {
        for (std::size_t p = 0; m_option[i] >= 0 && p < m_placements[i].size(); ++p) {
            const int item = static_cast<int>(i);
            const int placement = m_placements[i][p];
            addPlacement(item, static_cast<int>(p), placement, -1);
            const long before = objective();
            const long probed = probeDelta(item, placement, std::numeric_limits<long>::max());
            addPlacement(item, static_cast<int>(p), placement, +1);
            result.probesAgree = result.probesAgree && probed == objective() - before;
        }
    }
    result.cost = {m_gaps,    m_daysOff, m_missing,  m_undesirable, quality(),
                   m_overDay, m_overRow, m_shortDay, m_rest,        m_avoided};
    return result;
}

void QualitySearch::restoreBest() {
    for (std::size_t i = 0; i < m_option.size(); ++i) {
        clearChoice(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < m_option.size(); ++i) {
        if (m_bestOption[i] >= 0) {
            setChoice(static_cast<int>(i), m_bestOption[i], m_bestPlacements[i]);
        }
    }
}

void QualitySearch::keepIfBest() {
    if (m_clashes != 0) {
        return;
    }
    const int q = quality();
    if (m_placed < m_bestPlaced || (m_placed == m_bestPlaced && q >= m_bestQuality)) {
        return;
    }
    m_bestPlaced = m_placed;
    m_bestQuality = q;
    m_bestOption = m_option;
    m_bestPlacements = m_placements;
    report(false);
}

void QualitySearch::remember(int item) {
    if (m_remembered[item] == m_move) {
        return;
    }
    m_remembered[item] = m_move;
    m_undo.push_back({item, {m_option[item], m_placements[item]}});
}

void QualitySearch::undo() {
    for (auto entry = m_undo.rbegin(); entry != m_undo.rend(); ++entry) {
        clearChoice(entry->first);
        if (entry->second.first >= 0) {
            setChoice(entry->first, entry->second.first, entry->second.second);
        }
    }
}

void QualitySearch::movePart(int item, int part, int placement) {
    remember(item);
    addPlacement(item, part, m_placements[item][part], -1);
    m_placements[item][part] = placement;
    addPlacement(item, part, placement, +1);
}

bool QualitySearch::moveBlock(int item) {
    const FlatProblem::Option& flat = m_flat.options[m_option[item]];
    const int p = static_cast<int>(next() % static_cast<std::uint64_t>(flat.partCount));
    const FlatProblem::Part& part = m_flat.parts[flat.firstPart + p];
    if (part.usableCount < 2) {
        return false;
    }
    const int target = m_flat.usable[part.firstUsable + static_cast<int>(next() % part.usableCount)];
    if (target == m_placements[item][p]) {
        return false;
    }
    movePart(item, p, target);
    repair(item, p);
    return true;
}

bool QualitySearch::swapBlocks(int item) {
    const std::vector<int>& mates = m_classes.items[m_classes.ofItem[item]];
    const int other = mates[next() % mates.size()];
    if (other == item || m_option[other] < 0 || m_problem.items[other].fixed) {
        return false;
    }
    const FlatProblem::Option& mine = m_flat.options[m_option[item]];
    const FlatProblem::Option& theirs = m_flat.options[m_option[other]];
    const int p = static_cast<int>(next() % static_cast<std::uint64_t>(mine.partCount));
    const int lessons = m_flat.parts[mine.firstPart + p].lessons;
    const int offset = static_cast<int>(next() % static_cast<std::uint64_t>(theirs.partCount));
    for (int k = 0; k < theirs.partCount; ++k) {
        const int o = (k + offset) % theirs.partCount;
        if (m_flat.parts[theirs.firstPart + o].lessons != lessons) {
            continue;
        }
        const int mineNext = placementAt(mine.firstPart + p, firstCell(m_placements[other][o]));
        const int theirsNext = placementAt(theirs.firstPart + o, firstCell(m_placements[item][p]));
        if (mineNext < 0 || theirsNext < 0) {
            continue;
        }
        movePart(item, p, mineNext);
        movePart(other, o, theirsNext);
        repair(item, p);
        repair(other, o);
        return true;
    }
    return false;
}

// The item trades two of its singles for a double: one single stays and grows into the slot above or below it,
// the other leaves, and the block in that neighbouring slot of the class moves to the cell the leaving single freed
// (a swap of the two classes' lessons, when it may go there). What still clashes is repaired as after any move.
bool QualitySearch::makeDouble(int item) {
    // The item, or the next one that misses a double.
    const auto missesDouble = [this](int i) {
        return m_option[i] >= 0 && m_doubles[i] < m_problem.items[i].doublesWanted;
    };
    const std::size_t offset = next() % m_movable.size();
    for (std::size_t k = 0; k < m_movable.size() && !missesDouble(item); ++k) {
        item = m_movable[(offset + k) % m_movable.size()];
    }
    if (!missesDouble(item)) {
        return false;
    }
    const int option = m_option[item];
    const FlatProblem::Option& from = m_flat.options[option];
    const int doubles = m_optionDoubles[option];
    const int singles = from.partCount - doubles;
    if (singles < 2) {
        return false;
    }
    int to = -1;
    for (int o = m_flat.itemFirstOption[item]; o < m_flat.itemFirstOption[item + 1] && to < 0; ++o) {
        if (m_flat.options[o].usable && m_optionDoubles[o] == doubles + 1 &&
            m_flat.options[o].partCount == from.partCount - 1) {
            to = o;
        }
    }
    if (to < 0) {
        return false;
    }
    // The option's doubles come first, then its singles.
    const int anchor = doubles + static_cast<int>(next() % static_cast<std::uint64_t>(singles));
    int leaving = doubles + static_cast<int>(next() % static_cast<std::uint64_t>(singles - 1));
    leaving += leaving >= anchor ? 1 : 0;
    const LessonTime at = m_flat.times[m_flat.placements[m_placements[item][anchor]].firstTime];
    const int top = next() % 2 == 0 ? at.slot : at.slot - 1;
    const FlatProblem::Option& target = m_flat.options[to];
    const FlatProblem::Part& doublePart = m_flat.parts[target.firstPart + doubles];
    int grown = -1;
    for (int u = 0; u < doublePart.usableCount && grown < 0; ++u) {
        const int placement = m_flat.usable[doublePart.firstUsable + u];
        const FlatProblem::Placement& q = m_flat.placements[placement];
        bool fits = q.timeCount == 2;
        for (int k = 0; k < q.timeCount && fits; ++k) {
            const LessonTime& time = m_flat.times[q.firstTime + k];
            fits = time.day == at.day && time.track == at.track && (time.slot == top || time.slot == top + 1);
        }
        grown = fits ? placement : -1;
    }
    if (grown < 0) {
        return false;
    }
    const int anchorCell = firstCell(m_placements[item][anchor]);
    const int freedCell = firstCell(m_placements[item][leaving]);
    std::vector<int>& placements = m_scratch;
    placements.clear();
    const auto sameCells = [this](int newPart, int oldPlacement) {
        return m_flat.parts[newPart].firstPlacement + m_flat.placements[oldPlacement].local;
    };
    for (int p = 0; p < doubles; ++p) {
        placements.push_back(sameCells(target.firstPart + p, m_placements[item][p]));
    }
    placements.push_back(grown);
    for (int p = doubles; p < from.partCount; ++p) {
        if (p != anchor && p != leaving) {
            placements.push_back(
                sameCells(target.firstPart + static_cast<int>(placements.size()), m_placements[item][p]));
        }
    }
    remember(item);
    clearChoice(item);
    setChoice(item, to, placements);
    // The class's block in the slot the double grew into.
    const FlatProblem::Placement& q = m_flat.placements[grown];
    int blocker = -1;
    for (int k = 0; k < q.resourceCount && blocker < 0; ++k) {
        const int r = m_flat.resources[q.firstResource + k];
        if (m_problem.resources[r] != ResourceKind::ClassCell || r == anchorCell) {
            continue;
        }
        for (int code : m_holders[r]) {
            if (code / kPartSlots != item) {
                blocker = code;
            }
        }
    }
    const int other = blocker / kPartSlots;
    const int otherPart = blocker % kPartSlots;
    if (blocker >= 0 && freedCell >= 0 && !m_problem.items[other].fixed &&
        m_flat.parts[m_flat.options[m_option[other]].firstPart + otherPart].lessons == 1) {
        const int moved = placementAt(m_flat.options[m_option[other]].firstPart + otherPart, freedCell);
        if (moved >= 0) {
            movePart(other, otherPart, moved);
            repair(other, otherPart);
        }
    }
    repair(item, doubles);
    return true;
}

// The placement of the part that adds least to the objective, the item's other parts where they are.
int QualitySearch::bestPlacement(int item, int part) {
    const int option = m_option[item];
    const int global = m_flat.options[option].firstPart + part;
    const FlatProblem::Part& p = m_flat.parts[global];
    int chosen = -1;
    long chosenValue = 0;
    const int offset = p.usableCount > 0 ? static_cast<int>(next() % p.usableCount) : 0;
    for (int u = 0, at = offset; u < p.usableCount; ++u, at = at + 1 == p.usableCount ? 0 : at + 1) {
        const int placement = m_flat.usable[p.firstUsable + at];
        const long value = probeDelta(item, placement, chosen < 0 ? std::numeric_limits<long>::max() : chosenValue);
        if (chosen < 0 || value < chosenValue) {
            chosen = placement;
            chosenValue = value;
        }
    }
    return chosen;
}

void QualitySearch::repair(int item, int part) {
    for (int step = 0; step < m_chainLength; ++step) {
        const FlatProblem::Placement& q = m_flat.placements[m_placements[item][part]];
        int clashing = -1;
        for (int k = 0; k < q.resourceCount && clashing < 0; ++k) {
            const std::vector<int>& holders = m_holders[m_flat.resources[q.firstResource + k]];
            if (holders.size() < 2) {
                continue;
            }
            for (int code : holders) {
                if (code != item * kPartSlots + part && !m_problem.items[code / kPartSlots].fixed) {
                    clashing = code;
                    break;
                }
            }
        }
        if (clashing < 0) {
            return;
        }
        item = clashing / kPartSlots;
        part = clashing % kPartSlots;
        remember(item);
        addPlacement(item, part, m_placements[item][part], -1);
        const int target = bestPlacement(item, part);
        m_placements[item][part] = target;
        addPlacement(item, part, target, +1);
    }
}

// The item again, in a split of its own choosing (pending items come in), each block at its cheapest place.
bool QualitySearch::rebuild(int item) {
    const int first = m_flat.itemFirstOption[item];
    const int count = m_flat.optionsOf(item);
    const int offset = static_cast<int>(next() % static_cast<std::uint64_t>(count));
    // Half the time the split with the doubles the item asks for, when it has one.
    const bool wanted = m_problem.items[item].doublesWanted > 0 && next() % 2 == 0;
    int option = -1;
    for (int k = 0; k < count && option < 0; ++k) {
        const int candidate = first + (k + offset) % count;
        if (m_flat.options[candidate].usable &&
            (!wanted || m_optionDoubles[candidate] == m_problem.items[item].doublesWanted)) {
            option = candidate;
        }
    }
    for (int k = 0; k < count && option < 0; ++k) {
        if (m_flat.options[first + (k + offset) % count].usable) {
            option = first + (k + offset) % count;
        }
    }
    if (option < 0) {
        return false;
    }
    remember(item);
    clearChoice(item);
    const FlatProblem::Option& flat = m_flat.options[option];
    m_option[item] = option;
    m_placed += m_problem.items[item].lessons;
    for (int p = 0; p < flat.partCount; ++p) {
        m_placements[item].push_back(flat.firstPart + p); // a stand-in, replaced at once
        const int placement = bestPlacement(item, p);
        m_placements[item][p] = placement;
        addPlacement(item, p, placement, +1);
    }
    for (int p = 0; p < flat.partCount; ++p) {
        repair(item, p);
    }
    return true;
}

void QualitySearch::report(bool force) {
    Progress progress{"Melhorando a grade", m_bestPlaced, m_flat.total};
    progress.cost = m_bestQuality;
    m_report(progress, force);
}

std::uint64_t QualitySearch::budgetOf(const FlatProblem& flat, double seconds) {
    const std::uint64_t bySize = kIterationsPerPart * flat.parts.size();
    const auto byTime = static_cast<std::uint64_t>(std::max(seconds, 0.0) * kIterationsPerSecond);
    return std::min(bySize, byTime);
}

QualitySearch::Outcome QualitySearch::run(const Assignment& start, std::chrono::steady_clock::time_point deadline) {
    load(start);
    keepIfBest();
    Outcome outcome;
    const std::uint64_t budget =
        m_settings.qualityIterations > 0 ? m_settings.qualityIterations : budgetOf(m_flat, m_settings.seconds);
    // A cap ends the run early without changing its schedule: a larger cap goes on the same way.
    const std::uint64_t cap = m_settings.qualityCap > 0 ? m_settings.qualityCap : ~std::uint64_t{0};
    // Coolings, each from the best timetable so far: the first hot enough to trade a criterion for another, the
    // others warm, all cold at the end. A cooling ends early once cold when a quarter of it brought nothing better.
    // Their lengths do not depend on the budget, which cuts the last one where its moves end, its schedule unchanged:
    // the run of a budget is the start of the run of any larger one.
    const std::uint64_t end = std::min(budget, cap);
    for (int cooling = 0; !m_movable.empty() && m_bestQuality > 0 && outcome.iterations < end && !outcome.stopped;
         ++cooling) {
        const std::uint64_t length =
            m_settings.qualityOneCooling ? budget : kFirstCooling << std::min(cooling, kCoolingDoublings);
        if (outcome.iterations > 0) {
            restoreBest();
        }
        const bool warm = outcome.iterations > 0 || m_settings.qualityWarm;
        const double hot = (warm ? 0.3 : 0.55) * static_cast<double>(m_heaviest);
        const double cold = 0.05;
        const double ratio = std::pow(cold / hot, 1.0 / static_cast<double>(length));
        double temperature = hot;
        long current = objective();
        std::uint64_t lastBetter = 0;
        int bestSeen = m_bestQuality;
        int placedSeen = m_bestPlaced;
        for (std::uint64_t step = 0; step < length && m_bestQuality > 0 && outcome.iterations < end;
             ++step, temperature *= ratio) {
            ++outcome.iterations;
            if ((outcome.iterations & 1023) == 0) {
                if (std::chrono::steady_clock::now() >= deadline ||
                    (m_settings.stop != nullptr && m_settings.stop->load(std::memory_order_relaxed))) {
                    outcome.stopped = true;
                    break;
                }
                if (m_bestQuality != bestSeen || m_bestPlaced != placedSeen) {
                    bestSeen = m_bestQuality;
                    placedSeen = m_bestPlaced;
                    lastBetter = step;
                }
                if (temperature < 1.0 && step - lastBetter > length / 4) {
                    break; // what the cooling did not use goes to the next one
                }
                report(false);
            }
            const int item = m_movable[next() % m_movable.size()];
            const int kind = static_cast<int>(next() % 100);
            ++m_move;
            m_undo.clear();
            bool moved = false;
            if (m_option[item] < 0) {
                // A pending item comes in only where its blocks and the chains they start clash with nothing
                // more than before: one item more is always better, whatever it costs.
                const long clashes = m_clashes;
                if (rebuild(item) && m_clashes > clashes) {
                    undo();
                } else {
                    current = objective();
                    keepIfBest();
                }
                continue;
            } else if (kind < 45) {
                moved = moveBlock(item);
            } else if (kind < 75 || (kind < 85 && !m_makesDoubles)) {
                moved = swapBlocks(item);
            } else if (kind < 85) {
                moved = makeDouble(item);
            } else {
                moved = rebuild(item);
            }
            if (!moved) {
                continue;
            }
            const long value = objective();
            const long delta = value - current;
            const double draw = static_cast<double>(next()) * 0x1.0p-47;
            if (delta <= 0 || draw < std::exp(-static_cast<double>(delta) / temperature)) {
                current = value;
                keepIfBest();
                continue;
            }
            undo();
        }
    }
    report(true);
    outcome.assignment.items.resize(m_problem.items.size());
    for (std::size_t i = 0; i < m_problem.items.size(); ++i) {
        if (m_bestOption[i] < 0) {
            continue;
        }
        ItemChoice& choice = outcome.assignment.items[i];
        choice.option = m_bestOption[i] - m_flat.itemFirstOption[i];
        for (int placement : m_bestPlacements[i]) {
            choice.placements.push_back(m_flat.placements[placement].local);
        }
    }
    outcome.placedLessons = m_bestPlaced;
    outcome.quality = qualityCost(m_problem, outcome.assignment);
    return outcome;
}

} // namespace generation::search
