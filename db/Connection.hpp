#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QVariantList>

#include "db/DbError.hpp"
#include "db/ResultSet.hpp"

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
} // namespace Firebird

namespace db {

struct ConnectionParams {
    QString database; // a file path (embedded) or "host[/port]:path" (a server)
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString role = {}; // a Firebird role whose rights the attachment takes; empty for none
};

class Transaction;

// Where SELECTs run: the connection (each in a transaction of its own) or a transaction already open, so that
// the same query serves a screen and a check inside a write.
class QuerySource {
public:
    virtual ~QuerySource() = default;
    virtual ResultSet query(const QString& sql, const QVariantList& params = {}) = 0;
};

// One attachment to a Firebird database through Firebird's own C++ interface. QtSql's QIBASE driver cannot
// start read-committed transactions nor create databases, both of which this program needs.
class Connection : public QuerySource {
public:
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // On a server the attachment asks for wire encryption and SRP-256 and refuses a server that gives neither.
    static std::unique_ptr<Connection> open(const ConnectionParams& params);
    // A new database, with forced writes on.
    static std::unique_ptr<Connection> create(const ConnectionParams& params);
    // "host[/port]:path" names a server; anything else is a file opened embedded.
    static bool isServerName(const QString& database);

    // Read committed, waiting on lock conflicts.
    std::unique_ptr<Transaction> begin();
    // Read committed, read only: for SELECTs outside a write.
    std::unique_ptr<Transaction> beginRead();

    // One statement in a transaction of its own.
    ResultSet query(const QString& sql, const QVariantList& params = {}) override;
    quint64 execute(const QString& sql, const QVariantList& params = {});

    // Removes the database itself (a creation that failed half-way); the connection is closed afterwards.
    void dropDatabase();

    const QString& database() const { return m_database; }
    const ConnectionParams& params() const { return m_params; }
    bool isServer() const { return isServerName(m_database); }

    // Told when a transaction found the server gone: ok when a new attachment replaced the lost one.
    void setReconnectHandler(std::function<void(bool ok)> handler) { m_reconnected = std::move(handler); }

    // Cancels the statement running on this connection (it fails with a DbError; its transaction can only be
    // rolled back). Meant to be called from another thread; does nothing when no statement runs.
    void cancelRunningStatement() noexcept;

private:
    Connection(Firebird::IAttachment* attachment, ConnectionParams params);
    static Firebird::IAttachment* attach(const ConnectionParams& params, bool creating);
    std::unique_ptr<Transaction> start(bool readOnly);
    std::unique_ptr<Transaction> startOnce(bool readOnly);

    Firebird::IAttachment* m_attachment;
    QString m_database;
    ConnectionParams m_params;
    std::function<void(bool)> m_reconnected;
};

// A prepared statement bound to a transaction, for statements run many times (bulk inserts).
class PreparedStatement {
public:
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    quint64 execute(const QVariantList& params = {});
    ResultSet query(const QVariantList& params = {});

private:
    friend class Transaction;
    PreparedStatement(Firebird::IStatement* statement, Firebird::ITransaction* transaction);
    Firebird::IStatement* m_statement;
    Firebird::ITransaction* m_transaction;
};

// Rolled back on destruction unless committed.
class Transaction : public QuerySource {
public:
    ~Transaction() override;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    ResultSet query(const QString& sql, const QVariantList& params = {}) override;
    quint64 execute(const QString& sql, const QVariantList& params = {});
    std::unique_ptr<PreparedStatement> prepare(const QString& sql);

    void commit();
    void rollback();
    bool isActive() const { return m_transaction != nullptr; }

private:
    friend class Connection;
    Transaction(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction);
    Firebird::IAttachment* m_attachment;
    Firebird::ITransaction* m_transaction;
};

} // namespace db
