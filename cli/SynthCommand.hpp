#pragma once

#include "cli/Command.hpp"

namespace cli {

// synth FILE.json --classes N [--teachers T]: writes the import file of a large school for benchmarks.
int runSynth(const QStringList& arguments, CommandIo& io);

} // namespace cli
