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
};

// One sub-command: its name, a one-line usage and the code that runs it with the remaining arguments.
struct Command {
    QString name;
    QString usage;
    int (*run)(const QStringList& arguments, CommandIo& io);
};

const QList<Command>& commands();

int runCommandLine(const QStringList& arguments, CommandIo& io);

} // namespace cli
