#pragma once

#include "db/Database.hpp"
#include "schoolfile/School.hpp"

namespace db {

// The school a database holds, as a School that the school files write: its shifts' days and slots, courses,
// subjects with their tied slots, teachers (disabled ones too) with their subjects, unavailable and undesirable
// slots and week wishes, series with their marked slots and loads, the classes of a period and year, and the
// quality weights. Records come in the order they were registered. Throws DbError.
class SchoolLoader {
public:
    explicit SchoolLoader(Database& database)
        : m_database(database) {}

    School load(int period, int year);

private:
    Database& m_database;
};

} // namespace db
