#pragma once

#include <vector>

#include "db/Connection.hpp"
#include "generation/Result.hpp"

namespace db {

// The stored class timetables (CABECALHO) of a period and year in layout order, as the engine's rows: what the
// quality of a stored timetable and its XHSTT export are computed from.
std::vector<generation::ClassGridRow> readClassGrid(Connection& connection, int period, int year);

} // namespace db
