#include <memory>
#include <unistd.h>

#include <QGuiApplication>

#include "cli/Command.hpp"
#include "cli/ExportCommand.hpp"

int main(int argc, char* argv[]) {
    std::unique_ptr<QCoreApplication> app;
    if (cli::needsGuiApplication(argc, argv)) {
        // Fonts and painting need a platform plugin; without a display the offscreen one serves.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    cli::CommandIo io{out, err, isatty(STDERR_FILENO) == 1};
    return cli::runCommandLine(app->arguments().mid(1), io);
}
