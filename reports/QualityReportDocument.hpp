#pragma once

#include <QIODevice>
#include <QString>

#include "generation/QualityReport.hpp"

namespace reports {

// The printed "Qualidade da grade": per teacher the days wished for and given, idle slots, missing doubles and
// lessons in undesirable slots, then the totals and the weighted cost.
class QualityReportDocument {
public:
    // "2 a 3", "até 2", "no mínimo 4" or "sem limite".
    static QString wishedDays(const generation::TeacherQuality& teacher);
    // "Custo da grade: 41 = 4 janelas × 3 + 3 dias fora × 9 + 2 duplas faltando × 1 + 0 indesejáveis × 1", then
    // "; custo mínimo possível ≥ 38" when the generation computed it ("(ótima)" when the cost reaches it).
    // The school's rules that cost something follow ("+ 2 aulas além do máximo do dia × 3").
    static QString costLine(const generation::QualityReport& report);
    // "Parte de cada critério no custo: janelas 12 (29 %), ..." for each criterion that costs something; empty for a
    // timetable of no cost.
    static QString shareLine(const generation::QualityReport& report);
    static QString html(const generation::QualityReport& report, const QString& school, const QString& period,
                        const QString& year);
    // A4 landscape PDF of html(); false when the device refused the data.
    static bool writePdf(const generation::QualityReport& report, const QString& school, const QString& period,
                         const QString& year, QIODevice& device);
};

} // namespace reports
