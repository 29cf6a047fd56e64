#pragma once

#include "cli/Command.hpp"

namespace cli {

// demo PATH: a new database holding the sample school.
int runDemo(const QStringList& arguments, CommandIo& io);

} // namespace cli
