#pragma once

#include <vector>

#include "generation/Result.hpp"

namespace generation {

// CABECALHO_REL: each class row worded for print ("subject - teacher - series").
std::vector<ReportRow> buildClassReportTable(const std::vector<ClassGridRow>& rows, int semPer, int ano);

// CABECALHO_IND_REL: the same for the teacher rows, the series taken from the lesson's day.
std::vector<ReportRow> buildTeacherReportTable(const std::vector<TeacherGridRow>& rows, int semPer, int ano);

} // namespace generation
