#pragma once

#include <algorithm>

#include "schoolfile/School.hpp"

namespace cli {

// A large school for benchmarks: the classes spread over three shifts of five slots a day, 25 weekly lessons
// each in ten subjects, the teachers shared out over the subjects in proportion to their lessons, each
// teacher with a home shift.
class SyntheticSchool {
public:
    static constexpr int kSubjects = 10;
    // Teachers default to four for every three classes (60 classes, 1,500 lessons, 80 teachers), and at least one
    // for each subject. Fewer teachers than subjects, when asked for, teach several subjects each.
    static int defaultTeachers(int classes) { return std::max(kSubjects, (classes * 4 + 2) / 3); }
    static db::School build(int classes, int teachers, int period, int year);
    // A school with rooms around a planted complete timetable, so that every lesson can be placed (in DISTRIBUÍDA:
    // the planted one gives each subject at most one lesson a day). The classes spread over the three shifts as
    // above, each with 25 lessons of the same ten subjects and a room of its own; CIENCIAS needs a LABORATÓRIO (as
    // many labs as the planted timetable uses at once), EDUCACAO FISICA the QUADRA (holding as many classes as it
    // does at once, unavailable wherever it holds none) and ARTE the one LABORATÓRIO DE INFORMÁTICA, of the same
    // capacity. Teachers never meet themselves in the planted timetable, teach at most 20 lessons, and each is
    // unavailable in one slot-day it is free.
    static db::School buildWithRooms(int classes, int period, int year);
    // A school with every rule on the day as a requirement around a planted complete timetable that keeps them all
    // (in DISTRIBUÍDA): at most 4 lessons a day and 2 in a row, at least 2 on a day a teacher comes, 11 hours' rest
    // between days, EDUCACAO FISICA kept off the slot after the break and the last, and a planning meeting on
    // Wednesday afternoon's last two slots for the afternoon teachers free then. Classes as above without rooms; the
    // classes k and k + 5 of a shift share the days of each subject (two slots apart), and a teacher teaches such
    // pairs, in any shift, where its planted week keeps the rules; a teacher the planted week cannot keep to the
    // school's value of a rule has its own value.
    static db::School buildWithRules(int classes, int period, int year);
};

} // namespace cli
