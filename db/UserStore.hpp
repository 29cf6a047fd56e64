#pragma once

#include <optional>

#include "db/Database.hpp"

namespace db {

// One USUARIO row. password holds the stored form (PasswordHash), written into both SENHA and CONFIRMA.
struct UserRecord {
    int code = 0;
    QString user;
    QString password;
    QString fullName;
    QString active = QStringLiteral("SIM");
    QString role = QStringLiteral("CONSULTA"); // PAPEL: a roleLabel()
    // With a server: the password typed for the account, empty to keep the account's password.
    QString newPassword = {};
};

// The users who may log in. Reads run on the shared connection; every write runs in a transaction numbered by
// this store's own counter, not the main window's. With a server each row is also a Firebird account of the
// server: the row and the account are written in one transaction, through the administrator's attachment for
// accounts, and the row keeps no password.
class UserStore {
public:
    explicit UserStore(Database& database)
        : m_database(database) {}

    static QString activeYes() { return QStringLiteral("SIM"); }
    static QString activeNo() { return QStringLiteral("NÃO"); }
    // The only columns a search may name.
    static const QStringList& searchableColumns();

    // Active users by name: the rows shown when the users window opens.
    ResultSet initial();
    // Users whose ATIVO is active, by name.
    ResultSet byActive(const QString& active);
    // Users whose column contains filter, with ATIVO = active, ordered by that column. Throws DbError, also for a
    // column outside searchableColumns() (its name never reaches SQL).
    ResultSet search(const QString& column, const QString& filter, const QString& active);
    // Any row at all, active or not: a new database has none and is entered with the master account.
    bool hasUsers();
    // A user row was ever stored (the rows' key generator has moved), even if none is left: such a database is
    // never again opened with the default master password.
    bool hasHadUsers();
    // The first active user of that exact name.
    std::optional<UserRecord> findActive(const QString& user);

    // The key the next insert receives.
    int nextKey() { return m_database.nextKey(Generator::Usuario); }

    static UserRecord record(const ResultSet& rows, int row);

    // Both return the row's key. Throw DbError; the transaction is rolled back. The last active ADMINISTRADOR can
    // be neither deactivated, nor given another profile, nor removed (update and remove refuse it).
    int insert(const UserRecord& user);
    int update(const UserRecord& user);
    void remove(int code);
    // Stores a new password (its stored form) for the row, in a file; a server keeps passwords in its accounts.
    void setPassword(int code, const QString& stored);

    int transactionCount() const { return m_transactionCount; }

    // The users are accounts of a Firebird server: a server database made with the program's roles.
    bool isServer();

private:
    void inTransaction(const std::function<void(Transaction&)>& work);
    // Throws when the row was an active ADMINISTRADOR and, with the change made in transaction, none is left.
    static void keepAnAdministrator(Transaction& transaction, bool wasActiveAdministrator);
    static bool isActiveAdministrator(Transaction& transaction, int code);

    Database& m_database;
    int m_transactionCount = 0;
    std::optional<bool> m_accounts;
};

} // namespace db
