#pragma once

#include <string>
#include <vector>

#include "generation/Result.hpp"
#include "generation/TimetableState.hpp"

namespace generation {

// GERAR_HORARIOS: one row per class and taught subject, in the work list's order; reasons, when given, per item.
std::vector<WorkItemRow> buildWorkListRows(const TimetableState& state, const std::vector<std::string>& reasons = {});

// CABECALHO: per class a header row and one row per slot, in layout order.
std::vector<ClassGridRow> buildClassGridRows(const TimetableState& state);

} // namespace generation
