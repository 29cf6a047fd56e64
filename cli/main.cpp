#include <QCoreApplication>

#include "cli/Command.hpp"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    cli::CommandIo io{out, err};
    return cli::runCommandLine(app.arguments().mid(1), io);
}
