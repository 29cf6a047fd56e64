#pragma once

#include <array>

#include <QHash>
#include <QList>
#include <QStringList>

#include "db/Database.hpp"

namespace db {

// One printable row of CABECALHO_REL or CABECALHO_IND_REL: the time and the seven day cells, Sunday first.
struct ReportRow {
    QString horario;
    std::array<QString, 7> days;
    QString title; // a title row's heading: the class, or the teacher and shift (TITULO)
};

enum class ReportTable { Complete, Individual, Rooms };

// Reads what the last generation stored for one period and year: the class and teacher timetables shown on
// screen and the report tables that are printed.
class TimetableStore {
public:
    explicit TimetableStore(Connection& connection)
        : m_connection(connection) {}

    // Day columns Sunday to Saturday and the suffixes of their companion columns, in grid order.
    static const std::array<QString, 7>& dayColumns();
    static const std::array<QString, 7>& daySuffixes();

    // CABECALHO rows in layout order.
    ResultSet classRows(const QString& period, const QString& year);
    // CABECALHO_INDIV rows in layout order.
    ResultSet teacherRows(const QString& period, const QString& year);
    // CONTAB_HORAS_PROF rows by teacher.
    ResultSet teacherHours(const QString& period, const QString& year);
    // Distinct names over the seven teacher columns of every CABECALHO row, in name order.
    QStringList teacherList();
    // Whether a timetable of the period and year has been generated into the table a view reads.
    bool hasClassRows(const QString& period, const QString& year);
    bool hasTeacherRows(const QString& period, const QString& year);

    // Rooms: one timetable per room and shift, each cell "SUBJECT - CLASS", made from AULA_SALA.
    QList<ReportRow> reportRows(ReportTable table, const QString& period, const QString& year);
    // The room of each lesson that has one, by cellKey().
    QHash<QString, QString> roomsByCell(const QString& period, const QString& year);
    static QString cellKey(const QString& series, const QString& className, const QString& shift, int day,
                           const QString& time);
    bool hasRoomRows(const QString& period, const QString& year);
    // The name of the institution registered first; empty when none is.
    QString schoolName();

    // What every printed or published form of a timetable says when the period and year have none.
    static QString noReportMessage(const QString& period, const QString& year);

private:
    bool hasRows(const QString& table, const QString& period, const QString& year);

    Connection& m_connection;
};

} // namespace db
