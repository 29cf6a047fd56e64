#include "generation/search/Problem.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace generation::search {

Assignment emptyAssignment(const Problem& problem) {
    Assignment assignment;
    assignment.items.resize(problem.items.size());
    return assignment;
}

int placedLessons(const Problem& problem, const Assignment& assignment) {
    int lessons = 0;
    for (std::size_t i = 0; i < assignment.items.size(); ++i) {
        if (assignment.items[i].placed()) {
            lessons += problem.items[i].lessons;
        }
    }
    return lessons;
}

int totalLessons(const Problem& problem) {
    int lessons = 0;
    for (const Item& item : problem.items) {
        lessons += item.lessons;
    }
    return lessons;
}

int preferenceCost(const Problem& problem, const Assignment& assignment) {
    int cost = 0;
    for (std::size_t i = 0; i < assignment.items.size(); ++i) {
        const ItemChoice& choice = assignment.items[i];
        if (!choice.placed()) {
            continue;
        }
        const Option& option = problem.items[i].options[choice.option];
        cost += option.cost;
        for (std::size_t p = 0; p < choice.placements.size(); ++p) {
            cost += option.parts[p].placements[choice.placements[p]].cost;
        }
    }
    return cost;
}

int QualityWeights::heaviestWish(unsigned required) const {
    int heaviest = std::max({gaps, days, doubles, undesirable, 1});
    const std::pair<cost::Criterion, int> rules[] = {{cost::Criterion::PerDay, overDay},
                                                     {cost::Criterion::InARow, overRow},
                                                     {cost::Criterion::ShortDay, shortDay},
                                                     {cost::Criterion::Rest, rest},
                                                     {cost::Criterion::SubjectSlot, subjectSlot}};
    for (const auto& [criterion, weight] : rules)
        if ((required & requiredBit(criterion)) == 0)
            heaviest = std::max(heaviest, weight);
    return heaviest;
}

namespace {

// The rules on the teachers' days: each day's lessons in order, and each night between two days with lessons.
void addDayRules(const Problem& problem, const std::map<std::tuple<int, int, int>, std::set<int>>& slots,
                 QualityCost& quality) {
    // teacher, day -> the spans of its lessons, in order of start
    std::map<std::pair<int, int>, std::vector<Interval>> spans;
    for (const auto& [key, taken] : slots) {
        const auto [teacher, day, track] = key;
        for (const int slot : taken)
            spans[{teacher, day}].push_back(problem.slotSpans.at(track).at(slot));
    }
    std::map<std::pair<int, int>, cost::DayCounts> days;
    for (auto& [key, list] : spans) {
        std::sort(list.begin(), list.end(),
                  [](Interval a, Interval b) { return a.start != b.start ? a.start < b.start : a.end < b.end; });
        const cost::DayCounts counts = cost::countDay(problem.dayLimits.at(key.first), list);
        quality.overDay += counts.overDay;
        quality.overRow += counts.overRow;
        quality.shortDay += counts.shortDay;
        days[key] = counts;
    }
    for (const auto& [key, counts] : days) {
        const auto next = days.find({key.first, key.second + 1});
        if (next != days.end())
            quality.rest += cost::restHoursShort(problem.dayLimits.at(key.first).restMinutes, counts.lastEnd,
                                                 next->second.firstStart);
    }
}

} // namespace

QualityCost qualityCost(const Problem& problem, const Assignment& assignment) {
    return qualityCost(problem, assignment, std::vector<char>(problem.teachers.size(), 1),
                       std::vector<char>(problem.items.size(), 1));
}

QualityCost qualityCost(const Problem& problem, const Assignment& assignment, const std::vector<char>& teachers,
                        const std::vector<char>& items) {
    QualityCost quality;
    std::map<std::tuple<int, int, int>, std::set<int>> slots; // teacher, day, track -> slots
    std::map<int, std::set<int>> days;                        // teacher -> days
    for (std::size_t i = 0; i < assignment.items.size(); ++i) {
        const Item& item = problem.items[i];
        const ItemChoice& choice = assignment.items[i];
        const bool own = items[i] != 0;
        const bool teacher = item.teacher >= 0 && static_cast<std::size_t>(item.teacher) < teachers.size() &&
                             teachers[item.teacher] != 0;
        int doubles = 0;
        if (choice.placed()) {
            const Option& option = item.options[choice.option];
            for (std::size_t p = 0; p < choice.placements.size(); ++p) {
                const Placement& placement = option.parts[p].placements[choice.placements[p]];
                doubles += placement.doubles;
                if (own) {
                    quality.undesirable += placement.undesirable;
                    quality.subjectSlot += placement.avoided;
                }
                if (!teacher)
                    continue;
                for (const LessonTime& time : placement.times) {
                    slots[{item.teacher, time.day, time.track}].insert(time.slot);
                    days[item.teacher].insert(time.day);
                }
            }
        }
        if (own)
            quality.doublesMissing += cost::doublesOff(item.doublesWanted, doubles);
    }
    for (const auto& [key, taken] : slots)
        quality.gaps += cost::gapsOfSpan(*taken.begin(), *taken.rbegin(), static_cast<int>(taken.size()));
    for (std::size_t t = 0; t < problem.teachers.size(); ++t) {
        if (teachers[t] == 0)
            continue;
        const TeacherWish& wish = problem.teachers[t];
        const auto found = days.find(static_cast<int>(t));
        const int count = found == days.end() ? 0 : static_cast<int>(found->second.size());
        quality.daysOff += cost::daysOff(wish.minDays, wish.maxDays, count);
    }
    if (problem.hasDayRules())
        addDayRules(problem, slots, quality);
    quality.total = static_cast<int>(qualityTotal(problem.weights, quality.counts()));
    return quality;
}

} // namespace generation::search
