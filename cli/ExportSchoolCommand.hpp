#pragma once

#include "cli/Command.hpp"

namespace cli {

// export-school DB -o FILE.xlsx|.ods|.json [--period P] [--year A]: the school the database holds (the classes of
// that period and year, the current ones by default) as a spreadsheet or a school file that import reads back.
int runExportSchool(const QStringList& arguments, CommandIo& io);

} // namespace cli
