#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "generation/Meetings.hpp"
#include "generation/Mode.hpp"
#include "generation/Shape.hpp"
#include "generation/Snapshot.hpp"
#include "generation/TimeLine.hpp"
#include "generation/cost/Terms.hpp"

namespace generation {

inline constexpr int kFreeCell = -1;
inline constexpr int kNonSchoolCell = -2;

// The block of one class: its slot rows (by start time) and its cells.
struct ClassGrid {
    int turma = 0;                     // index in Snapshot::turmas
    std::vector<std::string> horarios; // slot texts, one per row
    std::vector<int> slotIds;          // interned slot texts, one per row: slots of the state's time line
    std::vector<int> cells;            // rows * kDayCount: kFreeCell, kNonSchoolCell or the work item placed there
    std::vector<int> items;            // the class's work items, in the order the passes try them
    std::vector<int> subjectsOfClass;  // subjects with a teacher in the series of every class like this one (sorted)
    std::vector<Interval> spans;       // one per row: the slot's span of the day

    int rows() const { return static_cast<int>(horarios.size()); }
    int cell(int row, int day) const { return cells[row * kDayCount + day]; }
};

// A GERAR_HORARIOS row with what the checks need of it.
struct WorkItem {
    int grid = 0;
    int load = 0; // index in the series' SERIE_MODULO_DISCIPLINA rows
    int codProf = 0;
    int codDisciplina = 0;
    int qtdAula = 0;
    std::string nomeProfessor;
    std::string disciplina;
    std::string siglaDisc;
    bool prioridade = false;
    int teacher = -1;                      // interned teacher code
    bool tied = false;                     // the subject's grid for the class's shift ties it to its marked slots
    std::vector<std::uint8_t> unavailable; // rows * kDayCount: slots overlapping one the teacher marked unavailable
    std::vector<std::uint8_t> marked;      // rows * kDayCount: the subject's marks
    std::vector<std::uint8_t> undesirable; // rows * kDayCount: the teacher's undesirable slots (avoided, allowed)
    std::vector<std::uint8_t> avoided;     // rows * kDayCount: slots the school keeps the subject off
    std::vector<int> meeting; // rows * kDayCount: the teacher's meeting there (index in meetings()), -1 none;
                              // empty when the school has no meetings. Those cells are unavailable too.
    int doublesWanted = 0;    // double lessons the load asks for
    bool placed = false;
    bool fixed = false; // no pass and no search moves it: the user locked it (all of it, or during a run a part)
    std::vector<CellRef> cells;
    std::vector<CellRef> lockedCells; // the cells the user locked: all of the item's, or one or more of its blocks
};

// The first rule a placement breaks, in the order the checks run: the count, the class and the shape, then the cells
// (inside the grid, school cells, free), the teacher's unavailable slots, the teacher-busy check and last the
// subject's marked slots.
enum class PlacementFault {
    None,
    LessonCount,
    NotOfClass,
    Shape,
    NotSchoolCell, // outside the grid or "Não Letivo"
    Occupied,
    TeacherUnavailable,
    TeacherBusy,
    OverlappingSlots, // two cells of one day whose slots overlap: the teacher cannot give both
    SubjectSlot,
    AvoidedSlot, // a slot the school keeps the subject off, where that is a requirement
    DayRule,     // the teacher's day would break a requirement: lessons per day, in a row, the rest between days
};

// A requirement on a teacher's day that the timetable breaks.
struct DayRuleBreak {
    int teacher = -1; // interned
    int day = 0;
    RuleKind rule = RuleKind::AulasPorDia;
};

// Empty: only the fixed rules (non-school cells, unavailability, tied subjects, shape), as on an empty timetable.
// Current: also the occupied cells, the teachers' lessons already placed and the requirements on their days.
// Cells: Current without the requirements on the teachers' days (the search's timetable, checked whole after).
enum class Scope { Empty, Current, Cells };

// The timetable of one period and year while it is generated: class grids, work items, cell occupancy and the
// teacher-busy index (teacher code, day, atom of the time line): a teacher is busy over the intervals of the slots of
// its lessons, whatever their shift.
class TimetableState {
public:
    explicit TimetableState(const Snapshot& snapshot);

    const Snapshot& source() const { return m_snapshot; }
    const std::vector<ClassGrid>& grids() const { return m_grids; }
    const ClassGrid& grid(int grid) const { return m_grids[grid]; }
    const std::vector<WorkItem>& items() const { return m_items; }
    const WorkItem& item(int item) const { return m_items[item]; }
    const std::vector<TimeSlot>& shiftSlots(std::string_view shift) const;

    // Teacher unavailable at the slot-day: the teacher marked a slot of any shift that overlaps it on that day.
    bool buscarHorarioInvProf(int item, int row, int day) const;
    // The subject is taught with a teacher in classes of the grid's shift, course and series.
    bool validarDisciplinaPeriodo(int item, int grid) const;
    // Blocked when the subject is tied to marked slots and this slot-day is not one of them.
    bool buscarHorarioInvDisc(int item, int row, int day) const;
    // Tied subject without a free marked slot on the day.
    bool subjectBlockedOnDay(int item, int day) const;
    // The teacher already has a lesson on the day in a slot that overlaps this one. Never true for no teacher.
    bool validarHorarioProfTodosPeriodos(int teacher, int day, int slotId) const;
    // Every slot of every grid on one time line.
    const TimeLine& timeLine() const { return m_timeLine; }
    bool teacherBusy(int item, int row, int day) const;

    bool isFree(int grid, int row, int day) const { return m_grids[grid].cell(row, day) == kFreeCell; }
    int rowsLeft(int grid, int row) const { return m_grids[grid].rows() - row; }

    // Every rule for the item in these cells of its own class (the item itself not placed).
    bool canPlace(int item, const std::vector<CellRef>& cells, Mode mode, Scope scope = Scope::Current) const {
        return checkPlacement(item, cells, mode, scope) == PlacementFault::None;
    }
    PlacementFault checkPlacement(int item, const std::vector<CellRef>& cells, Mode mode, Scope scope) const;
    // The rules of the cells alone, whatever their shape and count: a DISTRIBUÍDA item may take a set of blocks
    // on distinct days exactly when each block passes this.
    PlacementFault checkCells(int item, const std::vector<CellRef>& cells, Scope scope) const;
    // Every placement of the mode the item may take, in the order the passes try shapes, days and rows. DISTRIBUÍDA
    // placements are too many to list: they combine enumerateBlocks, and this returns none.
    std::vector<std::vector<CellRef>> enumeratePlacements(int item, Mode mode, Scope scope) const;
    // Single-day blocks of `length` consecutive rows that pass checkCells, Monday first, then by row.
    std::vector<std::vector<CellRef>> enumerateBlocks(int item, int length, Scope scope) const;

    // The planning meetings of the timetable with the slots they take (Meetings.hpp), and the name of the meeting
    // the item's teacher has in one of these cells ("" when none).
    const std::vector<ScheduledMeeting>& meetings() const { return m_meetings; }
    std::string meetingAt(int item, const std::vector<CellRef>& cells) const;

    // The requirements on the teachers' days (the school's rules that are requirements), per interned teacher.
    const cost::DayLimits& requiredLimits(int teacher) const;
    // The first requirement on a teacher's day the timetable breaks (a day below its minimum too), if any.
    std::optional<DayRuleBreak> firstDayRuleBreak() const;
    // Why these cells would break the requirements on the teacher's day ("" when they would not), as the user reads it.
    std::string dayRuleText(int item, const std::vector<CellRef>& cells) const;
    static std::string dayRuleText(RuleKind rule, const cost::DayLimits& limits);
    // The teacher's lessons on the day (lessons at one time counted once).
    int dayLessons(int teacher, int day) const { return static_cast<int>(daySpans(teacher, day, nullptr, {}).size()); }

    void place(int item, const std::vector<CellRef>& cells);
    void remove(int item);
    // Locks all of the item (or frees it).
    void setFixed(int item, bool fixed) {
        m_items[item].fixed = fixed;
        m_items[item].lockedCells = fixed ? m_items[item].cells : std::vector<CellRef>{};
    }
    // Locks these cells of the placed item; it is fixed when they are all of its cells, unless a run keeps it still
    // (fixedForRun) while the user locked only a part.
    void setLockedCells(int item, std::vector<CellRef> cells, bool fixedForRun = false);
    bool isLockedCell(int item, CellRef cell) const;

    // Pending items in the order of the pending list (subjects tied to slots first, then the work list's order).
    std::vector<int> pendingItems() const;
    int lessonsTotal() const;
    int lessonsPlaced() const;
    int itemsPlaced() const;

private:
    void buildGrids();
    void buildItems();
    void buildMeetings();
    int intern(std::unordered_map<std::string, int>& ids, const std::string& text);
    std::size_t busyIndex(int teacher, int day, int atom) const;
    void markBusy(const WorkItem& item, CellRef cell, int change);
    // The spans of the teacher's lessons on the day, with the cells' own, in order of start.
    std::vector<Interval> daySpans(int teacher, int day, const WorkItem* item, const std::vector<CellRef>& cells) const;
    std::optional<RuleKind> dayBreak(int teacher, int day, const std::vector<Interval>& spans,
                                     const std::vector<Interval>* before, const std::vector<Interval>* after,
                                     bool minimum) const;

    const Snapshot& m_snapshot;
    std::unordered_map<std::string, std::vector<TimeSlot>> m_shiftSlots;
    std::unordered_map<std::string, int> m_slotIds;
    std::unordered_map<std::string, int> m_teacherIds;
    TimeLine m_timeLine;
    std::vector<ClassGrid> m_grids;
    std::vector<WorkItem> m_items;
    std::vector<ScheduledMeeting> m_meetings;
    std::vector<std::uint16_t> m_busy;
    std::vector<cost::DayLimits> m_required;           // per interned teacher
    std::vector<std::vector<Interval>> m_teacherSpans; // teacher, day: the spans of its lessons (repeats kept)
};

// Whether a TURMA row takes part in the run of the snapshot's period and year.
bool takesPart(const Snapshot& snapshot, const ClassInfo& turma);

} // namespace generation
