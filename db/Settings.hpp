#pragma once

#include <QString>
#include <QStringList>

#include "db/ProgramFolders.hpp"

namespace db {

// Configuracao.ini beside the executable, section "VORELTA". Read only: the program never writes it. It holds no
// database password: with a server, each person logs in with their own account.
class Settings {
public:
    Settings() = default;
    // Configuracao.ini from the configuration folder; the embedded database in the data folder.
    explicit Settings(const ProgramFolders& folders);

    static QString fileName() { return QStringLiteral("Configuracao.ini"); }

    // The data folder: GRADE.FDB and backup/.
    QString folder() const { return m_folder; }
    QString configFolder() const { return m_configFolder; }
    bool backupOff() const { return m_backupOff == QLatin1String("1"); }
    QString dbServer() const { return m_dbServer; }
    // The database: on a server as the server names it, embedded the file beside the executable.
    QString dbPath() const;
    // The name Firebird opens: "host[/port]:path" with a server, the plain path embedded.
    QString databaseName() const;
    bool isEmbedded() const { return m_dbServer.isEmpty(); }
    QString calculator() const { return m_calculator; }
    QString masterPassword() const { return m_masterPassword; }
    // Whether master_password sets the administrator's own password instead of the default one.
    bool hasOwnMasterPassword() const { return m_masterPassword != defaultMasterPassword(); }
    static QString defaultMasterPassword() { return QStringLiteral("CARDUME@5831"); }
    double searchSeconds() const { return m_searchSeconds; }
    // Why Configuracao.ini, which exists, could not be read or decoded; empty when it was read. The program then
    // opens no database: the one configured is not known.
    const QString& unreadable() const { return m_unreadable; }
    // One line per value that is not valid, naming its key and the default used instead.
    const QStringList& warnings() const { return m_warnings; }

private:
    QString m_folder;
    QString m_configFolder;
    QString m_backupOff;
    QString m_dbServer;
    QString m_dbPath;
    QString m_calculator;
    QString m_masterPassword = defaultMasterPassword();
    double m_searchSeconds = 10.0;
    QString m_unreadable;
    QStringList m_warnings;
};

} // namespace db
