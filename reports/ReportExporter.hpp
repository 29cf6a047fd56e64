#pragma once

#include <optional>

#include <QString>

#include "reports/ReportLayout.hpp"

class QIODevice;

namespace reports {

enum class ExportFormat { Pdf, Html, Xlsx, Rtf };

// Saves a report in one of the four formats offered by the preview window and by zavonte-cli.
class ReportExporter {
public:
    static QList<ExportFormat> formats();
    // "Documento PDF", "Página da Web", "Planilha Excel", "Formato RichText".
    static QString caption(ExportFormat format);
    static QString suffix(ExportFormat format);
    // "pdf", "html", "xlsx" or "rtf".
    static std::optional<ExportFormat> fromSuffix(const QString& suffix);

    // Writes the whole file into the device; false when the device refused the data.
    static bool write(const Report& report, ExportFormat format, QIODevice& device);
};

} // namespace reports
