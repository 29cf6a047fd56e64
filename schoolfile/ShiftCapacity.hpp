#pragma once

#include <array>

namespace db {

class QuerySource;

// The weekly lesson capacity of each shift: its number of time slots times its number of weekdays flagged "S".
// It is the most lessons a teacher may want per shift, on the teacher tab as in a school file
// (SchoolChecks::capacityProblem).
struct ShiftCapacity {
    int morning = 0;
    int afternoon = 0;
    int night = 0;

    static constexpr int of(int slotCount, int dayCount) { return slotCount * dayCount; }
    // Indexed as the shifts are everywhere: morning, afternoon, night.
    std::array<int, 3> perShift() const { return {morning, afternoon, night}; }

    // The stored shifts' capacity; defined by db (db/ShiftCapacity.cpp), which only its readers link.
    static ShiftCapacity read(QuerySource& connection);
};

} // namespace db
