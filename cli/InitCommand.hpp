#pragma once

#include "cli/Command.hpp"

namespace cli {

// init PATH: a new database file with the schema and the seed rows; an existing file is refused untouched.
int runInit(const QStringList& arguments, CommandIo& io);

} // namespace cli
