#pragma once

#include <memory>
#include <optional>

#include "db/Connection.hpp"
#include "db/Roles.hpp"

namespace db {

// The rights of a database on a Firebird server. Each program user is a Firebird account (SRP); what the account
// may do in this database comes from one of the program's roles, granted to it here. The school's accounts live
// in the school's database itself, its own security database (SecurityDatabase in the server's databases.conf):
// its administrators manage those accounts and no other, neither the server's (SYSDBA) nor another school's. The
// database belongs to an administrative account of the school (the technician's), never SYSDBA.
class ServerAccess {
public:
    // The roles of the program and their grants on every table and generator. Run once by the owner on a
    // new database.
    static QStringList roleStatements();
    static void createRoles(Connection& owner);
    // The database has the program's roles (made by zavonte-cli init on a server).
    static bool hasRoles(Connection& connection);

    // The program role granted to the attachment's user (the highest of them); none for an account that is not
    // a user of this database.
    static std::optional<Role> grantedRole(Connection& connection);
    // The attachment's user owns the database.
    static bool isOwner(Connection& connection);
    // The database is its own security database: its accounts are the school's alone. A database made before
    // shares the server's accounts, and its administrators would hold the server's admin role.
    static bool hasOwnAccounts(Connection& connection);
    // The file of the attached database, as the engine names it (an alias resolved to its file).
    static QString databaseFile(Connection& connection);
    // Said to an administrator of a database that shares the server's accounts, and to account changes there.
    static QString sharedAccountsText();
    // The owner's account, in the database's own accounts, made with it (zavonte-cli init).
    static void addOwnerAccount(Connection& owner, const QString& password);
    // The first administrator of a new database, account and USUARIO row, through an attachment of the owner
    // with the accounts role. An account that already exists on the server keeps its password.
    static void addFirstAdministrator(Connection& accounts, const QString& user, const QString& password);

    // Logs in on the server: the attachment is opened with the name and password typed, and opened again with
    // the user's program role, whose grants then apply to everything it does. Throws DbError with a message for
    // the user (loginMessage()).
    struct Login {
        std::unique_ptr<Connection> connection;
        Role role;
        // Opened with the capitals form of the password typed (loginTryingCapitals): its owner sets a new one.
        bool capitalsPassword = false;
        // hasOwnAccounts() of the database.
        bool ownAccounts = true;
    };
    static Login login(const QString& database, const QString& user, const QString& password);
    // The program's login: the password as typed and, when the server refuses it, once more in the capitals form
    // an earlier version stored passwords in.
    static Login loginTryingCapitals(const QString& database, const QString& user, const QString& password);
    // Sets the password of the attachment's own account.
    static void changeOwnPassword(Connection& connection, const QString& password);
    // The user's words for a refused login.
    static QString loginMessage(const DbError& error);

    // A second attachment of the same account with the role that manages accounts (RDB$ADMIN).
    static std::unique_ptr<Connection> openForAccounts(const Connection& current);

    // The texts that reach CREATE USER, which takes no bound values: a name of letters, digits and "_" starting
    // with a letter, a password without control characters. Throws DbError otherwise.
    static QString checkedName(const QString& name);
    static QString quotedPassword(const QString& password);
};

// Creating, changing and removing accounts, inside a transaction of an attachment opened by openForAccounts()
// (or by the database's owner). Account changes commit and roll back with the transaction.
class ServerAccounts {
public:
    explicit ServerAccounts(Transaction& transaction)
        : m_transaction(transaction) {}

    bool exists(const QString& user);
    void create(const QString& user, const QString& password, Role role);
    // An empty password keeps the account's password. Deactivated, the account loses its roles and its open
    // connections end, as a removed one's do; activated again, it gets its role back.
    void change(const QString& user, const QString& password, Role role, bool active);
    // Takes back every role of the program, removes the account and ends its open connections.
    void remove(const QString& user);
    // Grants role (and for an administrator the rights to manage accounts), takes back the other roles.
    void grant(const QString& user, Role role);

private:
    void revokeAll(const QString& user);
    void endAttachments(const QString& name);
    Transaction& m_transaction;
};

} // namespace db
