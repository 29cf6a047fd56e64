#include "app/StartUp.hpp"

#include <QApplication>
#include <QTimer>

#include "app/AutomaticBackup.hpp"
#include "app/LoginWindow.hpp"
#include "app/MainWindow.hpp"
#include "app/SplashWindow.hpp"

namespace app {

StartUp::StartUp(QString folder, registries::Dialogs& dialogs, int pauseMs)
    : m_folder(std::move(folder))
    , m_dialogs(dialogs)
    , m_pauseMs(pauseMs)
    , m_settings(m_folder) {}

StartUp::~StartUp() = default;

void StartUp::start() {
    m_splash = std::make_unique<SplashWindow>();
    connect(m_splash.get(), &SplashWindow::activated, this, [this] {
        AutomaticBackup(m_folder, m_dialogs).run(AutomaticBackup::systemShortDate(QDate::currentDate()));
    });
    m_splash->show();
    m_splash->repaint();
    QTimer::singleShot(m_pauseMs, this, [this] {
        m_splash->hide();
        QApplication::setApplicationDisplayName(QStringLiteral("Zavonte"));
        openMainWindow();
    });
}

void StartUp::openMainWindow() {
    db::DatabaseOpener opener;
    std::unique_ptr<db::Connection> connection = opener.open(m_settings);
    if (!connection) {
        m_dialogs.warning(db::DatabaseOpener::failureMessage(opener.lastError()), QStringLiteral("Vorelta"));
        emit finished(1);
        return;
    }
    m_database = std::make_unique<db::Database>(std::move(connection));
    m_mainWindow = std::make_unique<MainWindow>(*m_database, m_settings, m_dialogs);
    connect(m_mainWindow.get(), &MainWindow::leaveConfirmed, this, [this] { emit finished(0); });
    m_login = std::make_unique<LoginWindow>(*m_database, m_settings, m_dialogs);
    connect(m_login.get(), &LoginWindow::authenticated, m_mainWindow.get(), &QWidget::show);
    connect(m_login.get(), &LoginWindow::closed, this, [this] { emit finished(0); });
    m_login->show();
}

} // namespace app
