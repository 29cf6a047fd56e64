#pragma once

#include <functional>

#include "db/Connection.hpp"
#include "db/Settings.hpp"

namespace db {

// The generators of the schema. Their names reach SQL only from this list.
enum class Generator {
    Escola,
    Turno,
    TurnoHorario,
    Cursos,
    Disciplinas,
    SerieModulo,
    Professor,
    Turma,
    Usuario,
    Cabecalho,
    CabecalhoIndiv,
    ContabHorasProf,
    CabecalhoRel,
    CabecalhoIndRel,
    Sala,
    Reuniao,
};

QString generatorName(Generator generator);

// The program's one connection and the conventions around it: the numbered transactions of every save,
// delete and direct statement, and the prediction of new keys.
class Database {
public:
    // Upgrades the schema of an older database (Schema::upgrade) before anything else reads it.
    explicit Database(std::unique_ptr<Connection> connection);

    Connection& connection() { return *m_connection; }

    // Current value of the generator plus one: the key the next insert receives.
    int nextKey(Generator generator);

    // Runs work inside a new read-committed transaction numbered by the window counter; commits on return,
    // rolls back and rethrows on any exception.
    void inTransaction(const std::function<void(Transaction&)>& work);
    int transactionCount() const { return m_transactionCount; }
    // Why the schema upgrade of the opening failed; empty when it succeeded.
    const QString& upgradeError() const { return m_upgradeError; }

private:
    std::unique_ptr<Connection> m_connection;
    QString m_upgradeError;
    int m_transactionCount = 0;
};

// Opening the database at start-up.
class DatabaseOpener {
public:
    // The first attempt's path with its first "Program Files" (any case) replaced by "Arquivos de programas".
    static QString retryPath(const QString& path);
    // The message shown when both attempts fail; a database held by another program says so in a last line.
    static QString failureMessage(const QString& cause = {});
    // The line that names the database (file or server) and the real cause of the failure; for a damaged file it
    // points to the daily copies in backupFolder. Empty for a file held by another program (failureMessage says it).
    static QString failureCause(const QString& databaseName, const QString& cause, const QString& backupFolder);
    // Embedded Firebird lets one program at a time open a database file.
    static bool isInUseElsewhere(const QString& cause);
    // Whether the file starts like a Firebird database (its header page), whatever its name.
    static bool isDatabaseFile(const QString& path);
    // Whether the file opens as a database (embedded) and its system tables read back: a restored copy's check.
    static bool opensAsDatabase(const QString& path);
    // Embedded Firebird keeps its lock files in /tmp/firebird unless told otherwise; a folder created there by
    // another user (root) locks everyone else out. Points FIREBIRD_LOCK at a folder of this user when unset.
    static void prepareEmbeddedLocks();

    // Two attempts as described above; nullptr when both fail (lastError() says why).
    std::unique_ptr<Connection> open(const Settings& settings);
    const QString& lastError() const { return m_lastError; }

private:
    QString m_lastError;
};

} // namespace db
