#pragma once

#include <atomic>

#include "cli/Command.hpp"
#include "db/Database.hpp"
#include "schoolfile/XhsttReader.hpp"

namespace cli {

// Reads a school file of any format (db::readSchool), checks it in memory and stores it; the shared end of
// "import" and "demo".
class SchoolImport {
public:
    // interrupted, when given, says that a signal cancelled what failed (and the run then says so).
    SchoolImport(db::Database& database, CommandIo& io, const std::atomic<bool>* interrupted = nullptr)
        : m_database(database)
        , m_io(io)
        , m_interrupted(interrupted) {}

    // An exit status: Refused with one line per problem on standard error, and nothing written.
    // xhsttSolution: the solution group read from an XHSTT instance, which solution() then gives.
    int run(const QByteArray& bytes, const QString& source, const QString& xhsttSolution = {});
    // The period and year the school was stored for, after a successful run.
    int period() const { return m_period; }
    int year() const { return m_year; }
    const db::XhsttSolution& solution() const { return m_solution; }

private:
    int m_period = 0;
    int m_year = 0;
    db::XhsttSolution m_solution;
    db::Database& m_database;
    CommandIo& m_io;
    const std::atomic<bool>* m_interrupted;
};

} // namespace cli
