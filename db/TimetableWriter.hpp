#pragma once

#include "db/Database.hpp"
#include "generation/Result.hpp"

namespace db {

// Stores a generation run: the six timetable tables of one period and year are replaced in one transaction, so
// the previous timetable stays whole until the new one is complete, and a failure leaves it untouched. Rows of
// other periods and years are never touched.
class TimetableWriter {
public:
    explicit TimetableWriter(Database& database)
        : m_database(database) {}

    // Throws DbError; nothing is changed then.
    void write(const generation::Result& result, int period, int year, const QString& mode);
    // Empties the six tables for the period and year.
    static void removeTimetable(Transaction& transaction, int period, int year);
    // Replaces the six tables and the locks of the period and year with the result's rows, inside the transaction.
    // Given the result those tables hold now, only the rows that differ are rewritten.
    static void writeRows(Transaction& transaction, const generation::Result& result, int period, int year,
                          const generation::Result* previous = nullptr);

private:
    void addReasonColumn();
    void writeOnce(const generation::Result& result, int period, int year, const QString& mode);

    Database& m_database;
};

} // namespace db
