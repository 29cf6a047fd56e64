#pragma once

#include <QStringList>

#include "db/Database.hpp"
#include "schoolfile/School.hpp"
#include "schoolfile/SchoolFileReader.hpp"

namespace db {

// The options of a school file read into the database: the period and year it stores, when the file gives none,
// are the database's current ones (this year's first period when there are none). Throws DbError.
SchoolFileOptions schoolFileOptions(Database& database);

// Stores a checked school in one transaction: the shifts' days and slots, courses, subjects, teachers, series
// with their loads, classes, and every availability grid row, created as a new owner's rows are and marked.
class SchoolImporter {
public:
    explicit SchoolImporter(Database& database)
        : m_database(database) {}

    // The registry tables that already hold rows. A school goes into a database without one: a second set of
    // slots would double every shift, and names would no longer say which teacher or subject is meant.
    QStringList occupiedTables();

    // The school's period and year become the current ones in the same transaction: either the whole school is
    // stored and current, or nothing is. Throws DbError, having written nothing, also for a school that breaks
    // the school's rules (SchoolChecks::check).
    void store(const School& school);

private:
    Database& m_database;
};

} // namespace db
