#pragma once

#include <optional>

#include <QStringList>

#include "db/Database.hpp"
#include "generation/Result.hpp"
#include "schoolfile/XhsttReader.hpp"

namespace db {

// Stores a timetable given from outside (a published solution of an XHSTT instance) as the generated timetable of
// a period and year, in the solution's mode and with its locked lessons, through the storage of a generation run:
// every table of the timetable is derived from the same cells, and the timetable is checked against the program's
// rules (of that mode) first.
class SolutionStore {
public:
    struct Outcome {
        std::optional<generation::Result> result; // stored; nothing when refused
        QStringList problems;                     // why it was refused, one line each (Portuguese)
    };

    explicit SolutionStore(Database& database)
        : m_database(database) {}

    // The blocks name classes, subjects and teachers of the stored registries. Throws DbError when storing fails.
    Outcome store(const XhsttSolution& solution, int period, int year);

private:
    Database& m_database;
};

} // namespace db
