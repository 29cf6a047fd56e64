#pragma once

#include <vector>

#include "generation/TimetableState.hpp"

namespace generation {

// Free cells of one class gathered until they number the lessons of a pending item: Monday/Wednesday or
// Tuesday/Thursday cells together, Friday, Saturday and Sunday cells each on their own.
struct FreeSlotGroup {
    int grid = 0;
    int day = 0;       // the day whose cell completed the group
    bool pair = false; // a Monday/Wednesday or Tuesday/Thursday group
    std::vector<CellRef> cells;
};

// The virtual timetable: groups of `lessons` free cells, walking each class block row by row, Monday to Sunday.
// Counting restarts at every class block.
std::vector<FreeSlotGroup> buildFreeSlotGroups(const TimetableState& state, int lessons);

} // namespace generation
