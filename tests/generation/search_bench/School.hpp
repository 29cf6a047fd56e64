#pragma once

#include <string>
#include <vector>

#include "search_support/GridProblem.hpp"

// A school as the search's grid builder sees it.
struct School {
    std::string name;
    std::vector<generation::search::GridClass> classes;
    std::vector<generation::search::GridItem> items;
};

// An import file of zavonte-cli (one subject per load, the teacher's unavailable slots).
School loadImportFile(const std::string& path);

// Plants a complete timetable in the mode's shapes over `classes` classes of five days and six rows, with loads,
// series slots and teacher unavailability taken from it, so that every lesson is known to fit.
School plantSchool(int classes, int teachers, generation::search::ShapeMode mode, unsigned seed);
