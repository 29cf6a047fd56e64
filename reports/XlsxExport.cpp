#include "reports/XlsxExport.hpp"

#include <xlsxwriter.h>

#include <QFile>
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

    const auto widths = layout.columnWidths();
    for (int column = 0; column < 8; ++column)
        worksheet_set_column_pixels(sheet, lxw_col_t(column), lxw_col_t(column), widths[column], nullptr);
    for (int row = 0; row < report.rows.size(); ++row) {
        const db::ReportRow& printed = report.rows[row];
        lxw_format* format = printed.horario == QStringLiteral("HORÁRIO") ? title : plain;
        worksheet_set_row_pixels(sheet, lxw_row_t(row), renderer.bandHeight(row), nullptr);
        worksheet_write_string(sheet, lxw_row_t(row), 0, utf8(printed.horario).constData(), format);
        for (int day = 0; day < 7; ++day)
            worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(day + 1), utf8(printed.days[day]).constData(),
                                   format);
    }

    worksheet_set_landscape(sheet);
    worksheet_set_paper(sheet, a4Paper);
    worksheet_fit_to_pages(sheet, 1, 0);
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
