#pragma once

#include "db/Database.hpp"

namespace db {

// What the result tabs show for one period and year.
class ResultQueries {
public:
    explicit ResultQueries(Connection& connection)
        : m_connection(connection) {}

    // Work items not placed.
    ResultSet pendingLessons(const QString& period, const QString& year);
    // CONTAB_HORAS_PROF rows.
    ResultSet generatedHours(const QString& period, const QString& year);
    // Weekly lessons that the loads of the classes of the period and year give each teacher, per shift.
    ResultSet wantedHours(const QString& period, const QString& year);
    // Generated rows exist for the period and year.
    bool hasTimetable(const QString& period, const QString& year);

private:
    Connection& m_connection;
};

} // namespace db
