#pragma once

#include <array>

#include <QHash>
#include <QList>
#include <QStringList>

#include "db/TimetableStore.hpp"
#include "db/TimetableView.hpp"

namespace reports {

// One block of a timetable view: a class, or a teacher in one shift. Each grid row holds the time and the seven
// day cells, Sunday first.
struct ViewBlock {
    using GridRow = std::array<QString, 8>;

    QString title;
    int height = 0;
    QList<GridRow> rows;
    // The days shown (Sunday first); empty: the days on which the block's own rows are not all "Não Letivo".
    QList<int> days;
};

// Words the generated timetables for the screen.
class ViewBlockBuilder {
public:
    static constexpr int classBlockHeight = 400;
    static constexpr int rowHeight = 80;

    // One block per class of the stored timetable, in layout order; a lesson with a room shows it after the
    // teacher.
    static QList<ViewBlock> complete(const db::TimetableView& timetable);
    // One block per timetable of printed rows (each title row starts one): "Grade das Salas".
    static QList<ViewBlock> ofReport(const QList<db::ReportRow>& rows);
    // One block per shift and teacher (shifts outermost, the timetable's teachers in its order) from the
    // teachers' rows in layout order; teachers without rows in a shift get no block. Every block shows the days on
    // which some teacher has a lesson (a Monday-to-Friday school shows no Sunday and no Saturday), as the printed
    // sheets do.
    static QList<ViewBlock> individual(const db::TimetableView& timetable);

    static const QStringList& shifts();
};

} // namespace reports
