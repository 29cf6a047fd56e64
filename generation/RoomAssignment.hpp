#pragma once

#include <string>
#include <vector>

#include "generation/GenerationOptions.hpp"
#include "generation/TimetableState.hpp"

namespace generation {

// The room one lesson (one cell of a placed item) is given.
struct LessonRoom {
    int item = 0;
    CellRef cell;
    int room = 0; // index in Snapshot::salas
};

// Gives every placed lesson that needs a room one that fits: the load's own room, else a room of the load's or the
// subject's kind, else the class's own room; a lesson that needs none gets none. A room never holds more classes at
// once than its capacity (lessons of different shifts meet when their times overlap) and is never used in a slot
// it is unavailable. An item some lesson of which finds no room is moved, where the mode allows, to cells where
// every lesson finds one; failing that it is taken out and stays pending with the reason. Locked items keep their
// cells. Schools without rooms are left exactly as they are.
class RoomAssignment {
public:
    RoomAssignment(TimetableState& state, Mode mode);

    // reasons: the pending reasons by item, completed for the items taken out.
    void run(std::vector<std::string>& reasons);
    // Without moving anything (a timetable edited by hand): a room for every lesson that finds one where it is.
    void assignInPlace();
    // The same, items last: why the first of them finds no room where it stands; empty when all of them do.
    std::string check(const std::vector<int>& items);
    const std::vector<LessonRoom>& lessons() const { return m_lessons; }

    // The rooms an item may use, best first; empty when it needs none.
    std::vector<int> candidates(int item) const { return need(item).rooms; }

private:
    struct Need {
        std::vector<int> rooms; // -1 alone: a kind no room has
        std::string kind;       // the kind asked for; empty when a room was named or the class's own is used
    };
    Need need(int item) const;
    struct Interval {
        int day = 0;
        int start = 0; // minutes
        int end = 0;
        int item = -1; // the lesson's item, for the busy intervals
    };
    Interval intervalOf(int item, const CellRef& cell) const;
    bool unavailable(int room, const Interval& time) const;
    int occupants(int room, const Interval& time) const;
    // A room for each cell, or none when some cell finds none; records nothing.
    bool fit(int item, const std::vector<CellRef>& cells, std::vector<int>& rooms) const;
    void take(int item, const std::vector<CellRef>& cells, const std::vector<int>& rooms);
    void release(int item);
    std::string reasonFor(int item) const;
    std::vector<std::vector<CellRef>> distributedPlacement(int item) const;
    std::vector<std::vector<CellRef>> placementsOf(int item) const;
    bool moveWithAnother(int item);

    TimetableState& m_state;
    Mode m_mode;
    std::vector<std::vector<Interval>> m_unavailable; // per room
    std::vector<std::vector<Interval>> m_busy;        // per room: one entry per lesson held
    std::vector<LessonRoom> m_lessons;
};

// "HH:mm - HH:mm" as minutes of the day; false when the text is not in that form.
bool slotMinutes(const std::string& text, int& start, int& end);

} // namespace generation
