#include "app/StartUp.hpp"

#include <QApplication>
#include <QTimer>

#include "app/AutomaticBackup.hpp"
#include "app/TFrmAutenticacaoUsuario.hpp"
#include "app/TFrmGradeHoraria.hpp"
#include "app/TFrmSplash.hpp"

namespace app {

StartUp::StartUp(QString folder, registries::Dialogs& dialogs, int pauseMs)
    : m_folder(std::move(folder))
    , m_dialogs(dialogs)
    , m_pauseMs(pauseMs)
    , m_settings(m_folder) {}

StartUp::~StartUp() = default;

void StartUp::start() {
    m_splash = std::make_unique<TFrmSplash>();
    connect(m_splash.get(), &TFrmSplash::activated, this, [this] {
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
    m_mainWindow = std::make_unique<TFrmGradeHoraria>(*m_database, m_settings, m_dialogs);
    connect(m_mainWindow.get(), &TFrmGradeHoraria::leaveConfirmed, this, [this] { emit finished(0); });
    m_login = std::make_unique<TFrmAutenticacaoUsuario>(*m_database, m_settings, m_dialogs);
    connect(m_login.get(), &TFrmAutenticacaoUsuario::authenticated, m_mainWindow.get(), &QWidget::show);
    connect(m_login.get(), &TFrmAutenticacaoUsuario::closed, this, [this] { emit finished(0); });
    m_login->show();
}

} // namespace app
