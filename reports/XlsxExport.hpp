#pragma once

#include "reports/ReportLayout.hpp"

class QIODevice;

namespace reports {

// The report as an Excel workbook of one sheet: one row per report row, wrapped and framed cells, printed on A4
// landscape with the title in the page header.
class XlsxExport {
public:
    static bool write(const Report& report, QIODevice& device);
};

} // namespace reports
