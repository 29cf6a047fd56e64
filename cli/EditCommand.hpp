#pragma once

#include "cli/Command.hpp"

namespace cli {

// edit BANCO [--period P] [--year A] OPERAÇÃO ...: one hand edit of the stored timetable, every rule checked. A cell
// is named by the class (TURMA.NOME), the day (segunda, terça ... or seg, ter ...) and the slot (its text
// "07:00 - 07:50" or its start "07:00"). An edit that breaks a rule is refused with the reason on standard error
// and exit status 2, and nothing is written; an accepted one is stored at once and summed up in JSON on standard
// output.
int runEdit(const QStringList& arguments, CommandIo& io);
// The operations and their options, one a line.
QString editOperations();

} // namespace cli
