#pragma once

#include <memory>
#include <optional>

#include "db/Connection.hpp"
#include "db/Roles.hpp"

namespace db {

// The rights of a database on a Firebird server. Each program user is a Firebird account (SRP) of the
// server; what the account may do in this database comes from one of the program's roles, granted to it here.
// The database belongs to an administrative account that is not SYSDBA.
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
    // The first administrator of a new database, account and USUARIO row, through an attachment of the owner
    // with the accounts role. An account that already exists on the server keeps its password.
    static void addFirstAdministrator(Connection& accounts, const QString& user, const QString& password);

    // Logs in on the server: the attachment is opened with the name and password typed, and opened again with
    // the user's program role, whose grants then apply to everything it does. Throws DbError with a message for
    // the user (loginMessage()).
    struct Login {
        std::unique_ptr<Connection> connection;
        Role role;
    };
    static Login login(const QString& database, const QString& user, const QString& password);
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
    // An empty password keeps the account's password.
    void change(const QString& user, const QString& password, Role role, bool active);
    // Takes back every role of the program, removes the account and ends its open connections.
    void remove(const QString& user);
    // Grants role (and for an administrator the rights to manage accounts), takes back the other roles.
    void grant(const QString& user, Role role);

private:
    void revokeAll(const QString& user);
    Transaction& m_transaction;
};

} // namespace db
