#pragma once

#include <string>
#include <vector>

#include "generation/TimeLine.hpp"
#include "generation/TimetableState.hpp"

namespace generation {

// The room one lesson (one cell of a placed item) is given.
struct LessonRoom {
    int item = 0;
    CellRef cell;
    int room = 0; // index in Snapshot::salas
};

// The rooms a work item's lessons may use, best first: the load's own room, else the rooms of the load's or the
// subject's kind (the class's own room first when it is of the kind, then the larger ones), else the class's own
// room. Empty when the item needs none (a school without rooms: every item).
struct RoomNeed {
    std::vector<int> rooms; // indices in Snapshot::salas; -1 alone: a kind no room has
    std::string kind;       // the kind asked for; empty when a room was named or the class's own is used
};
RoomNeed roomNeed(const TimetableState& state, int item);

// Why an item that needs a room finds none: "nenhuma sala do tipo LABORATÓRIO livre neste horário", "nenhuma sala
// do tipo AUDITÓRIO cadastrada", "a sala LAB 1 não está livre neste horário".
std::string roomReason(const TimetableState& state, int item);

// When each room cannot be used: its marked SALA_HORARIO slots as spans of their days.
class RoomCalendar {
public:
    explicit RoomCalendar(const Snapshot& snapshot);
    // Whether the room is unavailable at some minute of the slot on the day; a slot text that is no time span
    // meets only a mark at the same text.
    bool unavailable(int room, int day, const std::string& slot) const;

private:
    struct Mark {
        int day = 0;
        std::string slot;
    };
    std::vector<std::vector<Mark>> m_marks; // per room
};

} // namespace generation
