// Development tool: the real start in a client folder (Configuracao.ini naming a server), a login with the given
// account, and pictures of the login window, the main window and its menus as that account sees them.
//   zavonte-login-shots CLIENT_FOLDER USER PASSWORD OUTPUT_FOLDER [NEW_USER NEW_PASSWORD PERFIL]
// With the last three, an administrator also adds that user in "Cadastrar Usuários", as a person would.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

#include "app/LoginWindow.hpp"
#include "app/MainWindow.hpp"
#include "app/QtTranslations.hpp"
#include "app/StartUp.hpp"
#include "app/UsersDialog.hpp"

#include "support/RecordingDialogs.hpp"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    app::installQtTranslations(application);
    if (argc != 5 && argc != 8) {
        qWarning("usage: zavonte-login-shots CLIENT_FOLDER USER PASSWORD OUTPUT_FOLDER");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[4]));
    testsupport::RecordingDialogs dialogs;
    app::StartUp startUp(QString::fromLocal8Bit(argv[1]), dialogs, 0);
    startUp.start();
    if (!QTest::qWaitFor([&] { return startUp.loginWindow() != nullptr; }))
        return 1;
    app::LoginWindow* login = startUp.loginWindow();
    login->userField()->setText(QString::fromLocal8Bit(argv[2]));
    login->passwordField()->setText(QString::fromLocal8Bit(argv[3]));
    QTest::qWait(200);
    login->grab().save(out.filePath(QStringLiteral("login.png")));
    login->enter();
    for (const auto& shown : dialogs.shown())
        qInfo("%s", qPrintable(shown.text));
    app::MainWindow* window = startUp.mainWindow();
    if (!window || !window->isVisible())
        return 1;
    QTest::qWait(300);
    window->grab().save(out.filePath(QStringLiteral("main.png")));
    QStringList menus;
    for (QAction* action : window->menuBar()->actions()) {
        if (action->isVisible())
            menus << action->text();
    }
    qInfo("menus: %s", qPrintable(menus.join(QStringLiteral(" | "))));
    if (window->action(QStringLiteral("CadastrarUsuarios1"))->isVisible()) {
        app::UsersDialog users(window->context().database, dialogs, window);
        users.show();
        if (argc == 8) {
            users.newRecord();
            users.fullNameField()->setText(QString::fromLocal8Bit(argv[5]));
            users.userField()->setText(QString::fromLocal8Bit(argv[5]));
            users.passwordField()->setText(QString::fromLocal8Bit(argv[6]));
            users.confirmationField()->setText(QString::fromLocal8Bit(argv[6]));
            users.roleField()->setCurrentText(QString::fromLocal8Bit(argv[7]));
            QTest::qWait(200);
            users.grab().save(out.filePath(QStringLiteral("users-new.png")));
            users.saveRecord();
            qInfo("%s", qPrintable(dialogs.last()));
        }
        QTest::qWait(300);
        users.grab().save(out.filePath(QStringLiteral("users.png")));
    }
    return 0;
}
