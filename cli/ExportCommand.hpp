#pragma once

#include "cli/Command.hpp"

namespace cli {

// export DB --period P --year Y --report complete|individual --format pdf|html|xlsx|rtf -o FILE
int runExport(const QStringList& arguments, CommandIo& io);

// Painting a report needs a GUI application; main() creates one for this command.
bool needsGuiApplication(int argc, char* argv[]);

} // namespace cli
