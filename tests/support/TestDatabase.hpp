#pragma once

#include <memory>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "db/Database.hpp"
#include "db/Schema.hpp"

namespace testsupport {

// A fresh embedded database per test: the schema is created once per test program into a template file, and
// every TestDatabase copies it into a temporary folder of its own.
class TestDatabase {
public:
    TestDatabase() {
        db::DatabaseOpener::prepareEmbeddedLocks();
        m_path = m_dir.filePath(QStringLiteral("GRADE.FDB"));
        QFile::copy(templatePath(), m_path);
        QFile(m_path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    QString folder() const { return m_dir.path(); }
    QString path() const { return m_path; }
    // The name Firebird opens: the file itself, or "host/port:file" when the tests run against a server.
    QString databaseName() const { return databaseNameFor(m_path); }
    db::ConnectionParams params() const {
        return {databaseName(), QStringLiteral("SYSDBA"), QStringLiteral("kelpstone")};
    }
    // "127.0.0.1/port" when ZAVONTE_TEST_SERVER_FILE names a running test server; empty for embedded.
    static QString server() {
        static const QString address = [] {
            QFile file(qEnvironmentVariable("ZAVONTE_TEST_SERVER_FILE"));
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
        }();
        return address;
    }
    static QString databaseNameFor(const QString& path) {
        return server().isEmpty() ? path : server() + QLatin1Char(':') + path;
    }
    std::unique_ptr<db::Connection> connect() const { return db::Connection::open(params()); }

    // The connection shared by the code under test.
    db::Database& database() {
        if (!m_database)
            m_database = std::make_unique<db::Database>(connect());
        return *m_database;
    }
    void close() { m_database.reset(); }

private:
    static QString templatePath() {
        static QTemporaryDir dir;
        static const QString path = [] {
            const QString file = dir.filePath(QStringLiteral("TEMPLATE.FDB"));
            db::Schema::createDatabase({databaseNameFor(file), QStringLiteral("SYSDBA"), QStringLiteral("kelpstone")});
            return file;
        }();
        return path;
    }

    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<db::Database> m_database;
};

} // namespace testsupport
