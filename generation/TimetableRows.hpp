#pragma once

#include <vector>

#include "generation/Result.hpp"
#include "generation/TimetableState.hpp"

namespace generation {

// GERAR_HORARIOS: one row per class and taught subject, in the work list's order.
std::vector<WorkItemRow> BuildWorkListRows(const TimetableState& state);

// CABECALHO: per class a header row and one row per slot, in layout order.
std::vector<ClassGridRow> BuildClassGridRows(const TimetableState& state);

} // namespace generation
