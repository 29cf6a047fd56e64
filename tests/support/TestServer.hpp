#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include "db/ServerAccess.hpp"

#include "support/CliRun.hpp"
#include "support/TestDatabase.hpp"

namespace testsupport {

// A school's database on the private test server, set up as the README sets one up: the server's databases.conf
// makes the database its own security database, and zavonte-cli init (run on the server's machine, as the
// technician does) gives it the schema, the roles, the owner's account and the first administrator. Names carry
// the process id: the test server is shared by every test program of the run.
class ServerSchool {
public:
    static bool available() { return !TestDatabase::server().isEmpty(); }

    // tag tells apart two schools of one test, whose accounts would otherwise have the same names.
    // Without configured, the databases.conf entry is left for configure().
    explicit ServerSchool(const QString& tag = {}, bool configured = true) {
        const QString id = QString::number(QCoreApplication::applicationPid()) + tag;
        m_owner = QStringLiteral("DONO_") + id;
        m_administrator = QStringLiteral("CHEFE_") + id;
        m_name = TestDatabase::databaseNameFor(path());
        if (configured)
            configure();
    }
    void configure() const { addToDatabasesConf(path()); }

    // The test server's databases.conf entry that makes a database its own security database, as the technician
    // adds it (several test programs add theirs at once, under a lock).
    static void addToDatabasesConf(const QString& file) {
        const QString conf = QFileInfo(qEnvironmentVariable("ZAVONTE_TEST_SERVER_FILE"))
                                 .dir()
                                 .filePath(QStringLiteral("root/databases.conf"));
        QLockFile lock(conf + QStringLiteral(".lock"));
        lock.lock();
        const QDateTime previous = QFileInfo(conf).lastModified();
        QFile out(conf);
        if (!out.open(QIODevice::Append))
            return;
        out.write((file + QStringLiteral(" = ") + file + QStringLiteral("\n{\n\tSecurityDatabase = ") + file +
                   QStringLiteral("\n}\n"))
                      .toUtf8());
        // The server reads the file again when its modification time (in whole seconds) differs from the one it
        // read: two additions within one second would leave the second unread. Each addition moves the time on.
        out.flush(); // written now, so that the time set below is the last
        out.setFileTime(std::max(previous.addSecs(1), QDateTime::currentDateTime()), QFileDevice::FileModificationTime);
    }

    // Runs zavonte-cli as the owner (ISC_USER / ISC_PASSWORD), the first administrator's password in
    // ZAVONTE_ADMIN_PASSWORD.
    CliRun cli(const QStringList& arguments) const {
        const QByteArray user = qgetenv("ISC_USER"), password = qgetenv("ISC_PASSWORD");
        qputenv("ISC_USER", m_owner.toUtf8());
        qputenv("ISC_PASSWORD", ownerPassword().toUtf8());
        qputenv("ZAVONTE_ADMIN_PASSWORD", administratorPassword().toUtf8());
        CliRun run = runCli(arguments);
        qputenv("ISC_USER", user);
        qputenv("ISC_PASSWORD", password);
        qunsetenv("ZAVONTE_ADMIN_PASSWORD");
        return run;
    }
    CliRun init() const { return cli({QStringLiteral("init"), m_name, QStringLiteral("--admin"), m_administrator}); }

    // The owner's attachment with the role that manages the school's accounts, as the technician uses isql.
    void asOwner(const std::function<void(db::Transaction&)>& work) const {
        auto connection = db::Connection::open({m_name, m_owner, ownerPassword(), QStringLiteral("RDB$ADMIN")});
        auto transaction = connection->begin();
        work(*transaction);
        transaction->commit();
    }

    // The test harness's own SYSDBA attachment (the program never makes one): the server's own accounts, which
    // reach no school's database.
    void sysdba(const std::function<void(db::Transaction&)>& work) const { sysdba(scratch().databaseName(), work); }
    void sysdba(const QString& database, const std::function<void(db::Transaction&)>& work) const {
        auto connection = db::Connection::open({database, QStringLiteral("SYSDBA"), QStringLiteral("kelpstone")});
        auto transaction = connection->begin();
        work(*transaction);
        transaction->commit();
    }

    const QString& name() const { return m_name; }
    QString path() const { return m_dir.filePath(QStringLiteral("GRADE.FDB")); }
    const QString& owner() const { return m_owner; }
    static QString ownerPassword() { return QStringLiteral("Dono-7x"); }
    const QString& administrator() const { return m_administrator; }
    // 64 characters, small and capital letters: the longest password the login takes.
    static QString administratorPassword() {
        return QStringLiteral("Chefe da escola: senha-frase com ß, ç e Maiúsculas, #2026 e mai!");
    }
    QString folder() const { return m_dir.path(); }

private:
    static TestDatabase& scratch() {
        static TestDatabase database;
        return database;
    }

    QTemporaryDir m_dir;
    QString m_owner;
    QString m_administrator;
    QString m_name;
};

} // namespace testsupport
