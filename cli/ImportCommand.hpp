#pragma once

#include "cli/Command.hpp"

namespace cli {

// import DB FILE.json: registers a whole school from an import file in one transaction.
int runImport(const QStringList& arguments, CommandIo& io);

} // namespace cli
