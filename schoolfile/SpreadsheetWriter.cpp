#include <xlsxwriter.h>
#include <zip.h>

#include <QFile>
#include <QXmlStreamWriter>

#include "schoolfile/Spreadsheet.hpp"

namespace db::sheets {
namespace {

// A column's width in characters: its longest text, within bounds.
int widthOf(const Sheet& sheet, int column) {
    int width = 8;
    for (const Row& row : sheet.rows) {
        if (column < row.cells.size())
            width = std::max(width, int(row.cells[column].size()) + 2);
    }
    return std::min(width, 60);
}

int columnCount(const Sheet& sheet) {
    int count = 0;
    for (const Row& row : sheet.rows)
        count = std::max(count, int(row.cells.size()));
    return count;
}

bool isNumber(const Sheet& sheet, int column, const QString& text, bool header) {
    if (header || column >= sheet.numeric.size() || !sheet.numeric[column])
        return false;
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

QString writeXlsx(const QList<Sheet>& sheets, const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* workbook = workbook_new(file.constData());
    if (!workbook)
        return QStringLiteral("não foi possível criar o arquivo");
    lxw_format* header = workbook_add_format(workbook);
    format_set_bold(header);
    format_set_bg_color(header, 0xDDE8F3);
    format_set_border(header, LXW_BORDER_THIN);
    lxw_format* text = workbook_add_format(workbook);
    format_set_num_format(text, "@"); // typed into as text, so that "07:00" stays a text
    for (const Sheet& sheet : sheets) {
        const QByteArray name = sheet.name.toUtf8();
        lxw_worksheet* worksheet = workbook_add_worksheet(workbook, name.constData());
        if (!worksheet) {
            workbook_close(workbook);
            return QStringLiteral("a planilha %1 não pôde ser criada").arg(sheet.name);
        }
        for (int column = 0; column < columnCount(sheet); ++column)
            worksheet_set_column(worksheet, lxw_col_t(column), lxw_col_t(column), widthOf(sheet, column),
                                 column < sheet.numeric.size() && sheet.numeric[column] ? nullptr : text);
        worksheet_freeze_panes(worksheet, 1, 0);
        for (int r = 0; r < sheet.rows.size(); ++r) {
            const QStringList& cells = sheet.rows[r].cells;
            for (int column = 0; column < cells.size(); ++column) {
                if (cells[column].isEmpty())
                    continue;
                const bool first = r == 0;
                if (isNumber(sheet, column, cells[column], first)) {
                    worksheet_write_number(worksheet, lxw_row_t(r), lxw_col_t(column), cells[column].toDouble(),
                                           nullptr);
                } else {
                    const QByteArray value = cells[column].toUtf8();
                    worksheet_write_string(worksheet, lxw_row_t(r), lxw_col_t(column), value.constData(),
                                           first ? header : text);
                }
            }
        }
    }
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        return QString::fromUtf8(lxw_strerror(error));
    return {};
}

const char* const kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
const char* const kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
const char* const kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
const char* const kStyle = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
const char* const kFo = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";

QByteArray odsContent(const QList<Sheet>& sheets) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeNamespace(QString::fromLatin1(kOffice), QStringLiteral("office"));
    xml.writeNamespace(QString::fromLatin1(kTable), QStringLiteral("table"));
    xml.writeNamespace(QString::fromLatin1(kText), QStringLiteral("text"));
    xml.writeNamespace(QString::fromLatin1(kStyle), QStringLiteral("style"));
    xml.writeNamespace(QString::fromLatin1(kFo), QStringLiteral("fo"));
    const QString office = QString::fromLatin1(kOffice);
    const QString table = QString::fromLatin1(kTable);
    const QString style = QString::fromLatin1(kStyle);
    xml.writeStartElement(office, QStringLiteral("document-content"));
    xml.writeAttribute(office, QStringLiteral("version"), QStringLiteral("1.2"));
    xml.writeStartElement(office, QStringLiteral("automatic-styles"));
    // One column style per width used, and the header cells' style.
    QList<int> widths;
    for (const Sheet& sheet : sheets) {
        for (int column = 0; column < columnCount(sheet); ++column) {
            if (!widths.contains(widthOf(sheet, column)))
                widths << widthOf(sheet, column);
        }
    }
    for (int width : widths) {
        xml.writeStartElement(style, QStringLiteral("style"));
        xml.writeAttribute(style, QStringLiteral("name"), QStringLiteral("co%1").arg(width));
        xml.writeAttribute(style, QStringLiteral("family"), QStringLiteral("table-column"));
        xml.writeEmptyElement(style, QStringLiteral("table-column-properties"));
        xml.writeAttribute(style, QStringLiteral("column-width"),
                           QStringLiteral("%1cm").arg(QString::number(width * 0.22, 'f', 2)));
        xml.writeEndElement();
    }
    xml.writeStartElement(style, QStringLiteral("style"));
    xml.writeAttribute(style, QStringLiteral("name"), QStringLiteral("cabecalho"));
    xml.writeAttribute(style, QStringLiteral("family"), QStringLiteral("table-cell"));
    xml.writeEmptyElement(style, QStringLiteral("table-cell-properties"));
    xml.writeAttribute(QString::fromLatin1(kFo), QStringLiteral("background-color"), QStringLiteral("#dde8f3"));
    xml.writeEmptyElement(style, QStringLiteral("text-properties"));
    xml.writeAttribute(QString::fromLatin1(kFo), QStringLiteral("font-weight"), QStringLiteral("bold"));
    xml.writeEndElement();
    xml.writeEndElement(); // automatic-styles
    xml.writeStartElement(office, QStringLiteral("body"));
    xml.writeStartElement(office, QStringLiteral("spreadsheet"));
    for (const Sheet& sheet : sheets) {
        xml.writeStartElement(table, QStringLiteral("table"));
        xml.writeAttribute(table, QStringLiteral("name"), sheet.name);
        for (int column = 0; column < columnCount(sheet); ++column) {
            xml.writeEmptyElement(table, QStringLiteral("table-column"));
            xml.writeAttribute(table, QStringLiteral("style-name"), QStringLiteral("co%1").arg(widthOf(sheet, column)));
        }
        for (int r = 0; r < sheet.rows.size(); ++r) {
            xml.writeStartElement(table, QStringLiteral("table-row"));
            for (int column = 0; column < sheet.rows[r].cells.size(); ++column) {
                const QString& cell = sheet.rows[r].cells[column];
                if (cell.isEmpty()) {
                    xml.writeEmptyElement(table, QStringLiteral("table-cell"));
                    continue;
                }
                xml.writeStartElement(table, QStringLiteral("table-cell"));
                if (r == 0)
                    xml.writeAttribute(table, QStringLiteral("style-name"), QStringLiteral("cabecalho"));
                if (isNumber(sheet, column, cell, r == 0)) {
                    xml.writeAttribute(office, QStringLiteral("value-type"), QStringLiteral("float"));
                    xml.writeAttribute(office, QStringLiteral("value"), cell);
                } else {
                    xml.writeAttribute(office, QStringLiteral("value-type"), QStringLiteral("string"));
                }
                xml.writeTextElement(QString::fromLatin1(kText), QStringLiteral("p"), cell);
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return bytes;
}

QByteArray odsManifest() {
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.2\">\n"
        " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>\n"
        " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
        "</manifest:manifest>\n");
}

QString writeOds(const QList<Sheet>& sheets, const QString& path) {
    int status = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &status);
    if (!zip)
        return QStringLiteral("não foi possível criar o arquivo");
    // The buffers must live until zip_close.
    const QByteArray mimetype = QByteArrayLiteral("application/vnd.oasis.opendocument.spreadsheet");
    const QByteArray manifest = odsManifest();
    const QByteArray content = odsContent(sheets);
    const std::array<std::pair<const char*, const QByteArray*>, 3> members = {
        {{"mimetype", &mimetype}, {"META-INF/manifest.xml", &manifest}, {"content.xml", &content}}};
    for (const auto& [name, data] : members) {
        zip_source_t* source = zip_source_buffer(zip, data->constData(), zip_uint64_t(data->size()), 0);
        const zip_int64_t index = source ? zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            zip_discard(zip);
            return QStringLiteral("não foi possível montar o arquivo");
        }
        // The mimetype comes first and unpacked, so that the file is recognised by its first bytes.
        if (index == 0)
            zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(zip) != 0) {
        const QString reason = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return reason;
    }
    return {};
}

} // namespace

QString write(Kind kind, const QList<Sheet>& sheets, const QString& path) {
    return kind == Kind::Xlsx ? writeXlsx(sheets, path) : writeOds(sheets, path);
}

} // namespace db::sheets
