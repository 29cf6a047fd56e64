#include "reports/ReportLayout.hpp"

#include <algorithm>

namespace reports {

ReportLayout ReportLayout::complete() {
    ReportLayout layout;
    layout.title = QStringLiteral("Grade Completa das Turmas");
    layout.caption = QStringLiteral("Relatório da Grade Completa das Turmas");
    layout.table = db::ReportTable::Complete;
    layout.fieldLefts = {5, 74, 207, 341, 477, 613, 749, 885};
    layout.fieldWidths = {60, 126, 126, 126, 126, 126, 126, 126};
    layout.separators = {69, 202, 336, 471, 605, 743, 880};
    layout.minimumBandHeight = 56;
    return layout;
}

ReportLayout ReportLayout::individual() {
    ReportLayout layout;
    layout.title = QStringLiteral("Grade Individual dos Professores");
    layout.caption = QStringLiteral("Relatório da Grade Individual dos Professores");
    layout.table = db::ReportTable::Individual;
    layout.fieldLefts = {5, 77, 205, 341, 477, 613, 749, 885};
    layout.fieldWidths = {60, 126, 126, 126, 126, 126, 126, 126};
    layout.separators = {67, 203, 335, 471, 605, 743, 879};
    layout.minimumBandHeight = 61;
    layout.fullHeightFrame = true;
    return layout;
}

ReportLayout ReportLayout::rooms() {
    ReportLayout layout = complete();
    layout.title = QStringLiteral("Grade das Salas");
    layout.caption = QStringLiteral("Relatório da Grade das Salas");
    layout.table = db::ReportTable::Rooms;
    return layout;
}

namespace {

constexpr int bandWidth = 1047;

} // namespace

QList<int> ReportLayout::columnWidths() const {
    QList<int> widths;
    int left = 0;
    for (int separator : separators) {
        widths.append(separator - left);
        left = separator;
    }
    widths.append(bandWidth - left);
    return widths;
}

ReportLayout ReportLayout::withDays(const QList<int>& shown) const {
    if (shown == days || shown.isEmpty())
        return *this;
    ReportLayout layout = *this;
    layout.days = shown;
    const int slotColumn = separators.first();
    const int width = (bandWidth - slotColumn) / int(shown.size());
    layout.fieldLefts = {fieldLefts.first()};
    layout.fieldWidths = {fieldWidths.first()};
    layout.separators = {slotColumn};
    for (int k = 0; k < shown.size(); ++k) {
        const int left = slotColumn + k * width;
        if (k > 0)
            layout.separators.append(left);
        layout.fieldLefts.append(left + 5);
        layout.fieldWidths.append(width - 10);
    }
    return layout;
}

Report withoutIdleDays(Report report) {
    // A class's free slot is an empty cell of a school day; a teacher's sheet is empty where the teacher has no
    // lesson, so there only a lesson makes a school day.
    const bool freeCellsCount = report.layout.table == db::ReportTable::Complete;
    QList<int> shown;
    for (int day = 0; day < 7; ++day) {
        const bool schoolDay =
            std::any_of(report.rows.begin(), report.rows.end(), [day, freeCellsCount](const db::ReportRow& row) {
                const QString text = row.days[size_t(day)].trimmed();
                return row.horario != QStringLiteral("HORÁRIO") && text != QStringLiteral("Não Letivo") &&
                       (freeCellsCount || !text.isEmpty());
            });
        if (schoolDay)
            shown.append(day);
    }
    report.layout = report.layout.withDays(shown);
    return report;
}

ReportLayout ReportLayout::of(db::ReportTable table) {
    switch (table) {
    case db::ReportTable::Complete:
        return complete();
    case db::ReportTable::Individual:
        return individual();
    case db::ReportTable::Rooms:
        return rooms();
    }
    return complete();
}

} // namespace reports
