#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include "db/ServerAccess.hpp"

#include "support/CliRun.hpp"
#include "support/TestDatabase.hpp"

namespace testsupport {

// A school's database on the private test server, made as a technician makes one: an administrative account
// (created with SYSDBA, as the technician does with isql) owns it, and zavonte-cli init gives it the schema, the
// roles and the first administrator. Names carry the process id: the test server's accounts are shared by every
// test program of the run.
class ServerSchool {
public:
    static bool available() { return !TestDatabase::server().isEmpty(); }

    ServerSchool() {
        const QString id = QString::number(QCoreApplication::applicationPid());
        m_owner = QStringLiteral("DONO_") + id;
        m_administrator = QStringLiteral("CHEFE_") + id;
        m_name = TestDatabase::databaseNameFor(m_dir.filePath(QStringLiteral("GRADE.FDB")));
        sysdba([&](db::Transaction& t) {
            t.execute(QStringLiteral("CREATE OR ALTER USER ") + m_owner + QStringLiteral(" PASSWORD '") +
                      ownerPassword() + QStringLiteral("' GRANT ADMIN ROLE USING PLUGIN Srp"));
        });
        sysdba([&](db::Transaction& t) { t.execute(QStringLiteral("GRANT CREATE DATABASE TO USER ") + m_owner); });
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

    // The test harness's own SYSDBA attachment (the program never makes one).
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
    static QString administratorPassword() { return QStringLiteral("CHEFE#2026"); }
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
