#pragma once

#include <memory>

#include <QObject>

#include "db/Database.hpp"
#include "db/Settings.hpp"
#include "ui/Dialogs.hpp"

namespace app {

class LoginWindow;
class MainWindow;
class SplashWindow;

// The program's start: splash and backup, a pause, the connection, then the main window. The program ends
// when the user leaves, when the login window is closed, or when the database cannot be opened.
class StartUp : public QObject {
    Q_OBJECT

public:
    StartUp(db::ProgramFolders folders, registries::Dialogs& dialogs, int pauseMs = 1000);
    ~StartUp() override;

    void start();
    // SIGINT, SIGTERM or SIGHUP: a running generation stops without storing, and the program ends.
    void endOnSignal();
    MainWindow* mainWindow() const { return m_mainWindow.get(); }
    LoginWindow* loginWindow() const { return m_login.get(); }
    db::Database* database() const { return m_database.get(); }

signals:
    // The program should end with this exit status.
    void finished(int status);

private:
    void openMainWindow();
    // With a server: the login comes first, and the connection is opened with the account it names.
    void openServerLogin();
    bool serverLogin(const QString& user, const QString& password);
    void showMainWindow();
    // A server that went away is said, and whether it came back.
    void watchConnection(db::Connection& connection);

    db::ProgramFolders m_folders;
    registries::Dialogs& m_dialogs;
    int m_pauseMs;
    bool m_ending = false;
    db::Settings m_settings;
    std::unique_ptr<SplashWindow> m_splash;
    std::unique_ptr<db::Database> m_database;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<LoginWindow> m_login;
};

} // namespace app
