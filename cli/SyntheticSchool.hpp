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
};

} // namespace cli
