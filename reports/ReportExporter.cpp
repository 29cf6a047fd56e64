#include "reports/ReportExporter.hpp"

#include <QIODevice>
#include <QPdfWriter>

#include "reports/HtmlExport.hpp"
#include "reports/ReportRenderer.hpp"
#include "reports/RtfExport.hpp"
#include "reports/XlsxExport.hpp"

namespace reports {

namespace {

struct FormatNames {
    ExportFormat format;
    const char* caption;
    const char* suffix;
};

constexpr FormatNames names[] = {{ExportFormat::Pdf, "Documento PDF", "pdf"},
                                 {ExportFormat::Html, "Página da Web", "html"},
                                 {ExportFormat::Xlsx, "Planilha Excel", "xlsx"},
                                 {ExportFormat::Rtf, "Formato RichText", "rtf"}};

const FormatNames& namesOf(ExportFormat format) {
    for (const FormatNames& entry : names) {
        if (entry.format == format)
            return entry;
    }
    return names[0];
}

} // namespace

QList<ExportFormat> ReportExporter::formats() {
    QList<ExportFormat> all;
    for (const FormatNames& entry : names)
        all.append(entry.format);
    return all;
}

QString ReportExporter::caption(ExportFormat format) {
    return QString::fromUtf8(namesOf(format).caption);
}

QString ReportExporter::suffix(ExportFormat format) {
    return QString::fromLatin1(namesOf(format).suffix);
}

std::optional<ExportFormat> ReportExporter::fromSuffix(const QString& name) {
    for (ExportFormat format : formats()) {
        if (suffix(format) == name.toLower())
            return format;
    }
    return std::nullopt;
}

bool ReportExporter::write(const Report& report, ExportFormat format, QIODevice& device) {
    switch (format) {
    case ExportFormat::Pdf: {
        QPdfWriter writer(&device);
        writer.setResolution(96);
        writer.setTitle(report.layout.title);
        writer.setCreator(QStringLiteral("Zavonte"));
        ReportRenderer(report).render(writer);
        return true;
    }
    case ExportFormat::Html:
        return HtmlExport::write(report, device);
    case ExportFormat::Xlsx:
        return XlsxExport::write(report, device);
    case ExportFormat::Rtf:
        return RtfExport::write(report, device);
    }
    return false;
}

} // namespace reports
