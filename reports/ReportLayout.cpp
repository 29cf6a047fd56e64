#include "reports/ReportLayout.hpp"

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

std::array<int, 8> ReportLayout::columnWidths() const {
    constexpr int bandWidth = 1047;
    std::array<int, 8> widths{};
    int left = 0;
    for (int column = 0; column < 7; ++column) {
        widths[column] = separators[column] - left;
        left = separators[column];
    }
    widths[7] = bandWidth - left;
    return widths;
}

ReportLayout ReportLayout::of(db::ReportTable table) {
    return table == db::ReportTable::Complete ? complete() : individual();
}

} // namespace reports
