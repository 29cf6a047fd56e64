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
};

} // namespace cli
