#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "generation/Result.hpp"
#include "generation/TimetableState.hpp"

namespace generation {

// Why a subject of a class is pending when its series gives it no teacher.
inline constexpr std::string_view kNoTeacherReason =
    "nenhum professor foi escolhido para a disciplina; escolha um e gere a grade de novo";

// GERAR_HORARIOS: one row per class and taught subject, in the work list's order; reasons, when given, per item.
std::vector<WorkItemRow> buildWorkListRows(const TimetableState& state, const std::vector<std::string>& reasons = {});
// GERAR_HORARIOS rows of the subjects no teacher gives: one per class of the period and subject of its series
// without a teacher, never placed, its reason kNoTeacherReason. They have no work item (nothing to place) yet are
// pending all the same, the class too when none of its subjects has a teacher.
std::vector<WorkItemRow> buildNoTeacherRows(const Snapshot& snapshot);

// CABECALHO: per class a header row and one row per slot, in layout order.
std::vector<ClassGridRow> buildClassGridRows(const TimetableState& state);

} // namespace generation
