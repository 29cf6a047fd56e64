#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "cli/Command.hpp"

namespace testsupport {

struct CliRun {
    int status;
    QString out;
    QString err;
};

// zavonte-cli in-process.
inline CliRun runCli(const QStringList& arguments) {
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    cli::CommandIo io{outStream, errStream};
    const int status = cli::runCommandLine(arguments, io);
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}

} // namespace testsupport
