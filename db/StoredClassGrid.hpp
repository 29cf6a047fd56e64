#pragma once

#include <optional>
#include <vector>

#include "db/Connection.hpp"
#include "generation/ClassGridRow.hpp"
#include "generation/QualityReport.hpp"

namespace db {

// The stored class timetables (CABECALHO) of a period and year in layout order, as the engine's rows: what the
// quality of a stored timetable and its XHSTT export are computed from.
std::vector<generation::ClassGridRow> readClassGrid(Connection& connection, int period, int year);

// The quality of the timetable stored for the period and year, weighed with the registries as they are now;
// nothing when no timetable is stored. Throws DbError.
std::optional<generation::QualityReport> storedQuality(Connection& connection, int period, int year);

} // namespace db
