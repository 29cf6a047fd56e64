#pragma once

#include "rules/Registry.hpp"

namespace rules {

// The registries of the "Cadastros" tabs. Each function gives the registry's rules; the tabs and the tests
// build them the same way.
const Registry& institutionRegistry(); // ESCOLA
const Registry& shiftRegistry();       // TURNO
const Registry& timeSlotRegistry();    // TURNO_HORARIO
const Registry& courseRegistry();      // CURSOS
const Registry& subjectRegistry();     // DISCIPLINAS, with the subject's weekly grid
const Registry& teacherRegistry();     // PROFESSOR, with the teacher's two weekly grids
const Registry& seriesRegistry();      // SERIE_MODULO, with the series' weekly grid
// SALA, with the room's grid of unavailable slots (rules/Rooms.cpp).
const Registry& roomRegistry();
// TURMA. A row to save carries SEM_PER and ANO of the period being edited.
const Registry& classRegistry();

// The subjects and teachers need the shifts' time slots first: refused until a slot exists.
Outcome shiftTimesGiven(db::Database& database);

// The shifts' flag and lesson columns of a teacher, morning first.
struct TeacherShiftColumns {
    QString flag;    // MATUTINO, ...
    QString lessons; // MAT_AULA, ...
};
const std::array<TeacherShiftColumns, 3>& teacherShiftColumns();

// The teacher is named in some series' load (then the teacher cannot be deleted).
QString teacherAllocatedMessage();
// Shown when the capacity of a shift is exceeded; the capacities of the three shifts follow.
QString capacityExceededMessage(const std::array<int, 3>& capacity);

} // namespace rules
