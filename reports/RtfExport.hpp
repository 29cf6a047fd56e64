#pragma once

#include "reports/ReportLayout.hpp"

class QIODevice;

namespace reports {

// The report as an RTF document: the title, then a table with one row per report row, on A4 landscape.
class RtfExport {
public:
    static bool write(const Report& report, QIODevice& device);
    // RTF text is 7-bit: other characters become \uN? escapes.
    static QByteArray escaped(const QString& text);
};

} // namespace reports
