#pragma once

#include <string>
#include <vector>

#include "generation/Result.hpp"

namespace generation {

// Distinct non-empty teacher names of the class rows, in name order.
std::vector<std::string> teacherList(const std::vector<ClassGridRow>& rows);

// CONTAB_HORAS_PROF: per shift (MATUTINO, VESPERTINO, NOTURNO) and teacher, the lessons of the teacher in that
// shift, with the course of the last of them (walking Monday to Sunday, each day down the rows).
std::vector<TeacherHoursRow> countTeacherHours(const std::vector<ClassGridRow>& rows, int semPer, int ano);

} // namespace generation
