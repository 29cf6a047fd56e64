#include <QApplication>
#include <QIcon>

#include "app/QtTranslations.hpp"
#include "app/StartUp.hpp"
#include "db/ProgramFolders.hpp"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zavonte"));
    QApplication::setApplicationName(QStringLiteral("Zavonte"));
    // The installed menu entry and icon (packaging/): window managers match the window to them.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zavonte.Zavonte"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.zavonte.Zavonte")));
    app::installQtTranslations(application);
    registries::MessageBoxDialogs dialogs;
    app::StartUp startUp(db::ProgramFolders::forExecutable(QCoreApplication::applicationDirPath()), dialogs);
    QObject::connect(&startUp, &app::StartUp::finished, &application, &QApplication::exit, Qt::QueuedConnection);
    startUp.start();
    return application.exec();
}
