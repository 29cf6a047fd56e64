#pragma once

#include <array>
#include <map>
#include <optional>

#include <QList>
#include <QString>
#include <QTime>

#include "generation/Snapshot.hpp"
#include "schoolfile/ShiftCapacity.hpp"

namespace db {

// A whole school's registries held in memory, already checked: every index refers to an entry of the lists
// below, every text is in capitals and fits its column. Built by SchoolFileReader, stored by SchoolImporter.

// The three shifts of every database, in this order.
constexpr int kShiftCount = 3;
// Days from Sunday (0) to Saturday (6), the order of the day columns.
constexpr int kDayCount = 7;

QString shiftName(int shift); // "MATUTINO", "VESPERTINO", "NOTURNO"
std::optional<int> shiftIndex(const QString& name);
QString dayColumn(int day);      // "DOMINGO" ... "SABADO"
QString dayCheckColumn(int day); // "CHECK_DOM" ... "CHECK_SAB"
std::optional<int> dayIndex(const QString& column);
// The key of a rule in the school file's "rules" (and a teacher's, and "weights"): "lessons_per_day",
// "lessons_in_a_row", "fewest_lessons_a_day", "rest_hours", "subject_places".
const char* ruleFileKey(generation::RuleKind kind);

// A lesson time slot, written "HH:mm - HH:mm".
struct TimeSlot {
    QTime start;
    QTime end;

    QString text() const;
    // The slot of a text in that form; an empty slot with the reason in *error otherwise.
    static std::optional<TimeSlot> parse(const QString& text, QString* error = nullptr);
    friend bool operator==(const TimeSlot&, const TimeSlot&) = default;
};

// One cell of a weekly grid: a time slot (index into the shift's slots) on a day.
struct SlotDay {
    int shift = 0;
    int slot = 0;
    int day = 0;
    friend bool operator==(const SlotDay&, const SlotDay&) = default;
};

struct SchoolShift {
    bool listed = false;                   // unlisted shifts keep the database's day flags and have no slots
    std::array<bool, kDayCount> days = {}; // runs on that day
    QList<TimeSlot> timeSlots;             // in start order

    int dayCount() const;
    // The most weekly lessons a teacher may want in the shift: slots times days.
    int capacity() const { return ShiftCapacity::of(int(timeSlots.size()), dayCount()); }
};

struct SchoolCourse {
    QString name;
    QString abbreviation; // may be empty
};

// A slot of the day a subject is kept off (the rule "Lugar da disciplina no dia"): a shift and the slot's position
// in it, 1 for its first.
struct KeptOffSlot {
    int shift = 0;
    int position = 1;
    friend bool operator==(const KeptOffSlot&, const KeptOffSlot&) = default;
};

struct SchoolSubject {
    QString name;
    QString abbreviation;
    QList<SlotDay> tied;        // the slot-days the subject must be given in; none: anywhere
    QString roomKind;           // the kind of room its lessons need; empty: the class's own room or any
    QList<KeptOffSlot> keptOff; // in shift and position order, each once
};

// A room lessons happen in: its kind, how many classes it holds at once and the slot-days it cannot be used.
struct SchoolRoom {
    QString name;
    QString kind;
    int capacity = 1;
    QList<SlotDay> unavailable;
};

// A planning meeting: its participants (every teacher when it names no course and no teacher) and its slot-days,
// all of them the meeting's, or candidates of which it needs `needed` (0: all).
struct SchoolMeeting {
    QString name;
    int course = -1;       // the teachers of this course's classes (index into courses); -1: not by course
    QList<int> teachers;   // chosen teachers (indexes into teachers); empty: not chosen
    QList<SlotDay> marked; // its slot-days
    int needed = 0;
};

struct SchoolTeacher {
    QString name;
    std::array<int, kShiftCount> lessons = {}; // wanted per shift; above 0 where the teacher works
    QList<int> subjects;
    QList<SlotDay> unavailable;
    // The week the teacher wishes for: days with lessons (unset: no limit) and slot-days to avoid if possible.
    std::optional<int> minDays;
    std::optional<int> maxDays;
    QList<SlotDay> undesirable;
    // The teacher's own values of the school's rules on the day, over the school's (never the subject's place).
    std::map<generation::RuleKind, int> ownRules;

    bool worksIn(int shift) const { return lessons[size_t(shift)] > 0; }
};

struct SchoolLoad {
    int subject = 0;
    int lessons = 0;
    int teacher = -1; // none; the teacher of the load in the classes of the series that name none of their own
    int doubles = 0;  // double lessons wanted, at most lessons / 2
    QString roomKind; // overrides the subject's kind of room; empty: the subject's
    int room = -1;    // the one room the load needs (index into rooms); -1: none
};

struct SchoolSeries {
    QString name;
    int course = 0;
    int shift = 0;
    QList<SlotDay> marked; // marked slot-days, all of the series' shift
    QList<SchoolLoad> loads;

    int lessonTotal() const;
};

// The classes of one series share its loads, each with its own teachers.
struct SchoolClass {
    QString name;
    int series = 0;
    // The class's teacher of each load of its series, in the series' order (-1: none); empty: the teachers the
    // series' loads name.
    QList<int> teachers;

    int teacherOf(const SchoolSeries& ofSeries, int load) const {
        return teachers.isEmpty() ? ofSeries.loads[load].teacher : teachers.value(load, -1);
    }
    int room = -1; // its own room (index into rooms), used by every lesson that needs no other; -1: none
};

// The weights of the timetable's quality criteria (PESOS_CRITERIO); the defaults are the XHSTT archive's, and the
// program's for the school's rules where they are wishes.
struct SchoolWeights {
    int gaps = 3;
    int days = 9;
    int doubles = 1;
    int undesirable = 1;
    bool doubleAcrossBreak = false; // two lessons with the break between them count as a double lesson
    int lessonsPerDay = 3;          // each lesson beyond a day's maximum
    int lessonsInARow = 3;          // each lesson beyond a row's maximum
    int fewestLessons = 3;          // each lesson short of a day's minimum
    int restHours = 9;              // each hour short of the rest between two days
    int subjectPlaces = 1;          // each lesson in a slot its subject is kept off
    friend bool operator==(const SchoolWeights&, const SchoolWeights&) = default;
};

// One of the school's rules (REGRA): registered or not, a requirement or a wish, the school's value (lessons, or
// hours for the rest; none for a subject's place).
struct SchoolRuleValue {
    bool registered = false;
    bool required = false;
    int value = 0;
    friend bool operator==(const SchoolRuleValue&, const SchoolRuleValue&) = default;
};

struct School {
    int period = 1;
    int year = 0;
    std::array<SchoolShift, kShiftCount> shifts;
    QList<SchoolCourse> courses;
    QList<SchoolSubject> subjects;
    QList<SchoolTeacher> teachers;
    QList<SchoolSeries> series;
    QList<SchoolClass> classes;
    QList<SchoolRoom> rooms;
    QList<SchoolMeeting> meetings;
    SchoolWeights weights;
    std::array<SchoolRuleValue, generation::kRuleKinds> rules; // by generation::RuleKind

    const SchoolRuleValue& rule(generation::RuleKind kind) const { return rules[size_t(kind)]; }
    SchoolRuleValue& rule(generation::RuleKind kind) { return rules[size_t(kind)]; }
    int lessonCount() const;
};

} // namespace db
