#pragma once

#include "cli/Command.hpp"

namespace cli {

// export-xhstt DB --period P --year Y -o FILE.xml: the school and its generated timetable as an XHSTT instance
// with one solution.
int runExportXhstt(const QStringList& arguments, CommandIo& io);

} // namespace cli
