#include "db/Settings.hpp"

#include <QDir>
#include <QSettings>

namespace db {

Settings::Settings(const ProgramFolders& folders)
    : m_folder(folders.data)
    , m_configFolder(folders.config) {
    const QString path = QDir(folders.config).filePath(fileName());
    if (!QFile::exists(path))
        return;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("VORELTA"));
    m_backupOff = ini.value(QStringLiteral("backup_off")).toString().trimmed();
    m_dbServer = ini.value(QStringLiteral("db_server")).toString().trimmed();
    m_dbPath = ini.value(QStringLiteral("db_path")).toString().trimmed();
    m_calculator = ini.value(QStringLiteral("calculator")).toString().trimmed();
    m_masterPassword = ini.value(QStringLiteral("master_password"), m_masterPassword).toString();
    bool ok = false;
    const double seconds = ini.value(QStringLiteral("search_seconds")).toDouble(&ok);
    if (ok && seconds >= 0)
        m_searchSeconds = seconds;
}

QString Settings::dbPath() const {
    if (!m_dbServer.isEmpty() && !m_dbPath.isEmpty())
        return m_dbPath;
    return QDir(m_folder).filePath(QStringLiteral("GRADE.FDB"));
}

QString Settings::databaseName() const {
    return isEmbedded() ? dbPath() : m_dbServer + QLatin1Char(':') + dbPath();
}

} // namespace db
