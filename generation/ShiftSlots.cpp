#include "generation/ShiftSlots.hpp"

#include <algorithm>

namespace generation {

std::vector<TimeSlot> slotsOfShift(const std::vector<ShiftInfo>& shifts, std::string_view name) {
    std::vector<TimeSlot> slots;
    if (std::find(kShiftOrder.begin(), kShiftOrder.end(), name) == kShiftOrder.end())
        return slots;
    for (const ShiftInfo& shift : shifts)
        if (shift.nome == name)
            slots.insert(slots.end(), shift.horarios.begin(), shift.horarios.end());
    std::stable_sort(slots.begin(), slots.end(),
                     [](const TimeSlot& a, const TimeSlot& b) { return a.horaInicial < b.horaInicial; });
    return slots;
}

} // namespace generation
