#pragma once

#include <stdexcept>

#include <QString>

namespace db {

// A failed database call: Firebird's own message text and its first error code.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, long code = 0)
        : std::runtime_error(message.toStdString())
        , m_code(code) {}

    long code() const { return m_code; }
    QString message() const { return QString::fromUtf8(what()); }
    // What a user reads: the cause in Portuguese for the faults a school meets (lost connection, lock conflicts,
    // a value too long, a missing or damaged file, a refused login...), the engine's own text otherwise.
    QString userText() const;
    // Another transaction holds the row or the table (deadlock / update conflict / lock timeout).
    bool isLockConflict() const;
    // A primary or unique key already taken.
    bool isKeyViolation() const;
    // The server went away (stopped, restarted, network cut) or shut the database down.
    bool isConnectionLost() const;
    // The server refused the name and password (or had no SRP-256 for them).
    bool isLoginRefused() const;
    // The server cannot or will not encrypt the connection.
    bool isEncryptionRefused() const;
    // The account lacks the right for the statement.
    bool isPermissionDenied() const;
    // The statement was cancelled from another thread (Connection::cancelRunningStatement()).
    bool isCancelled() const;

private:
    long m_code;
};

} // namespace db
