#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <QString>
#include <QVariantList>

#include "db/DbError.hpp"
#include "db/FirebirdHandle.hpp"
#include "db/ResultSet.hpp"

namespace db {

struct ConnectionParams {
    QString database; // a file path (embedded) or "host[/port]:path" (a server)
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString role = {}; // a Firebird role whose rights the attachment takes; empty for none
    // Settings of the database for an embedded attachment, in firebird.conf's form (as "SecurityDatabase = ..."),
    // which a server ignores from its clients.
    QString embeddedConfig = {};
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
//
// Every Firebird interface has one owner, which ends it: the connection its attachment, a transaction its
// Firebird transaction, a prepared statement its statement. A transaction is tied to the connection that began it
// and a prepared statement to the transaction that prepared it; when the owner ends first (commit, rollback,
// closing the connection, a new attachment after a lost server), the ones tied to it are ended with it and
// refuse any further use with a DbError.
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
    // Rolls back the transactions still open and detaches; afterwards the connection refuses new work with a
    // DbError. The destructor does the same.
    void close() noexcept;

    const QString& database() const { return m_database; }
    const ConnectionParams& params() const { return m_params; }
    bool isServer() const { return isServerName(m_database); }

    // Told when a transaction found the server gone: ok when a new attachment replaced the lost one.
    void setReconnectHandler(std::function<void(bool ok)> handler) { m_reconnected = std::move(handler); }

    // Cancels the statement running on this connection (it fails with a DbError whose isCancelled() is true; its
    // transaction can only be rolled back). Meant to be called from another thread, at any moment: while the
    // owning thread attaches again after a lost server, drops the database or closes the connection, the call
    // either reaches the attachment still held or does nothing. The Connection object itself must outlive the
    // calls. Does nothing when no statement runs.
    void cancelRunningStatement() noexcept;

private:
    friend class Transaction;
    Connection(fb::Handle<Firebird::IAttachment> attachment, ConnectionParams params);
    static fb::Handle<Firebird::IAttachment> attach(const ConnectionParams& params, bool creating);
    std::unique_ptr<Transaction> start(bool readOnly);
    std::unique_ptr<Transaction> startOnce(bool readOnly);
    // Rolls back every transaction still open on the attachment, before the attachment goes.
    void endTransactions() noexcept;
    // Puts next in the attachment's place and returns the one it held, for the caller to end outside the lock.
    fb::Handle<Firebird::IAttachment> exchangeAttachment(fb::Handle<Firebird::IAttachment> next) noexcept;

    // The owning thread reads m_attachment freely; it changes it only through exchangeAttachment(), under
    // m_attachmentLock, which cancelRunningStatement() holds for as long as it calls into the attachment. So a
    // cancel never meets an attachment that is being detached, dropped or given back.
    std::mutex m_attachmentLock;
    fb::Handle<Firebird::IAttachment> m_attachment;
    std::vector<Transaction*> m_transactions; // open, in the order they began
    QString m_database;
    ConnectionParams m_params;
    std::function<void(bool)> m_reconnected;
};

// A prepared statement tied to its transaction, for statements run many times (bulk inserts). It may be kept past
// its transaction's end but not used: execute() and query() then throw a DbError.
class PreparedStatement {
public:
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    quint64 execute(const QVariantList& params = {});
    ResultSet query(const QVariantList& params = {});

private:
    friend class Transaction;
    PreparedStatement(fb::Handle<Firebird::IStatement> statement, Transaction* transaction);
    Firebird::ITransaction* usableTransaction() const;

    fb::Handle<Firebird::IStatement> m_statement;
    Transaction* m_transaction; // null once the transaction ended
};

// Rolled back on destruction unless committed. Once committed or rolled back, or once its connection closed, it
// refuses further statements with a DbError.
class Transaction : public QuerySource {
public:
    ~Transaction() override;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    ResultSet query(const QString& sql, const QVariantList& params = {}) override;
    quint64 execute(const QString& sql, const QVariantList& params = {});
    std::unique_ptr<PreparedStatement> prepare(const QString& sql);

    // Its prepared statements are closed first, whether the commit succeeds or not; after a failed commit the
    // transaction is still open and can only be rolled back.
    void commit();
    void rollback();
    bool isActive() const { return static_cast<bool>(m_transaction); }

private:
    friend class Connection;
    friend class PreparedStatement;
    Transaction(Connection* connection, fb::Handle<Firebird::ITransaction> transaction);
    // The attachment and transaction a statement runs in; throws when the transaction has ended.
    Firebird::IAttachment* usableAttachment() const;
    void closeStatements() noexcept;
    // Leaves the connection's list of open transactions.
    void detachFromConnection() noexcept;
    // The connection goes (or lost its server): rolled back quietly, statements closed.
    void abandon() noexcept;

    Connection* m_connection; // null once ended
    fb::Handle<Firebird::ITransaction> m_transaction;
    std::vector<PreparedStatement*> m_statements; // alive and tied to this transaction
};

} // namespace db
