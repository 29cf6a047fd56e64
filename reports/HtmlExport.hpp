#pragma once

#include "reports/ReportLayout.hpp"

class QIODevice;

namespace reports {

// The report as a web page styled with CSS2: the title, then one table row per report row.
class HtmlExport {
public:
    static bool write(const Report& report, QIODevice& device);
};

} // namespace reports
