#pragma once

#include <vector>

#include "db/Connection.hpp"
#include "generation/Snapshot.hpp"

namespace db {

// The table and column that hand edits of a timetable need, added to databases made before them: the locked
// lessons (AULA_FIXADA) and the version of each stored timetable (GERACAO_GRADE.VERSAO, raised by every generation
// and every edit). Each step looks before it adds, so running it at every opening is harmless.
void upgradeEditTables(Connection& connection);

// The locked lessons of the period and year (AULA_FIXADA), one per class and subject with its cells, by class,
// subject, day and slot.
std::vector<generation::LockedLesson> storedLocks(QuerySource& reader, int period, int year);

} // namespace db
