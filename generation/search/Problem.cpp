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

QualityCost qualityCost(const Problem& problem, const Assignment& assignment) {
    QualityCost quality;
    std::map<std::tuple<int, int, int>, std::set<int>> slots; // teacher, day, track -> slots
    std::map<int, std::set<int>> days;                        // teacher -> days
    for (std::size_t i = 0; i < assignment.items.size(); ++i) {
        const Item& item = problem.items[i];
        const ItemChoice& choice = assignment.items[i];
        int doubles = 0;
        if (choice.placed()) {
            const Option& option = item.options[choice.option];
            for (std::size_t p = 0; p < choice.placements.size(); ++p) {
                const Placement& placement = option.parts[p].placements[choice.placements[p]];
                doubles += placement.doubles;
                quality.undesirable += placement.undesirable;
                if (item.teacher < 0)
                    continue;
                for (const LessonTime& time : placement.times) {
                    slots[{item.teacher, time.day, time.track}].insert(time.slot);
                    days[item.teacher].insert(time.day);
                }
            }
        }
        quality.doublesMissing += cost::doublesOff(item.doublesWanted, doubles);
    }
    for (const auto& [key, taken] : slots)
        quality.gaps += cost::gapsOfSpan(*taken.begin(), *taken.rbegin(), static_cast<int>(taken.size()));
    for (std::size_t t = 0; t < problem.teachers.size(); ++t) {
        const TeacherWish& wish = problem.teachers[t];
        const auto found = days.find(static_cast<int>(t));
        const int count = found == days.end() ? 0 : static_cast<int>(found->second.size());
        quality.daysOff += cost::daysOff(wish.minDays, wish.maxDays, count);
    }
    quality.total = static_cast<int>(
        qualityTotal(problem.weights, {quality.gaps, quality.daysOff, quality.doublesMissing, quality.undesirable}));
    return quality;
}

} // namespace generation::search
