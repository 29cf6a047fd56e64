#pragma once

#include <optional>
#include <vector>

#include "db/Connection.hpp"
#include "db/TimetableRows.hpp"
#include "generation/QualityReport.hpp"

namespace db {

// The stored class timetables (CABECALHO) of a period and year in layout order: what TimetableStore::view reads
// the classes' weeks and lessons from.
std::vector<ClassGridRow> readClassGrid(Connection& connection, int period, int year);

// The quality of the timetable stored for the period and year, weighed with the registries as they are now;
// nothing when no timetable is stored. Throws DbError.
std::optional<generation::QualityReport> storedQuality(Connection& connection, int period, int year);

} // namespace db
