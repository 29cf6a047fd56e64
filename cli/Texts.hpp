#pragma once

#include <QString>

class QCommandLineParser;
class QFileDevice;

namespace cli {

// Why a file could not be opened, in the command line's own words (the system's are English).
QString fileProblem(const QFileDevice& file);
// Why the arguments were not understood.
QString argumentProblem(const QCommandLineParser& parser);

} // namespace cli
