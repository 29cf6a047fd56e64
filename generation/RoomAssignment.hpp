#pragma once

#include <string>
#include <vector>

#include "generation/GenerationOptions.hpp"
#include "generation/RoomNeeds.hpp"
#include "generation/TimetableState.hpp"

namespace generation {

// Gives every placed lesson that needs a room one that fits (RoomNeeds.hpp); a lesson that needs none gets none. A
// room never holds more classes at once than its capacity (lessons of different shifts meet when their times
// overlap) and is never used in a slot it is unavailable. The generator's search chooses the rooms itself; this pass
// sees to a timetable it did not finish (stopped first) and to timetables edited by hand. An item some lesson of
// which finds no room is moved, where the mode allows, to cells where every lesson finds one; failing that it is
// taken out and stays pending with the reason. Locked items keep their cells. Schools without rooms are left exactly
// as they are.
class RoomAssignment {
public:
    RoomAssignment(TimetableState& state, Mode mode);

    // reasons: the pending reasons by item, completed for the items taken out. given: rooms already chosen (the
    // search's), kept as they are.
    void run(std::vector<std::string>& reasons, const std::vector<LessonRoom>& given = {});
    // Without moving anything (a timetable edited by hand): a room for every lesson that finds one where it is.
    void assignInPlace();
    // The same, items last: why the first of them finds no room where it stands; empty when all of them do.
    std::string check(const std::vector<int>& items);
    const std::vector<LessonRoom>& lessons() const { return m_lessons; }

    // A timetable edited by hand keeps the rooms its lessons have. hold: lessons whose rooms stay as they are,
    // unchecked. seat: a room for every lesson of the items, among the rooms held, each lesson taking the first that
    // fits of its room in `before` (same item and cell), the item's rooms in `before`, its candidates; the reason
    // of the first item some lesson of which finds none (that item gets no room; the others are still seated). refusal:
    // why the item's lessons at the cells cannot have that room, among the rooms held: a room the lesson may not use,
    // unavailable or full then.
    void hold(const std::vector<LessonRoom>& lessons);
    std::string seat(const std::vector<int>& items, const std::vector<LessonRoom>& before);
    std::string refusal(int item, const std::vector<CellRef>& cells, int room) const;

    // The rooms an item may use, best first; empty when it needs none.
    const std::vector<int>& candidates(int item) const { return m_needs[std::size_t(item)].rooms; }

private:
    struct Interval {
        int day = 0;
        int start = 0; // minutes
        int end = 0;
        int item = -1; // the lesson's item, for the busy intervals
    };
    Interval intervalOf(int item, const CellRef& cell) const;
    bool unavailable(int room, int item, const CellRef& cell) const;
    int occupants(int room, const Interval& time) const;
    // A room for each cell, or none when some cell finds none; records nothing.
    // preferred: per cell, the rooms tried first.
    bool fit(int item, const std::vector<CellRef>& cells, std::vector<int>& rooms,
             const std::vector<std::vector<int>>& preferred = {}) const;
    void take(int item, const std::vector<CellRef>& cells, const std::vector<int>& rooms);
    void release(int item);
    std::vector<std::vector<CellRef>> distributedPlacement(int item) const;
    std::vector<std::vector<CellRef>> placementsOf(int item) const;
    bool moveWithAnother(int item);

    TimetableState& m_state;
    Mode m_mode;
    RoomCalendar m_calendar;
    std::vector<RoomNeed> m_needs;             // per item
    std::vector<std::vector<Interval>> m_busy; // per room: one entry per lesson held
    std::vector<LessonRoom> m_lessons;
};

} // namespace generation
