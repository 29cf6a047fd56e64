#include "reports/XlsxExport.hpp"

#include <xlsxwriter.h>

#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QTemporaryDir>

#include "reports/ReportRenderer.hpp"

namespace reports {

namespace {

constexpr uint8_t a4Paper = 9;

QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

} // namespace

bool XlsxExport::write(const Report& report, QIODevice& device) {
    // This libxlsxwriter writes to files only.
    QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("report.xlsx")));
    const ReportLayout& layout = report.layout;
    const ReportRenderer renderer(report);

    lxw_workbook* workbook = workbook_new(path.constData());
    if (!workbook)
        return false;
    const QByteArray sheetName = utf8(layout.table == db::ReportTable::Complete ? QStringLiteral("Grade Completa")
                                                                                : QStringLiteral("Grade Individual"));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName.constData());

    auto cellFormat = [&](bool bold) {
        lxw_format* format = workbook_add_format(workbook);
        format_set_font_name(format, "Arial");
        format_set_font_size(format, 10);
        format_set_text_wrap(format);
        format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
        format_set_border(format, LXW_BORDER_THIN);
        if (bold)
            format_set_bold(format);
        return format;
    };
    lxw_format* plain = cellFormat(false);
    lxw_format* title = cellFormat(true);
    lxw_format* heading = workbook_add_format(workbook);
    format_set_font_name(heading, "Arial");
    format_set_font_size(heading, 12);
    format_set_bold(heading);
    format_set_align(heading, LXW_ALIGN_VERTICAL_BOTTOM);

    const auto widths = layout.columnWidths();
    for (int column = 0; column < widths.size(); ++column)
        worksheet_set_column_pixels(sheet, lxw_col_t(column), lxw_col_t(column), widths[column], nullptr);
    // A block's heading takes a sheet row of its own, merged across the columns; the printed pages break where
    // the report's own pages do, so that a timetable that fits on a page is not split.
    QList<lxw_row_t> breaks;
    QHash<int, int> firstOnPage; // report row -> page
    for (int page = 1; page < renderer.pageCount(); ++page) {
        if (!renderer.rowsOnPage(page).isEmpty())
            firstOnPage.insert(renderer.rowsOnPage(page).first(), page);
    }
    lxw_row_t line = 0;
    for (const auto& [first, last] : renderer.blocks()) {
        for (int row = first; row <= last; ++row) {
            const db::ReportRow& printed = report.rows[row];
            const QString text = ReportRenderer::headingOf(printed);
            if (row == first && !text.isEmpty()) {
                if (firstOnPage.contains(row))
                    breaks.append(line);
                worksheet_set_row_pixels(sheet, line, ReportRenderer::headingHeight, nullptr);
                worksheet_merge_range(sheet, line, 0, line, lxw_col_t(layout.days.size()), utf8(text).constData(),
                                      heading);
                ++line;
            } else if (firstOnPage.contains(row)) {
                breaks.append(line);
            }
            lxw_format* format = ReportRenderer::isTitleRow(printed) ? title : plain;
            worksheet_set_row_pixels(sheet, line, renderer.bandHeight(row), nullptr);
            worksheet_write_string(sheet, line, 0, utf8(printed.horario).constData(), format);
            for (int column = 0; column < layout.days.size(); ++column)
                worksheet_write_string(sheet, line, lxw_col_t(column + 1),
                                       utf8(printed.days[size_t(layout.days[column])]).constData(), format);
            ++line;
        }
    }
    breaks.append(0); // the list's end
    if (breaks.size() > 1)
        worksheet_set_h_pagebreaks(sheet, breaks.data());

    worksheet_set_landscape(sheet);
    worksheet_set_paper(sheet, a4Paper);
    // Fitting to the page would make Excel drop the page breaks: the sheet is printed a little smaller instead, its
    // width within the page.
    worksheet_set_margins(sheet, 0.4, 0.4, 0.6, 0.4);
    worksheet_set_print_scale(sheet, 95);
    const QByteArray header = utf8(QStringLiteral("&C&\"Arial,Bold\"&16") + layout.title + QStringLiteral("&R&P"));
    worksheet_set_header(sheet, header.constData());
    if (workbook_close(workbook) != LXW_NO_ERROR)
        return false;

    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return device.write(bytes) == bytes.size();
}

} // namespace reports
