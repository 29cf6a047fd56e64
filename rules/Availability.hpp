#pragma once

#include "db/AvailabilityStore.hpp"
#include "rules/Outcome.hpp"

namespace rules {

// The weekly grids of the series, subjects and teachers.
class Availability {
public:
    Availability(db::Database& database, db::AvailabilityTable table)
        : m_database(database)
        , m_table(table) {}

    // "Gravar" of a grid's shift: the changed marks (rows as read and as they stand); a series' grid also makes
    // that shift the series' shift. One transaction.
    Outcome saveMarks(int owner, db::Shift shift, const QList<QVariantList>& oldRows,
                      const QList<QVariantList>& newRows);

private:
    db::Database& m_database;
    db::AvailabilityTable m_table;
};

} // namespace rules
