#pragma once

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
};

class Transaction;

// One attachment to a Firebird database through Firebird's own C++ interface. QtSql's QIBASE driver cannot
// start read-committed transactions nor create databases, both of which this program needs.
class Connection {
public:
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    static std::unique_ptr<Connection> open(const ConnectionParams& params);
    static std::unique_ptr<Connection> create(const ConnectionParams& params);

    // Read committed, waiting on lock conflicts.
    std::unique_ptr<Transaction> begin();
    // Read committed, read only: for SELECTs outside a write.
    std::unique_ptr<Transaction> beginRead();

    // One statement in a transaction of its own.
    ResultSet query(const QString& sql, const QVariantList& params = {});
    quint64 execute(const QString& sql, const QVariantList& params = {});

    const QString& database() const { return m_database; }

private:
    Connection(Firebird::IAttachment* attachment, QString database);
    static std::unique_ptr<Connection> attach(const ConnectionParams& params, bool creating);
    std::unique_ptr<Transaction> start(bool readOnly);

    Firebird::IAttachment* m_attachment;
    QString m_database;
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
class Transaction {
public:
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    ResultSet query(const QString& sql, const QVariantList& params = {});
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
