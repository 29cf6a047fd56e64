#pragma once

#include <string_view>
#include <vector>

#include "generation/Snapshot.hpp"

namespace generation {

inline constexpr std::array<std::string_view, 3> kShiftOrder = {"MATUTINO", "VESPERTINO", "NOTURNO"};

// The slots of every shift registered under the name, by start time; none for a name other than the three shifts.
std::vector<TimeSlot> slotsOfShift(const std::vector<ShiftInfo>& shifts, std::string_view name);

} // namespace generation
