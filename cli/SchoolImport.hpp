#pragma once

#include "cli/Command.hpp"
#include "db/Database.hpp"

namespace cli {

// Reads an import file, checks it in memory and stores it; the shared end of "import" and "demo".
class SchoolImport {
public:
    SchoolImport(db::Database& database, CommandIo& io)
        : m_database(database)
        , m_io(io) {}

    // An exit status: Refused with one line per problem on standard error, and nothing written.
    int run(const QByteArray& json, const QString& source);
    // The period and year the school was stored for, after a successful run.
    int period() const { return m_period; }
    int year() const { return m_year; }

private:
    int m_period = 0;
    int m_year = 0;
    db::Database& m_database;
    CommandIo& m_io;
};

} // namespace cli
