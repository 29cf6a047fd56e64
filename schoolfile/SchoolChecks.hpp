#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "schoolfile/School.hpp"
#include "schoolfile/SchoolFileReader.hpp"

namespace db {

// The rules a school's data obeys wherever it comes from: typed into the registry tabs (rules/), read from a
// school file, a spreadsheet or an XHSTT instance. Each rule is written here once; each check gives the reason of a
// refusal, in Portuguese, or nothing. The registry tabs keep their own sentences and use these checks to decide.
namespace SchoolChecks {

constexpr int kMostWeight = 1000;

// A registry name (or abbreviation) in its stored form: not empty, no control character, at most maxLength
// characters (the column's size, db::length).
std::optional<QString> nameProblem(const QString& name, int maxLength);
// The same without the first rule, for a field that may stay empty (a course's abbreviation).
std::optional<QString> optionalNameProblem(const QString& name, int maxLength);

// A lesson slot ends after it starts.
std::optional<QString> slotProblem(const TimeSlot& slot);
// Two slots share a minute: one teacher could not give both lessons of a day. Slots of one shift never do.
bool overlap(const TimeSlot& a, const TimeSlot& b);

// The weekly lessons a teacher wants in a shift: at most its capacity (slots times days, ShiftCapacity).
std::optional<QString> capacityProblem(int lessons, int capacity);
// A teacher works in at least one shift.
std::optional<QString> shiftsProblem(const std::array<int, kShiftCount>& lessons);

// A teacher's weekly lessons in a shift over every class (the class tab's check when a teacher is given a load,
// and a school's as a whole): at most the lessons the teacher wants there.
bool workloadFits(int lessons, int wanted);

// The loads of a series add up to its marked slot-days, one lesson each.
std::optional<QString> loadTotalProblem(int total, int markedSlots);

// Days with lessons per week, each unset for no limit: from 1 to 7, the minimum not above the maximum, and the
// minimum not above openDays, the days on which the teacher's shifts run (not checked when openDays is 0).
std::optional<QString> daysProblem(std::optional<int> minDays, std::optional<int> maxDays, int openDays);

// Double lessons wanted in a load of `lessons` weekly lessons: each takes two of them.
std::optional<QString> doublesProblem(int doubles, int lessons);

// A count read from a file within its range: "7 está fora do intervalo (1 a 5)".
std::optional<QString> rangeProblem(qint64 value, int least, int most);

// One weight of the quality criteria: a whole number from 0 to kMostWeight.
std::optional<QString> weightProblem(int weight);

// The school's rules on a teacher's day: lessons from 1 to kMostRuleLessons, the rest's hours from 1 to
// kMostRestHours.
constexpr int kMostRuleLessons = 20;
constexpr int kMostRestHours = 24;
// The rule's name as the user reads it ("Aulas por dia", ...).
QString ruleName(generation::RuleKind kind);
// A school's or a teacher's value of a rule: "precisa de um número inteiro de aulas de 1 a 20".
std::optional<QString> ruleValueProblem(generation::RuleKind kind, int value);
// A day's minimum of lessons above its maximum (for the school, or one teacher).
std::optional<QString> fewestAboveMostProblem(int fewest, int most);

// Where in a School a rule does not hold: an entry of a registry and its field, in the school file's keys, and an
// item of that field (a slot of a shift, a shift of a teacher's lessons, a load of a series, a rule of the school's
// or a teacher's "rules" by generation::RuleKind, a slot of a subject's "kept_off"), -1 for the whole. The rooms'
// list as a whole (that a message names) is the Room part at index -1.
struct Place {
    enum class Part { School, Shift, Course, Subject, Teacher, Series, Class, Room, Meeting };
    Part part = Part::School;
    int index = 0; // the entry in its list; a shift's index (MATUTINO 0 ...)
    QString field; // "name", "abbreviation", "slots", "lessons", "days", "loads", "doubles", "weights", "rules",
                   // "kept_off", "kind", "capacity", "room_kind", "room"
    int item = -1;
};
// How a reader names a place: the sheet, row and column of a spreadsheet, the key path of a school file.
using PlaceNamer = std::function<QString(const Place&)>;
// A place in words, for a school that comes from no file: "professor \"ANA\", lessons".
QString placeInWords(const School& school, const Place& place);

// Every rule above over a whole school, plus the ones between its entries: names once in their list (series
// within their course, classes within their series), the slots of a shift apart, the teachers' lessons within
// their shifts' capacity, the rules' values and a teacher's own values only for registered rules, a kind of room
// asked for that some room has, a load that asks for a room or a kind of room (not both), a class's own room not
// shared by more classes of its shift than it holds, a meeting's name once. Every problem found,
// in the order of the registries, each at its place as named.
QList<SchoolFileProblem> check(const School& school, const PlaceNamer& placeOf);
QList<SchoolFileProblem> check(const School& school);

} // namespace SchoolChecks
} // namespace db
