#pragma once

#include "db/Database.hpp"

namespace db {

// The weekly lesson capacity of each shift: its number of time slots times its number of weekdays flagged "S".
// The teacher tab shows it as the most lessons a teacher may want per shift.
struct ShiftCapacity {
    int morning = 0;
    int afternoon = 0;
    int night = 0;

    static ShiftCapacity read(Connection& connection);
};

} // namespace db
