#pragma once

#include "cli/Command.hpp"

namespace cli {

// publish DB --period P --year Y -o FOLDER [--inicio AAAA-MM-DD --fim AAAA-MM-DD]
int runPublish(const QStringList& arguments, CommandIo& io);

} // namespace cli
