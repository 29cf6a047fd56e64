#include "cli/DatabaseArgument.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "cli/Command.hpp"
#include "db/OutputFile.hpp"
#include "db/PeriodYearStore.hpp"
#include "db/Schema.hpp"
#include "db/ServerAccess.hpp"

namespace cli {

namespace {

bool namesServer(const QString& name) {
    return db::Connection::isServerName(name) && !QFileInfo::exists(name);
}

} // namespace

bool isForbiddenOutput(const QString& output, const QStringList& read, QTextStream& err) {
    const QString refused = db::OutputFile::refusal(output, read);
    if (refused.isEmpty())
        return false;
    err << "zavonte-cli: " << refused << "; nada foi gravado\n";
    return true;
}

SignalCancel::SignalCancel()
    : m_watcher([this] {
        m_interrupted = true;
        const std::lock_guard lock(m_runningLock);
        if (m_running)
            m_running->cancelRunningStatement();
    }) {}

void SignalCancel::setRunning(db::Connection* connection) {
    const std::lock_guard lock(m_runningLock);
    m_running = connection;
}

bool isMissingDatabaseFile(const QString& name) {
    return !namesServer(name) && !QFileInfo::exists(name);
}

bool refuseMissingDatabaseFile(const QString& name, QTextStream& err) {
    if (!isMissingDatabaseFile(name))
        return false;
    err << "zavonte-cli: " << QFileInfo(name).absoluteFilePath() << " não existe\n";
    return true;
}

std::unique_ptr<db::Database> openDatabase(const QString& name, QTextStream& err) {
    if (namesServer(name)) {
        // The account of ISC_USER and ISC_PASSWORD, with the rights of its program role.
        try {
            return std::make_unique<db::Database>(db::ServerAccess::login(name, QString(), QString()).connection);
        } catch (const db::DbError& error) {
            err << "zavonte-cli: não foi possível abrir " << name << ": " << db::ServerAccess::loginMessage(error)
                << "\n";
            return nullptr;
        }
    }
    if (!QFileInfo::exists(name)) {
        err << "zavonte-cli: " << name << ": arquivo de banco de dados não encontrado\n";
        return nullptr;
    }
    db::DatabaseOpener::prepareEmbeddedLocks();
    try {
        auto connection = db::Connection::open({QFileInfo(name).absoluteFilePath(), QStringLiteral("SYSDBA"), {}});
        db::Schema::verify(*connection);
        return std::make_unique<db::Database>(std::move(connection));
    } catch (const db::DbError& error) {
        if (db::DatabaseOpener::isInUseElsewhere(error.message()))
            err << "zavonte-cli: " << name << " está aberto em outro programa; feche-o e tente novamente\n";
        else
            err << "zavonte-cli: não foi possível abrir " << name << ": " << error.userText() << "\n";
        return nullptr;
    }
}

ReadOnlyDatabase openDatabaseToRead(const QString& name, QTextStream& err) {
    ReadOnlyDatabase result;
    const QFileInfo file(name);
    // The engine refuses a file without any write permission even to root, who may write it otherwise.
    const bool writable =
        file.isWritable() && (file.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    if (namesServer(name) || !file.exists() || writable) {
        result.m_database = openDatabase(name, err);
        return result;
    }
    result.m_copyFolder = std::make_unique<QTemporaryDir>();
    const QString copy = result.m_copyFolder->filePath(file.fileName());
    if (!result.m_copyFolder->isValid() || !QFile::copy(name, copy) ||
        !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner)) {
        err << "zavonte-cli: " << name << " é somente leitura e não foi possível copiá-lo para uma pasta temporária ("
            << QDir::tempPath() << ") para lê-lo\n";
        return {};
    }
    err << "zavonte-cli: " << name << " é somente leitura: lido de uma cópia temporária, sem alterá-lo\n";
    result.m_database = openDatabase(copy, err);
    return result;
}

ReadOnlyDatabase openSourceOf(const QString& output, const QString& name, QTextStream& err, int& status) {
    status = Refused;
    if (refuseMissingDatabaseFile(name, err) || isForbiddenOutput(output, {name}, err))
        return {};
    ReadOnlyDatabase database = openDatabaseToRead(name, err);
    status = database ? Success : Failure;
    return database;
}

std::optional<PeriodYear> periodYear(db::Database& database, const QString& period, const QString& year,
                                     QTextStream& err) {
    PeriodYear chosen;
    std::optional<db::StoredPeriod> stored;
    if (period.isEmpty() || year.isEmpty())
        stored = db::PeriodYearStore(database).current();
    bool periodOk = false;
    bool yearOk = false;
    chosen.period = (period.isEmpty() ? (stored ? stored->period : QString()) : period).toInt(&periodOk);
    chosen.year = (year.isEmpty() ? (stored ? stored->year : QString()) : year).toInt(&yearOk);
    if (!periodOk || chosen.period < 1 || chosen.period > 10) {
        err << "zavonte-cli: o período deve ser um número de 1 a 10\n";
        return std::nullopt;
    }
    if (!yearOk || chosen.year < 1900 || chosen.year > 9999) {
        err << "zavonte-cli: o ano deve ser um número de quatro dígitos\n";
        return std::nullopt;
    }
    return chosen;
}

} // namespace cli
