#pragma once

#include "db/Connection.hpp"

namespace db {

// The table and column that hand edits of a timetable need, added to databases made before them: the locked
// lessons (AULA_FIXADA) and the version of each stored timetable (GERACAO_GRADE.VERSAO, raised by every generation
// and every edit). Each step looks before it adds, so running it at every opening is harmless.
void upgradeEditTables(Connection& connection);

} // namespace db
