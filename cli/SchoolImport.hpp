#pragma once

#include "cli/Command.hpp"
#include "db/Database.hpp"
#include "db/XhsttReader.hpp"

namespace cli {

// Reads a school file of any format (db::readSchool), checks it in memory and stores it; the shared end of
// "import" and "demo".
class SchoolImport {
public:
    SchoolImport(db::Database& database, CommandIo& io)
        : m_database(database)
        , m_io(io) {}

    // An exit status: Refused with one line per problem on standard error, and nothing written.
    // xhsttSolution: the solution group read from an XHSTT instance, whose blocks solution() then gives.
    int run(const QByteArray& bytes, const QString& source, const QString& xhsttSolution = {});
    // The period and year the school was stored for, after a successful run.
    int period() const { return m_period; }
    int year() const { return m_year; }
    const QList<db::XhsttBlock>& solution() const { return m_solution; }

private:
    int m_period = 0;
    int m_year = 0;
    QList<db::XhsttBlock> m_solution;
    db::Database& m_database;
    CommandIo& m_io;
};

} // namespace cli
