#pragma once

#include <atomic>
#include <mutex>

#include <QTemporaryDir>
#include <QTextStream>

#include "db/Database.hpp"
#include "db/TerminationSignals.hpp"

namespace cli {

// Opens the database named on the command line: a file (embedded) or "host[/port]:path" (a server). The login
// comes from Configuracao.ini beside the executable. Prints why and returns nullptr when it cannot be opened.
std::unique_ptr<db::Database> openDatabase(const QString& name, QTextStream& err);
// A database opened only to be read from (export, export-xhstt, publish). Firebird attaches a file only to write
// it (even a read writes its header and transaction pages), so a file this user may not write is read from a copy
// in a temporary folder, removed with it: the file itself is never changed.
class ReadOnlyDatabase {
public:
    explicit operator bool() const { return m_database != nullptr; }
    db::Database& operator*() const { return *m_database; }
    db::Database* operator->() const { return m_database.get(); }

private:
    friend ReadOnlyDatabase openDatabaseToRead(const QString& name, QTextStream& err);
    std::unique_ptr<QTemporaryDir> m_copyFolder;
    std::unique_ptr<db::Database> m_database; // closed before the copy's folder goes
};
// As openDatabase, from a copy when the file is read-only for this user (said on err).
ReadOnlyDatabase openDatabaseToRead(const QString& name, QTextStream& err);
// The database a command reads to write `output` (a file or a folder): refused when the database file does not
// exist or `output` must not be written (status Refused), or when it cannot be opened (status Failure). Prints why.
ReadOnlyDatabase openSourceOf(const QString& output, const QString& name, QTextStream& err, int& status);
// An output file that must not be written: the file the command reads, or any Firebird database. Prints why.
bool isForbiddenOutput(const QString& output, const QStringList& read, QTextStream& err);
// A local file name (not a server's database) that names no file.
bool isMissingDatabaseFile(const QString& name);
// Says so and answers true when the name is a local file that does not exist.
bool refuseMissingDatabaseFile(const QString& name, QTextStream& err);

// For as long as it lives, a termination signal (SIGINT, SIGTERM, SIGHUP) is remembered and cancels the statement
// running on the connection being watched: its transaction is rolled back, and the command says what was stored.
// Made before the database opens, so that no signal reaches the engine unseen.
class SignalCancel {
public:
    // Ends the watch of a connection (before the connection goes: a signal then never meets a closed one).
    class Watch {
    public:
        explicit Watch(SignalCancel& cancel)
            : m_cancel(cancel) {}
        ~Watch() { m_cancel.setRunning(nullptr); }
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        SignalCancel& m_cancel;
    };

    SignalCancel();
    // The connection whose statements a signal cancels, for as long as the Watch lives.
    [[nodiscard]] Watch watch(db::Connection& connection) {
        setRunning(&connection);
        return Watch(*this);
    }
    bool interrupted() const { return m_interrupted; }
    const std::atomic<bool>& flag() const { return m_interrupted; }

private:
    void setRunning(db::Connection* connection);

    std::atomic<bool> m_interrupted{false};
    std::mutex m_runningLock; // held while a signal cancels, so that the watch never ends under it
    db::Connection* m_running = nullptr;
    db::SignalWatcher m_watcher; // after the members it uses
};

// The period and year given by --period/--year, or else the stored current ones.
struct PeriodYear {
    int period = 0;
    int year = 0;
};
std::optional<PeriodYear> periodYear(db::Database& database, const QString& period, const QString& year,
                                     QTextStream& err);

} // namespace cli
