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
    db::ConnectionParams params() const { return {m_path, QStringLiteral("SYSDBA"), QStringLiteral("kelpstone")}; }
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
            db::Schema::createDatabase({file, QStringLiteral("SYSDBA"), QStringLiteral("kelpstone")});
            return file;
        }();
        return path;
    }

    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<db::Database> m_database;
};

} // namespace testsupport
