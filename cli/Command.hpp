#pragma once

#include <QStringList>
#include <QTextStream>

namespace cli {

// Exit statuses of zavonte-cli.
// SchoolStoredSolutionRefused: import --solution stored the school but refused the solution.
// Interrupted: ended by SIGINT, SIGTERM or SIGHUP (128 + SIGINT, as shells report Ctrl+C).
enum ExitStatus { Success = 0, Failure = 1, Refused = 2, SchoolStoredSolutionRefused = 3, Interrupted = 130 };

struct CommandIo {
    QTextStream& out;
    QTextStream& err;
    // Standard error is a terminal: progress rewrites one line there; in a pipe or a log each phase gets one line.
    bool errIsTerminal = false;
};

// One sub-command: its name, a one-line usage, the code that runs it with the remaining arguments and what its
// --help adds to the usage (lines ending in a newline).
struct Command {
    QString name;
    QString usage;
    int (*run)(const QStringList& arguments, CommandIo& io);
    QString details = {};
};

const QList<Command>& commands();

int runCommandLine(const QStringList& arguments, CommandIo& io);

} // namespace cli
