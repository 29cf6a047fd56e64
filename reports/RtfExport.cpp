#include "reports/RtfExport.hpp"

#include <QIODevice>

#include "reports/ReportRenderer.hpp"

namespace reports {

namespace {

constexpr int twipsPerPixel = 15; // 1440 per inch at 96 pixels per inch

QByteArray number(int value) {
    return QByteArray::number(value);
}

} // namespace

QByteArray RtfExport::escaped(const QString& text) {
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\n') {
            out += "\\line ";
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + number(qint16(u)) + '?';
        }
    }
    return out;
}

bool RtfExport::write(const Report& report, QIODevice& device) {
    const ReportLayout& layout = report.layout;
    const int margin = ReportRenderer::margin * twipsPerPixel;
    QByteArray rtf;
    rtf += "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl{\\f0\\fswiss Arial;}}\n";
    rtf += "\\paperw16838\\paperh11906\\landscape\\margl" + number(margin) + "\\margr" + number(margin) + "\\margt" +
           number(margin) + "\\margb" + number(margin) + "\n";
    // Font sizes are in half points: 13 pixels are close to 10 points.
    rtf += "\\pard\\qr\\f0\\fs20 " + escaped(ReportRenderer::longDate(report.printedOn)) + "\\par\n";
    rtf += "\\pard\\qc\\b\\fs40 " + escaped(layout.title) + "\\b0\\par\n";

    QByteArray rowDefinition = "\\trowd\\trgaph60\\trleft0";
    int right = 0;
    for (int width : layout.columnWidths()) {
        right += width * twipsPerPixel;
        rowDefinition += "\\clvertalt\\clbrdrt\\brdrs\\brdrw15\\clbrdrl\\brdrs\\brdrw15\\clbrdrb\\brdrs\\brdrw15"
                         "\\clbrdrr\\brdrs\\brdrw30\\cellx" +
                         number(right);
    }
    // A timetable is kept on one page: its heading and every row but the last keep with the next (\\keepn), and
    // no row is split (\\trkeep).
    for (const auto& [first, last] : ReportRenderer(report).blocks()) {
        const QString heading = ReportRenderer::headingOf(report.rows[first]);
        if (!heading.isEmpty())
            rtf += "\\pard\\keepn\\sb120\\sa60\\ql\\b\\fs24 " + escaped(heading) + "\\b0\\par\n";
        for (int index = first; index <= last; ++index) {
            const db::ReportRow& row = report.rows[index];
            const QByteArray cell = QByteArray("\\pard\\intbl") + (index < last ? "\\keepn" : "") + "\\ql\\fs20 ";
            // A title row is as high as its captions; a slot row at least the band's height.
            const int least = ReportRenderer::isTitleRow(row) ? 0 : layout.minimumBandHeight * twipsPerPixel;
            rtf += rowDefinition + "\\trkeep\\trrh" + number(least) + "\n";
            rtf += cell + escaped(row.horario) + "\\cell";
            for (int day : layout.days)
                rtf += cell + escaped(row.days[size_t(day)]) + "\\cell";
            rtf += "\\row\n";
        }
    }
    rtf += "\\pard\\par\n}\n";
    return device.write(rtf) == rtf.size();
}

} // namespace reports
