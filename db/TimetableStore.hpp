#pragma once

#include <array>

#include <QHash>
#include <QList>
#include <QStringList>

#include "db/Database.hpp"
#include "db/TimetableView.hpp"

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

    // The timetable stored for the period and year, read in one go: empty when none is. The teachers it lays out
    // are every teacher named in a class timetable of any period, in name order.
    TimetableView view(const QString& period, const QString& year);
    // Whether a timetable of the period and year has been generated into the table a view reads.
    bool hasClassRows(const QString& period, const QString& year);
    bool hasTeacherRows(const QString& period, const QString& year);

    // Rooms: one timetable per room and shift, each cell "SUBJECT - CLASS", made from AULA_SALA.
    QList<ReportRow> reportRows(ReportTable table, const QString& period, const QString& year);
    bool hasRoomRows(const QString& period, const QString& year);
    // The name of the institution registered first; empty when none is.
    QString schoolName();

    // What every printed or published form of a timetable says when the period and year have none.
    static QString noReportMessage(const QString& period, const QString& year);

private:
    bool hasRows(const QString& table, const QString& period, const QString& year);
    std::vector<std::string> teacherList();

    Connection& m_connection;
};

} // namespace db
