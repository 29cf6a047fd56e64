#pragma once

#include <vector>

#include "generation/Result.hpp"
#include "generation/Snapshot.hpp"

namespace generation {

// CABECALHO_INDIV laid out empty: for each shift (MATUTINO, VESPERTINO, NOTURNO) and each teacher with a lesson in
// that shift, a title row and one row per slot of the shift.
std::vector<TeacherGridRow> buildTeacherGrids(const std::vector<ClassGridRow>& classRows,
                                              const std::vector<ShiftInfo>& shifts, int semPer, int ano);

// Copies every lesson into its teacher's row of the same shift and slot text.
void fillTeacherGrids(const std::vector<ClassGridRow>& classRows, std::vector<TeacherGridRow>& teacherRows);

} // namespace generation
