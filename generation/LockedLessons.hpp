#pragma once

#include <string>
#include <vector>

#include "generation/Mode.hpp"
#include "generation/Result.hpp"
#include "generation/Snapshot.hpp"
#include "generation/TimetableState.hpp"

namespace generation {

// Why the item may not take these cells, in the words of the pending list; empty when it may. The item itself must
// not be placed; its class's other lessons and the teachers' other lessons count (Scope::Current).
std::string placementFaultText(const TimetableState& state, int item, const std::vector<CellRef>& cells, Mode mode,
                               PlacementFault fault);

// The work item of a class (TURMA.COD) and subject; -1 when the run has none.
int findItem(const TimetableState& state, int codTurma, int codDisciplina);

// The cells of a lock on the item's class grid; false when a slot text is not a row of the grid.
bool cellsOfLock(const TimetableState& state, int item, const LockedLesson& lock, std::vector<CellRef>& cells);

// Places the locked lessons before any pass and marks them fixed. A lock whose class, subject, teacher, lesson
// count or cells the registries changed, or that breaks a rule of the mode, is left out and returned.
std::vector<DroppedLock> placeLockedLessons(TimetableState& state, const std::vector<LockedLesson>& locks, Mode mode);

// The locks of the state's fixed items, as stored.
std::vector<LockedLesson> lockedLessonsOf(const TimetableState& state);

} // namespace generation
