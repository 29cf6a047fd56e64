#pragma once

#include <optional>
#include <string>
#include <vector>

#include "generation/Mode.hpp"
#include "generation/Result.hpp"
#include "generation/RoomNeeds.hpp"
#include "generation/Snapshot.hpp"
#include "generation/TimetableState.hpp"

namespace generation {

// One lesson cell of a stored class grid (CABECALHO), by class, day and slot text.
struct StoredCell {
    int codTurma = 0;
    int day = 0; // Weekday
    std::string horario;
    int codDisciplina = 0;
    int codProf = 0;
    int codSala = 0; // the room the lesson was given (AULA_SALA); 0: none
};

// The stored reason of a pending work item (GERAR_HORARIOS.MOTIVO).
struct StoredReason {
    int codTurma = 0;
    int codDisciplina = 0;
    std::string motivo;
};

// The lesson a user holds: the cells of an item that move together (the whole item, or in DISTRIBUÍDA its block of
// one day), and its anchor, the top cell of its first day, which lands on the chosen cell.
struct HeldLesson {
    int item = -1;
    std::vector<CellRef> cells;
    CellRef anchor;
};

// What happens when the held lesson (or a pending item) is dropped on a cell.
enum class Verdict {
    Free,     // it goes there
    Swap,     // it goes there and the lesson there takes its place
    Displace, // it goes there and the lesson there, which fits nowhere else, goes to the pending list (after a
              // question)
    Same,     // where it is already
    Refused,  // a rule forbids it: motivo says which
};

struct CellVerdict {
    Verdict kind = Verdict::Refused;
    std::string motivo;      // Portuguese: the rule broken, or what a swap or displacement does
    std::vector<int> others; // the lessons swapped or displaced
};

struct EditOutcome {
    bool accepted = false;
    std::string motivo; // why it was refused
};

// Hand edits of a generated timetable: the timetable as stored, the rules of the generation checked on every edit,
// and the undo history of the session. Each lesson keeps the room it was stored with, or was given by hand, while
// that room still fits it; a moved lesson keeps its room where the room is free at its new time, else it takes
// another that fits, and a move that leaves a lesson without a room is refused with the reason. Each accepted edit
// leaves a timetable that the generation's checks accept; buildResult gives the timetable to store. The snapshot must
// outlive the editor.
class TimetableEditor {
public:
    inline static const std::string kRemovedReason = "retirada manualmente";

    TimetableEditor(const Snapshot& snapshot, Mode mode, const std::vector<StoredCell>& cells,
                    const std::vector<StoredReason>& reasons);

    const TimetableState& state() const { return m_state; }
    Mode getMode() const { return m_mode; }
    // Stored lessons and locks that the registries no longer allow: they were left out (the lessons pending).
    const std::vector<std::string>& loadProblems() const { return m_loadProblems; }
    const std::string& reason(int item) const { return m_reasons[item]; }

    int gridOfClass(int codTurma) const;
    int itemOfSubject(int grid, int codDisciplina) const;
    std::optional<HeldLesson> lessonAt(int grid, CellRef cell) const;

    // The verdict of every cell of the held lesson's class (rows * kDayCount, row-major as ClassGrid::cells).
    std::vector<CellVerdict> moveVerdicts(const HeldLesson& lesson);
    CellVerdict moveVerdict(const HeldLesson& lesson, CellRef target);
    // The same for a pending item placed with its first cell there (free cells only).
    std::vector<CellVerdict> placeVerdicts(int item);
    CellVerdict placeVerdict(int item, CellRef anchor);

    // displace: the lessons there may go to the pending list (the user said yes).
    EditOutcome move(const HeldLesson& lesson, CellRef target, bool displace = false);
    // Each lesson goes where the other's anchor is.
    EditOutcome swap(const HeldLesson& first, const HeldLesson& second);
    EditOutcome place(int item, CellRef anchor);
    EditOutcome remove(int item);
    // All of the item's lessons, or only the held block of them.
    EditOutcome lock(int item, bool locked);
    EditOutcome lock(const HeldLesson& lesson, bool locked);
    // Whether any cell of the held lesson is locked.
    bool isLocked(const HeldLesson& lesson) const;
    EditOutcome lockClass(int grid, bool locked);

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    bool undo();
    bool redo();
    // Takes back the last edit for good (its storing failed): it leaves no redo.
    void dropLastEdit();

    // The room (its code) of the lesson of the grid at the cell; 0 when it has none.
    int roomAt(int grid, CellRef cell) const;
    // The rooms (codes) the held lesson may be given, best first; none when it needs no room.
    std::vector<int> roomChoices(const HeldLesson& lesson) const;
    // Giving every cell of the held lesson the room codSala: Free, Same when it has it already, or Refused with the
    // reason (a room the lesson may not use: of another kind, or not the load's or the class's own; unavailable or
    // full at one of its times).
    CellVerdict roomVerdict(const HeldLesson& lesson, int codSala);
    EditOutcome changeRoom(const HeldLesson& lesson, int codSala);

    Result buildResult() const;

private:
    struct Memento {
        std::vector<std::vector<CellRef>> cells;
        std::vector<std::vector<CellRef>> locked;
        std::vector<std::string> reasons;
        std::vector<LessonRoom> rooms;
    };
    struct Change {
        int item;
        std::vector<CellRef> cells;
    };

    void load(const std::vector<StoredCell>& cells, const std::vector<StoredReason>& reasons);
    Memento save() const;
    void restore(const Memento& memento);
    void commit(Memento before);
    std::vector<CellRef> translate(const HeldLesson& lesson, CellRef target, bool& inside) const;
    std::vector<CellRef> replaced(const HeldLesson& lesson, const std::vector<CellRef>& unit) const;
    // Places the changed items with their new cells, the displaced ones left pending, every rule checked; with
    // dryRun (or on a broken rule) the timetable is left as it was. Returns the first rule broken.
    std::string apply(const std::vector<Change>& changes, const std::vector<int>& displaced, bool dryRun);
    // What the last edit applied (or tried) worsens of the wishes on the teachers' days ("" when nothing).
    std::string m_wishWorsened;
    std::vector<std::vector<CellRef>> placeCandidates(int item, CellRef anchor) const;
    std::string sigla(int item) const;
    // The stored rooms that still fit their lessons; a room for every other lesson that needs one.
    void seatStoredRooms(const std::vector<StoredCell>& cells);
    // The rooms after the moved items were placed: every other lesson keeps its own (involved: the items taken out
    // and placed again, moved or displaced); the reason when a moved lesson finds none.
    std::string seatRooms(const std::vector<int>& moved, const std::vector<int>& involved,
                          std::vector<LessonRoom>& rooms);
    int roomIndex(int codSala) const;

    const Snapshot& m_snapshot;
    Mode m_mode;
    TimetableState m_state;
    std::vector<std::string> m_reasons;
    std::vector<LessonRoom> m_rooms; // the room of each placed lesson that has one
    std::vector<std::string> m_loadProblems;
    std::vector<Memento> m_undo;
    std::vector<Memento> m_redo;
};

} // namespace generation
