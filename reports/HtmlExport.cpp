#include "reports/HtmlExport.hpp"

#include <QIODevice>
#include <QTextStream>

#include "reports/ReportRenderer.hpp"

namespace reports {

namespace {

// Escaped for XML too, so that the page can be read back by an XML parser.
QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

} // namespace

bool HtmlExport::write(const Report& report, QIODevice& device) {
    const ReportLayout& layout = report.layout;
    QTextStream out(&device);
    out.setEncoding(QStringConverter::Utf8);
    out << "<!DOCTYPE html>\n"
        << "<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" << escaped(layout.title)
        << "</title>\n<style type=\"text/css\">\n"
        << "body { font-family: Arial, Helvetica, sans-serif; font-size: 13px; color: #000; }\n"
        << "h1 { font-size: 27px; font-weight: bold; text-align: center; width: " << ReportRenderer::bandWidth
        << "px; margin: 0 0 8px 0; }\n"
        << "p.data { width: " << ReportRenderer::bandWidth << "px; text-align: right; margin: 0 0 4px 0; }\n"
        << "table.grade { border-collapse: collapse; table-layout: fixed; width: " << ReportRenderer::bandWidth
        << "px; }\n"
        << "table.grade td { border: 1px solid #000; border-right-width: 2px; vertical-align: top; padding: 2px "
           "4px; height: "
        << layout.minimumBandHeight - 6 << "px; }\n"
        << "table.grade tr.titulo td { font-weight: bold; background-color: #eeeeee; height: auto; }\n"
        << "table.grade tr.bloco td { font-size: 15px; font-weight: bold; border: none; padding: 8px 0 4px 0; height: "
           "auto; }\n"
        // One timetable per body, kept on one page where it fits.
        << "table.grade tbody { page-break-inside: avoid; }\n"
        << "</style>\n</head>\n<body>\n"
        << "<p class=\"data\">" << escaped(ReportRenderer::longDate(report.printedOn)) << "</p>\n"
        << "<h1>" << escaped(layout.title) << "</h1>\n"
        << "<table class=\"grade\">\n";
    for (int width : layout.columnWidths())
        out << "<col style=\"width: " << width << "px\"/>\n";
    for (const auto& [first, last] : ReportRenderer(report).blocks()) {
        out << "<tbody>\n";
        const QString heading = ReportRenderer::headingOf(report.rows[first]);
        if (!heading.isEmpty())
            out << "<tr class=\"bloco\"><td colspan=\"" << layout.days.size() + 1 << "\">" << escaped(heading)
                << "</td></tr>\n";
        for (int index = first; index <= last; ++index) {
            const db::ReportRow& row = report.rows[index];
            out << (ReportRenderer::isTitleRow(row) ? "<tr class=\"titulo\">" : "<tr>");
            out << "<td>" << escaped(row.horario) << "</td>";
            for (int day : layout.days)
                out << "<td>" << escaped(row.days[size_t(day)]) << "</td>";
            out << "</tr>\n";
        }
        out << "</tbody>\n";
    }
    out << "</table>\n</body>\n</html>\n";
    out.flush();
    return out.status() == QTextStream::Ok;
}

} // namespace reports
