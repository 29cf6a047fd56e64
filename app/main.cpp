#include <QApplication>

#include "app/QtTranslations.hpp"
#include "app/StartUp.hpp"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zavonte"));
    QApplication::setApplicationName(QStringLiteral("Zavonte"));
    app::installQtTranslations(application);
    registries::MessageBoxDialogs dialogs;
    app::StartUp startUp(QCoreApplication::applicationDirPath(), dialogs);
    QObject::connect(&startUp, &app::StartUp::finished, &application, &QApplication::exit, Qt::QueuedConnection);
    startUp.start();
    return application.exec();
}
