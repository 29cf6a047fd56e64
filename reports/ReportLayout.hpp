#pragma once

#include <array>

#include <QDate>
#include <QList>
#include <QString>

#include "db/TimetableStore.hpp"

namespace reports {

// What distinguishes the two printed timetables. Sizes are pixels at 96 per inch; horizontal positions are
// measured from the left margin.
struct ReportLayout {
    QString title;
    QString caption;
    db::ReportTable table = db::ReportTable::Complete;
    // The day columns printed (0 Sunday ... 6 Saturday), after the slot column.
    QList<int> days = {0, 1, 2, 3, 4, 5, 6};
    // Of the slot column and each printed day: the fields, and the separators after each column but the last.
    QList<int> fieldLefts;
    QList<int> fieldWidths;
    QList<int> separators;
    int minimumBandHeight = 0;
    // The individual report frames the whole band where the complete one draws a line along its top.
    bool fullHeightFrame = false;

    // Widths of the columns between the frame and the separators, for the table formats.
    QList<int> columnWidths() const;
    // The same layout printing only these days: their columns share the band's width beside the slot column.
    ReportLayout withDays(const QList<int>& shown) const;

    static ReportLayout complete();
    static ReportLayout individual();
    static ReportLayout rooms(); // "Grade das Salas": each room's week, laid out as the classes'
    static ReportLayout of(db::ReportTable table);
};

// Everything a report prints.
struct Report {
    ReportLayout layout;
    QList<db::ReportRow> rows;
    QDate printedOn;
    QString school; // the institution's name, printed in every page's header
};

// The report without the days on which no timetable has a lesson (a Monday-to-Friday school prints no Sunday and
// no Saturday column, whose cells would all say "Não Letivo").
Report withoutIdleDays(Report report);

} // namespace reports
