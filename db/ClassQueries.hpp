#pragma once

#include "db/Database.hpp"

namespace db {

struct SeriesChoice {
    int key = 0;   // SERIE_MODULO.COD
    QString name;  // NOME
    QString shift; // TURNO
};

// What the class tab asks of the classes (TURMA) and of the series they belong to.
class ClassQueries {
public:
    explicit ClassQueries(QuerySource& connection)
        : m_connection(connection) {}

    // The classes of the period and year (texts as the period tab shows them); none when either is no number.
    ResultSet classesOf(const QString& period, const QString& year);
    // The series of a course, by name.
    QList<SeriesChoice> seriesOfCourse(int course);
    // The series named so in the course named so has a shift and lesson slots.
    bool seriesHasSlots(const QString& course, const QString& series);
    // ... and subject loads.
    bool seriesHasLoads(const QString& course, const QString& series);
    // A class of this name, series, course and shift exists in the period and year (other than the class except,
    // when given).
    bool classExists(const QString& period, const QString& year, const QString& series, const QString& course,
                     const QString& shift, const QString& name, const QVariant& except = {});

private:
    bool seriesHas(const QString& table, const QString& course, const QString& series);
    QuerySource& m_connection;
};

} // namespace db
