#include "app/StartUp.hpp"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include "app/AutomaticBackup.hpp"
#include "app/FirstStart.hpp"
#include "app/LoginWindow.hpp"
#include "app/MainWindow.hpp"
#include "app/SplashWindow.hpp"
#include "db/Schema.hpp"
#include "db/ServerAccess.hpp"
#include "db/TerminationSignals.hpp"

namespace app {

StartUp::StartUp(db::ProgramFolders folders, registries::Dialogs& dialogs, int pauseMs)
    : m_folders(std::move(folders))
    , m_dialogs(dialogs)
    , m_pauseMs(pauseMs)
    , m_settings(m_folders) {}

StartUp::~StartUp() = default;

void StartUp::start() {
    const int signalPipe = db::TerminationSignals::install();
    if (signalPipe >= 0) {
        auto* notifier = new QSocketNotifier(signalPipe, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            db::TerminationSignals::drain();
            endOnSignal();
        });
    }
    if (!m_settings.unreadable().isEmpty()) {
        // Without its settings the program would open some other database than the one configured.
        m_dialogs.warning(
            QStringLiteral("Não foi possível ler as configurações em %1: %2.\r\rO programa não abrirá "
                           "outro banco de dados em seu lugar. Corrija ou remova o arquivo e tente "
                           "novamente.")
                .arg(QDir(m_settings.configFolder()).filePath(db::Settings::fileName()), m_settings.unreadable()),
            QStringLiteral("Vorelta"));
        emit finished(1);
        return;
    }
    for (const QString& warning : m_settings.warnings())
        m_dialogs.warning(warning, QStringLiteral("Vorelta"));
    m_splash = std::make_unique<SplashWindow>();
    connect(m_splash.get(), &SplashWindow::activated, this, [this] {
        AutomaticBackup(m_folders, m_dialogs).run(AutomaticBackup::systemShortDate(QDate::currentDate()));
    });
    m_splash->show();
    m_splash->repaint();
    QTimer::singleShot(m_pauseMs, this, [this] {
        m_splash->hide();
        QApplication::setApplicationDisplayName(QStringLiteral("Zavonte"));
        openMainWindow();
    });
}

void StartUp::endOnSignal() {
    if (m_ending)
        return;
    m_ending = true;
    if (m_mainWindow)
        m_mainWindow->abortGeneration();
    // The windows and the connection go when the event loop has ended (see main.cpp).
    emit finished(0);
}

void StartUp::openMainWindow() {
    if (m_ending)
        return;
    if (!m_settings.isEmbedded()) {
        openServerLogin();
        return;
    }
    // An embedded database that does not exist yet: the first start asks what to make.
    if (!QFileInfo::exists(m_settings.dbPath()) && !FirstStart(m_settings.dbPath(), m_dialogs).run()) {
        emit finished(0);
        return;
    }
    db::DatabaseOpener opener;
    std::unique_ptr<db::Connection> connection = opener.open(m_settings);
    if (!connection) {
        const QString cause =
            db::DatabaseOpener::failureCause(m_settings.databaseName(), opener.lastError(),
                                             QDir(m_settings.folder()).filePath(QStringLiteral("backup")));
        m_dialogs.warning(db::DatabaseOpener::failureMessage(opener.lastError()) +
                              (cause.isEmpty() ? QString() : QStringLiteral("\r\r") + cause),
                          QStringLiteral("Vorelta"));
        emit finished(1);
        return;
    }
    try {
        db::Schema::verify(*connection);
    } catch (const db::DbError& error) {
        m_dialogs.warning(error.message(), QStringLiteral("Vorelta"));
        emit finished(1);
        return;
    }
    m_database = std::make_unique<db::Database>(std::move(connection));
    m_mainWindow = std::make_unique<MainWindow>(*m_database, m_settings, m_dialogs);
    connect(m_mainWindow.get(), &MainWindow::leaveConfirmed, this, [this] { emit finished(0); });
    m_login = std::make_unique<LoginWindow>(*m_database, m_settings, m_dialogs);
    connect(m_login.get(), &LoginWindow::authenticated, this, &StartUp::showMainWindow);
    connect(m_login.get(), &LoginWindow::closed, this, [this] { emit finished(0); });
    m_login->show();
}

void StartUp::showMainWindow() {
    m_mainWindow->applyRole(m_login->role());
    m_mainWindow->show();
}

void StartUp::openServerLogin() {
    m_login =
        std::make_unique<LoginWindow>(m_settings, m_dialogs, [this](const QString& user, const QString& password) {
            return serverLogin(user, password);
        });
    connect(m_login.get(), &LoginWindow::authenticated, this, &StartUp::showMainWindow);
    connect(m_login.get(), &LoginWindow::closed, this, [this] { emit finished(0); });
    m_login->show();
}

bool StartUp::serverLogin(const QString& user, const QString& password) {
    std::optional<db::ServerAccess::Login> login;
    try {
        login = db::ServerAccess::loginTryingCapitals(m_settings.databaseName(), user, password);
        if (login->capitalsPassword) {
            const auto renewed = m_login->askNewPassword(LoginWindow::capitalsPasswordText());
            if (!renewed)
                return false;
            db::ServerAccess::changeOwnPassword(*login->connection, *renewed);
        }
        if (!login->ownAccounts && db::mayManageUsers(login->role))
            m_dialogs.warning(db::ServerAccess::sharedAccountsText());
    } catch (const db::DbError& error) {
        m_dialogs.warning(db::ServerAccess::loginMessage(error));
        return false;
    }
    watchConnection(*login->connection);
    m_database = std::make_unique<db::Database>(std::move(login->connection));
    m_mainWindow = std::make_unique<MainWindow>(*m_database, m_settings, m_dialogs);
    connect(m_mainWindow.get(), &MainWindow::leaveConfirmed, this, [this] { emit finished(0); });
    m_login->setRole(login->role);
    return true;
}

void StartUp::watchConnection(db::Connection& connection) {
    connection.setReconnectHandler([this](bool ok) {
        m_dialogs.warning(ok ? QStringLiteral("A conexão com o servidor do banco de dados foi perdida e foi "
                                              "restabelecida. Se a última operação não foi concluída, repita-a.")
                             : QStringLiteral("A conexão com o servidor do banco de dados foi perdida e não pôde ser "
                                              "restabelecida. Verifique se o servidor está ligado e a rede, e tente "
                                              "de novo."));
    });
}

} // namespace app
