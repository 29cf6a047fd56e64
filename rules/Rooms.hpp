#pragma once

#include "db/Connection.hpp"
#include "rules/Outcome.hpp"
#include "rules/Record.hpp"

namespace rules {

// The rules rooms put on the other registries. Each reads inside the caller's transaction.

// A kind of room asked for (by a subject or a load) that no room has yet: what the user is told when it is saved
// (the lessons that ask for it stay pending until such a room exists); empty when no kind is asked or a room has it.
QString missingRoomKindNotice(db::QuerySource& reader, const QString& kind);
// A class's own room (COD_SALA of a TURMA row): no more classes of the class's period, year and shift own it than
// it holds at once.
Outcome ownRoomFree(db::QuerySource& reader, const Record& schoolClass);
// The text a stored kind takes: the form of names, in capitals.
QString storedKind(const QString& kind);

} // namespace rules
