#pragma once

#include "cli/Command.hpp"

namespace cli {

// generate DB [--period P] [--year Y] --mode geminada|nao-geminada|distribuida: the menu command's run, overwriting
// without asking. Progress goes to standard error; the last line of standard output is a JSON summary.
int runGenerate(const QStringList& arguments, CommandIo& io);

} // namespace cli
