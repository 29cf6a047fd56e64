#include "db/Settings.hpp"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

namespace db {

Settings::Settings(const ProgramFolders& folders)
    : m_folder(folders.data)
    , m_configFolder(folders.config) {
    const QString path = QDir(folders.config).filePath(fileName());
    if (!QFile::exists(path))
        return;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        m_unreadable = QStringLiteral("o arquivo não pode ser lido (%1)")
                           .arg(QFileInfo(path).isDir() ? QStringLiteral("é uma pasta") : file.errorString());
        return;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    [[maybe_unused]] const QString text = utf8.decode(file.readAll());
    if (utf8.hasError()) {
        m_unreadable = QStringLiteral("o arquivo não está em UTF-8");
        return;
    }
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        m_unreadable = QStringLiteral("o arquivo não está no formato de um arquivo .ini");
        return;
    }
    ini.beginGroup(QStringLiteral("VORELTA"));
    m_backupOff = ini.value(QStringLiteral("backup_off")).toString().trimmed();
    m_dbServer = ini.value(QStringLiteral("db_server")).toString().trimmed();
    m_dbPath = ini.value(QStringLiteral("db_path")).toString().trimmed();
    m_calculator = ini.value(QStringLiteral("calculator")).toString().trimmed();
    m_masterPassword = ini.value(QStringLiteral("master_password"), m_masterPassword).toString();
    if (!m_backupOff.isEmpty() && m_backupOff != QLatin1String("1") && m_backupOff != QLatin1String("0"))
        m_warnings << QStringLiteral("Configuracao.ini: o valor \"%1\" da chave backup_off não é válido (1 desliga "
                                     "o backup, 0 o mantém); o backup continua ligado.")
                          .arg(m_backupOff);
    if (ini.contains(QStringLiteral("search_seconds"))) {
        const QString given = ini.value(QStringLiteral("search_seconds")).toString().trimmed();
        bool ok = false;
        const double seconds = given.toDouble(&ok);
        if (ok && seconds >= 0)
            m_searchSeconds = seconds;
        else
            m_warnings << QStringLiteral("Configuracao.ini: o valor \"%1\" da chave search_seconds não é válido (um "
                                         "número de segundos, 0 ou mais); vale o padrão de %2 segundos.")
                              .arg(given)
                              .arg(m_searchSeconds);
    }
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
