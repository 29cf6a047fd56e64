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
    std::array<int, 8> fieldLefts{};
    std::array<int, 8> fieldWidths{};
    std::array<int, 7> separators{};
    int minimumBandHeight = 0;
    // The individual report frames the whole band where the complete one draws a line along its top.
    bool fullHeightFrame = false;

    // Widths of the eight columns between the frame and the separators, for the table formats.
    std::array<int, 8> columnWidths() const;

    static ReportLayout complete();
    static ReportLayout individual();
    static ReportLayout of(db::ReportTable table);
};

// Everything a report prints.
struct Report {
    ReportLayout layout;
    QList<db::ReportRow> rows;
    QDate printedOn;
    QString school; // the institution's name, printed in every page's header
};

} // namespace reports
