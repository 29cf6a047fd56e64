#pragma once

#include <cstdint>
#include <vector>

#include "generation/TimeLine.hpp"
#include "generation/cost/Terms.hpp"

// The search sees a timetable as a packing problem. Every lesson a placement writes takes exclusive resources
// (integer ids): the class cells it fills, the teacher at each day and atom of time, and for split modes one
// "item-day" per day so that an item never gets two blocks on one day. Two placements conflict exactly when they
// share a resource; the enumerator that builds the problem has already applied every other rule (shapes, school
// cells, teacher unavailability, tied subjects), so a conflict-free set of placements is a valid timetable.
// A resource may hold more than one lesson (Problem::capacity) and a placement may need one of several resources
// (Placement::choices): see Capacity.hpp.
namespace generation::search {

enum class ResourceKind : std::uint8_t { ClassCell, TeacherTime, ItemDay, Other };

// How the item's lessons are shaped; only the wording of the pending reasons depends on it.
enum class ShapeMode : std::uint8_t { Geminada, NaoGeminada, Distribuida };

// When a lesson is given, as the quality sees it: the day, the track (a shift: slots of one track are consecutive
// periods of one part of the day) and the slot within the track.
struct LessonTime {
    int day = 0;
    int track = 0;
    int slot = 0;
    friend bool operator==(const LessonTime&, const LessonTime&) = default;
};

// What a placement needs one of: alternatives, each a set of resources taken together; the search picks one
// (Capacity.hpp).
struct Choice {
    std::vector<std::vector<int>> alternatives;
};

struct Placement {
    std::vector<int> resources; // each takes one unit of the resource's capacity
    int cost = 0;               // preference, lower is better (e.g. a single lesson where a double was wanted)
    int tag = 0;                // the enumerator's own handle, to write the lessons back
    // For the quality: the times of its lessons, the doubles they form, and how many of them fall in the teacher's
    // undesirable slots.
    std::vector<LessonTime> times;
    int doubles = 0;
    int undesirable = 0;
    int avoided = 0; // lessons in slots their subject is kept off (a wish: a requirement leaves no such placement)
    // What it needs one of, besides its resources (one alternative of each is taken); empty for most placements.
    std::vector<Choice> choices;
};

// One block of an item: a fixed number of its lessons placed together.
struct Part {
    int lessons = 0;
    std::vector<Placement> placements;
};

// One way of splitting an item into blocks. GEMINADA and NÃO GEMINADA items have one option with one part;
// a DISTRIBUÍDA item of 5 lessons may offer 2+2+1, 2+1+1+1 and 1+1+1+1+1.
struct Option {
    std::vector<Part> parts;
    int cost = 0;
};

// What the enumerator saw while building an item's candidates, for the pending reason. Shapes are counted before
// any check; a shape dropped by the teacher's unavailable slots is not counted again for the tied subject.
struct CandidateCounts {
    int shapes = 0;
    int teacherUnavailable = 0;
    int tiedSubject = 0;
    int avoidedSlot = 0; // dropped: a slot the school keeps the subject off (a requirement)
};

// A work item (one class and subject). It is placed only when every part of one of its options is placed.
struct Item {
    int lessons = 0;
    std::vector<Option> options;
    CandidateCounts counts;
    int teacher = -1;      // into Problem::teachers; -1: the item weighs nothing in the quality
    int doublesWanted = 0; // each one its placements do not form costs Quality::doubles
    // A locked item: it keeps the start's choice (which must place it), nothing ejects it, and its resources are
    // taken for every other item as fixed resources are.
    bool fixed = false;
};

// The teacher's wished number of days with lessons; -1 = no limit.
struct TeacherWish {
    int minDays = -1;
    int maxDays = -1;
};

// The weights of the quality the search lowers among timetables with the most lessons: each idle slot of a
// teacher between two lessons of a day and track, each day off the wished limits, each missing double, each lesson
// in an undesirable slot. All zero: the search only places lessons.
// The school's rules add their own: each lesson beyond a teacher's day's or row's maximum, short of a day's minimum,
// each hour short of the rest between two days, each lesson of a subject in a slot it is kept off. The rules that
// are requirements weigh as much as a clash (requiredWeight), so that the quality step takes them out first.
struct QualityWeights {
    int gaps = 0;
    int days = 0;
    int doubles = 0;
    int undesirable = 0;
    int overDay = 0;
    int overRow = 0;
    int shortDay = 0;
    int rest = 0;
    int subjectSlot = 0;
    bool any() const {
        return gaps > 0 || days > 0 || doubles > 0 || undesirable > 0 || overDay > 0 || overRow > 0 || shortDay > 0 ||
               rest > 0 || subjectSlot > 0;
    }
    // The heaviest weight of a wish (the criteria that are not requirements), at least 1.
    int heaviestWish(unsigned required) const;
};

// Bits of QualityWeights' criteria (cost::Criterion) that are requirements.
inline unsigned requiredBit(cost::Criterion criterion) {
    return 1u << static_cast<unsigned>(criterion);
}
// What a count of a requirement weighs: as much as a clash in the quality step.
inline int requiredWeight(int heaviestWish) {
    return 3 * heaviestWish + 3;
}

struct Problem {
    std::vector<ResourceKind> resources; // kind of every resource id; ids run from 0 to resources.size() - 1
    // How many placements each resource holds at once; empty: every resource holds one (Capacity.hpp).
    std::vector<int> capacity;
    std::vector<int> fixedResources; // already taken by lessons outside the problem, one unit per listing
    std::vector<Item> items;
    ShapeMode mode = ShapeMode::Geminada;
    std::vector<TeacherWish> teachers;
    QualityWeights weights;
    // The rules on a teacher's day: per teacher (parallel to teachers; empty: none), and the span of the day of
    // every slot of every track (slotSpans[track][slot]) by which rows, first and last lessons are told.
    std::vector<cost::DayLimits> dayLimits;
    std::vector<std::vector<Interval>> slotSpans;
    unsigned required = 0; // requiredBit of each rule that is a requirement
    bool hasDayRules() const { return !dayLimits.empty(); }
};

// option -1 means pending; otherwise placements holds, for each part of that option, the index of its placement.
struct ItemChoice {
    int option = -1;
    std::vector<int> placements;

    bool placed() const { return option >= 0; }
    friend bool operator==(const ItemChoice&, const ItemChoice&) = default;
};

struct Assignment {
    std::vector<ItemChoice> items;

    friend bool operator==(const Assignment&, const Assignment&) = default;
};

// An assignment with every item pending.
Assignment emptyAssignment(const Problem& problem);
int placedLessons(const Problem& problem, const Assignment& assignment);
int totalLessons(const Problem& problem);
int preferenceCost(const Problem& problem, const Assignment& assignment);

// The weighted sum of the criteria's counts (cost/Terms.hpp).
inline long qualityTotal(const QualityWeights& w, const cost::Counts& counts) {
    return cost::weighted(
        counts, {w.gaps, w.days, w.doubles, w.undesirable, w.overDay, w.overRow, w.shortDay, w.rest, w.subjectSlot});
}

// The quality of an assignment, each criterion counted (cost/Terms.hpp) and the weighted sum.
struct QualityCost {
    int gaps = 0;
    int daysOff = 0;
    int doublesMissing = 0; // doubles off the wish: missing or beyond it (cost::doublesOff)
    int undesirable = 0;
    int total = 0;
    int overDay = 0;
    int overRow = 0;
    int shortDay = 0;
    int rest = 0;
    int subjectSlot = 0;
    cost::Counts counts() const {
        return {gaps, daysOff, doublesMissing, undesirable, overDay, overRow, shortDay, rest, subjectSlot};
    }
    friend bool operator==(const QualityCost&, const QualityCost&) = default;
};
QualityCost qualityCost(const Problem& problem, const Assignment& assignment);
// The same over a share of the timetable: the teachers' criteria (idle slots, days, the day's rules) of the teachers
// marked in `teachers` (by Item::teacher) and the lessons' own (doubles, undesirable slots, a subject's place) of the
// items marked in `items`. Both unmarked: nothing; both all marked: qualityCost.
QualityCost qualityCost(const Problem& problem, const Assignment& assignment, const std::vector<char>& teachers,
                        const std::vector<char>& items);

} // namespace generation::search
