#pragma once

#include <optional>
#include <vector>

#include "generation/RoomNeeds.hpp"
#include "generation/TimetableState.hpp"
#include "generation/search/Problem.hpp"

namespace generation {

// The run's timetable as the search's packing problem. The candidates are exactly what the state's own checks
// accept on an empty timetable (enumeratePlacements, or enumerateBlocks in DISTRIBUÍDA); what depends on the other
// lessons (free cells, the teacher-busy check, one block a day) becomes shared resources: class cells, a teacher at
// a day and atom of the time line (a lesson takes every atom its slot covers), and an item at a day. Items without
// lessons are left out.
//
// Rooms: a room of capacity N is N places, and a place at a day and atom is a resource. A placement of an item that
// needs a room (RoomNeeds.hpp) needs, for each day of its lessons, one of the places of the rooms that fit and are
// available then, at every atom of that day's lessons (so a double stays in one room); the search picks which
// (Placement::choices). A locked item may also take none, keeping its cells when its rooms are full.
class SearchModel {
public:
    SearchModel(const TimetableState& state, Mode mode);

    const search::Problem& problem() const { return m_problem; }
    int engineItem(int problemItem) const { return m_engineItems[problemItem]; }
    int problemItems() const { return static_cast<int>(m_engineItems.size()); }

    // The state's timetable as a choice per item; nothing when a placed item's cells are no candidate.
    std::optional<search::Assignment> choicesOf(const TimetableState& state) const;
    // The cells a choice fills.
    std::vector<CellRef> cellsOf(int problemItem, const search::ItemChoice& choice) const;
    // The rooms of a placed choice's lessons, given the alternatives the search took (search::Result::chosen).
    std::vector<LessonRoom> roomsOf(int problemItem, const search::ItemChoice& choice,
                                    const std::vector<std::vector<int>>& picks) const;
    // Whether the item's lessons need a room.
    bool needsRoom(int problemItem) const { return !m_needs.empty() && !m_needs[problemItem].rooms.empty(); }
    // Whether it needs a kind of room no room has.
    bool noRoomOfItsKind(int problemItem) const { return needsRoom(problemItem) && m_needs[problemItem].rooms[0] < 0; }

private:
    int cellResource(int grid, CellRef cell) const { return m_firstCell[grid] + cell.row * kDayCount + cell.day; }
    search::Placement placementOf(int problemItem, std::vector<CellRef> cells);
    void count(search::CandidateCounts& counts, PlacementFault fault) const;
    void addQuality();
    void addWholeShapes(int problemItem);
    void addSpreadBlocks(int problemItem);
    std::optional<int> findPlacement(const search::Part& part, const std::vector<CellRef>& cells) const;
    void addRooms();
    std::vector<search::Choice> roomChoices(int problemItem, const std::vector<CellRef>& cells);
    void setChoices(search::Part& part) const;

    const TimetableState& m_state;
    Mode m_mode;
    search::Problem m_problem;
    std::vector<int> m_engineItems;
    std::vector<int> m_firstCell;            // per grid
    std::vector<std::vector<char>> m_breaks; // per grid: the rows a break separates from the one before
    std::vector<int> m_track;                // per grid: its shift, in kShiftOrder
    int m_firstTeacherTime = 0;
    int m_atoms = 0; // of the state's time line
    int m_firstItemDay = 0;
    std::vector<std::vector<CellRef>> m_cells; // of every placement, by its tag
    // Rooms (empty when no item needs one): per item its need, per room its first place, the resources of the places.
    std::vector<RoomNeed> m_needs;
    std::optional<RoomCalendar> m_calendar;
    std::vector<int> m_firstPlace;
    int m_firstPlaceTime = 0;
    // Per placement tag: its choices, and for each choice the cells it seats and each alternative's room (-1: none).
    struct RoomGroup {
        std::vector<CellRef> cells;
        std::vector<int> rooms;
    };
    std::vector<std::vector<search::Choice>> m_choices;
    std::vector<std::vector<RoomGroup>> m_groups;
};

} // namespace generation
