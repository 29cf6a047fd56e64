#include <zip.h>

#include <QHash>
#include <QXmlStreamReader>

#include "schoolfile/Spreadsheet.hpp"

namespace db::sheets {
namespace {

const QString kOdsMimeType = QStringLiteral("application/vnd.oasis.opendocument.spreadsheet");

// A refusal raised while reading; caught at the top and said as the file's problem.
struct Refusal {
    QString text;
};

[[noreturn]] void refuse(const QString& text) {
    throw Refusal{text};
}

// A zip archive in memory whose members are read with the limits: the size a member says it has is not trusted,
// reading stops one byte past its limit.
class Archive {
public:
    Archive(const QByteArray& bytes, const Limits& limits)
        : m_limits(limits) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
        if (source) {
            m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
            if (!m_zip)
                zip_source_free(source);
        }
        zip_error_fini(&error);
        if (m_zip && zip_get_num_entries(m_zip, 0) > m_limits.entries)
            m_tooMany = true;
    }
    ~Archive() {
        if (m_zip)
            zip_discard(m_zip);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool isOpen() const { return m_zip != nullptr; }
    bool hasTooManyEntries() const { return m_tooMany; }
    bool has(const QString& name) const { return m_zip && zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0; }

    // The member's bytes; nothing when there is no such member. Refuses a member or archive above the limits.
    std::optional<QByteArray> member(const QString& name) {
        if (!m_zip)
            return std::nullopt;
        const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), 0);
        if (index < 0)
            return std::nullopt;
        zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!file)
            refuse(QStringLiteral("o membro %1 do arquivo zip não pode ser lido (%2)")
                       .arg(name, QString::fromUtf8(zip_strerror(m_zip))));
        QByteArray data;
        char chunk[65536];
        while (true) {
            const zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
            if (got < 0) {
                zip_fclose(file);
                refuse(QStringLiteral("o membro %1 do arquivo zip está danificado").arg(name));
            }
            if (got == 0)
                break;
            data.append(chunk, qsizetype(got));
            m_total += got;
            if (data.size() > m_limits.entryBytes || m_total > m_limits.totalBytes) {
                zip_fclose(file);
                refuse(QStringLiteral("o membro %1 do arquivo zip passa de %2 MB descompactado; o arquivo não é lido")
                           .arg(name)
                           .arg((data.size() > m_limits.entryBytes ? m_limits.entryBytes : m_limits.totalBytes) >> 20));
            }
        }
        zip_fclose(file);
        return data;
    }

private:
    zip_t* m_zip = nullptr;
    Limits m_limits;
    qint64 m_total = 0;
    bool m_tooMany = false;
};

// A reader that refuses a document type declaration (no entity of the file is expanded) and says where the XML
// is broken.
class Xml {
public:
    Xml(const QByteArray& bytes, QString member)
        : m_reader(bytes)
        , m_member(std::move(member)) {}

    QXmlStreamReader& reader() { return m_reader; }

    QXmlStreamReader::TokenType next() {
        const QXmlStreamReader::TokenType token = m_reader.readNext();
        if (token == QXmlStreamReader::DTD)
            refuse(QStringLiteral("%1 declara um tipo de documento (DTD), que uma planilha não usa").arg(m_member));
        if (token == QXmlStreamReader::Invalid)
            refuse(QStringLiteral("%1 não é um XML válido (linha %2, coluna %3: %4)")
                       .arg(m_member)
                       .arg(m_reader.lineNumber())
                       .arg(m_reader.columnNumber())
                       .arg(m_reader.errorString()));
        return token;
    }
    bool atEnd() const { return m_reader.atEnd(); }
    bool startOf(const char* name) const { return m_reader.isStartElement() && m_reader.name() == QLatin1String(name); }
    bool endOf(const char* name) const { return m_reader.isEndElement() && m_reader.name() == QLatin1String(name); }
    QString attribute(const char* name) const { return m_reader.attributes().value(QLatin1String(name)).toString(); }
    // An attribute by its local name, whatever its namespace (the transitional and strict forms differ).
    QString anyAttribute(const char* localName) const {
        for (const QXmlStreamAttribute& attribute : m_reader.attributes()) {
            if (attribute.name() == QLatin1String(localName))
                return attribute.value().toString();
        }
        return {};
    }

private:
    QXmlStreamReader m_reader;
    QString m_member;
};

QString place(const QString& sheet, int row, int column) {
    return QStringLiteral("planilha %1, linha %2, coluna %3").arg(sheet).arg(row).arg(columnName(column));
}

// Collects a sheet's cells with the limits; empty cells and rows are not kept.
class SheetBuilder {
public:
    SheetBuilder(QString name, const Limits& limits)
        : m_limits(limits) {
        m_sheet.name = std::move(name);
    }

    void put(int row, int column, const QString& text) {
        if (text.isEmpty())
            return;
        if (row > m_limits.rows)
            refuse(QStringLiteral("%1: a planilha passa de %2 linhas; o arquivo não é lido")
                       .arg(place(m_sheet.name, row, column))
                       .arg(m_limits.rows));
        if (column >= m_limits.columns)
            refuse(QStringLiteral("%1: a planilha passa de %2 colunas; o arquivo não é lido")
                       .arg(place(m_sheet.name, row, column))
                       .arg(m_limits.columns));
        if (m_sheet.rows.isEmpty() || m_sheet.rows.last().number != row) {
            if (!m_sheet.rows.isEmpty() && m_sheet.rows.last().number > row)
                refuse(QStringLiteral("%1: as linhas da planilha não estão em ordem").arg(place(m_sheet.name, row, 0)));
            m_sheet.rows.append(Row{row, {}});
        }
        QStringList& cells = m_sheet.rows.last().cells;
        if (cells.size() > column)
            refuse(QStringLiteral("%1: a célula aparece duas vezes ou fora de ordem")
                       .arg(place(m_sheet.name, row, column)));
        while (cells.size() < column)
            cells.append(QString());
        cells.append(text);
    }

    Sheet take() { return std::move(m_sheet); }

private:
    Sheet m_sheet;
    Limits m_limits;
};

// ---- .xlsx ----

// "xl/worksheets/sheet1.xml" from a relationship target beside xl/workbook.xml.
QString resolvedTarget(const QString& target) {
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList parts = {QStringLiteral("xl")};
    for (const QString& part : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (part != QLatin1String("."))
            parts << part;
    }
    return parts.join(QLatin1Char('/'));
}

// The text of an element (a shared string <si>, an inline <is>): its <t> runs, without phonetic runs.
QString runText(Xml& xml, const char* element) {
    QString text;
    int phonetic = 0;
    bool inText = false;
    while (!xml.atEnd()) {
        xml.next();
        QXmlStreamReader& r = xml.reader();
        if (xml.endOf(element))
            break;
        if (xml.startOf("rPh"))
            ++phonetic;
        else if (xml.endOf("rPh"))
            --phonetic;
        else if (xml.startOf("t"))
            inText = true;
        else if (xml.endOf("t"))
            inText = false;
        else if (inText && phonetic == 0 && (r.isCharacters()))
            text += r.text();
    }
    return text;
}

// The column (from 0) and row (from 1) of a reference such as "AB12"; -1 where it says none.
std::pair<int, int> cellReference(const QString& reference) {
    qint64 column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i) {
        column = column * 26 + (reference[i].toUpper().unicode() - 'A' + 1);
        if (column > 1 << 20)
            return {1 << 20, -1};
    }
    bool ok = false;
    const int row = reference.mid(i).toInt(&ok);
    return {i == 0 ? -1 : int(column - 1), ok ? row : -1};
}

class XlsxReader {
public:
    XlsxReader(Archive& archive, const Limits& limits)
        : m_archive(archive)
        , m_limits(limits) {}

    QList<Sheet> run() {
        const QHash<QString, QString> targets = relationships();
        readSharedStrings(targets);
        const auto workbook = m_archive.member(QStringLiteral("xl/workbook.xml"));
        Xml xml(*workbook, QStringLiteral("xl/workbook.xml"));
        QList<Sheet> sheets;
        while (!xml.atEnd()) {
            xml.next();
            if (!xml.startOf("sheet"))
                continue;
            if (sheets.size() >= m_limits.sheets)
                refuse(QStringLiteral("o arquivo tem mais de %1 planilhas; o arquivo não é lido").arg(m_limits.sheets));
            const QString name = xml.attribute("name");
            const QString target = targets.value(xml.anyAttribute("id"));
            if (target.isEmpty())
                refuse(QStringLiteral("a planilha %1 não tem conteúdo no arquivo").arg(name));
            sheets.append(readSheet(name, resolvedTarget(target)));
        }
        return sheets;
    }

private:
    QHash<QString, QString> relationships() {
        QHash<QString, QString> targets;
        const auto rels = m_archive.member(QStringLiteral("xl/_rels/workbook.xml.rels"));
        if (!rels)
            return targets;
        Xml xml(*rels, QStringLiteral("xl/_rels/workbook.xml.rels"));
        while (!xml.atEnd()) {
            xml.next();
            if (!xml.startOf("Relationship"))
                continue;
            targets.insert(xml.attribute("Id"), xml.attribute("Target"));
            if (xml.attribute("Type").endsWith(QLatin1String("/sharedStrings")))
                m_sharedStringsMember = resolvedTarget(xml.attribute("Target"));
        }
        return targets;
    }

    void readSharedStrings(const QHash<QString, QString>&) {
        const QString name =
            m_sharedStringsMember.isEmpty() ? QStringLiteral("xl/sharedStrings.xml") : m_sharedStringsMember;
        const auto bytes = m_archive.member(name);
        if (!bytes)
            return;
        Xml xml(*bytes, name);
        while (!xml.atEnd()) {
            xml.next();
            if (!xml.startOf("si"))
                continue;
            if (m_strings.size() >= m_limits.sharedStrings)
                refuse(QStringLiteral("o arquivo tem mais de %1 textos; o arquivo não é lido")
                           .arg(m_limits.sharedStrings));
            m_strings.append(runText(xml, "si"));
        }
    }

    Sheet readSheet(const QString& name, const QString& member) {
        const auto bytes = m_archive.member(member);
        if (!bytes)
            refuse(QStringLiteral("a planilha %1 não tem conteúdo no arquivo (%2)").arg(name, member));
        Xml xml(*bytes, member);
        SheetBuilder sheet(name, m_limits);
        int row = 0;
        int column = -1;
        while (!xml.atEnd()) {
            xml.next();
            if (xml.startOf("row")) {
                bool ok = false;
                const int number = xml.attribute("r").toInt(&ok);
                row = ok ? number : row + 1;
                column = -1;
            } else if (xml.startOf("c")) {
                const auto [given, givenRow] = cellReference(xml.attribute("r"));
                column = given >= 0 ? given : column + 1;
                if (givenRow > 0 && givenRow != row)
                    refuse(QStringLiteral("%1: a célula %2 está fora da sua linha")
                               .arg(place(name, row, std::max(column, 0)), xml.attribute("r")));
                sheet.put(row, std::min(column, m_limits.columns), cellValue(xml, name, row, column));
            }
        }
        return sheet.take();
    }

    // The value the cell keeps: a formula's last result, never the formula.
    QString cellValue(Xml& xml, const QString& sheet, int row, int column) {
        const QString type = xml.attribute("t");
        QString value;
        while (!xml.atEnd()) {
            xml.next();
            if (xml.endOf("c"))
                break;
            if (xml.startOf("v")) {
                value = xml.reader().readElementText();
            } else if (xml.startOf("is")) {
                value = runText(xml, "is");
            } else if (xml.startOf("f")) {
                xml.reader().skipCurrentElement();
            }
        }
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.toInt(&ok);
            if (!ok || index < 0 || index >= m_strings.size())
                refuse(QStringLiteral("%1: a célula se refere a um texto que o arquivo não tem")
                           .arg(place(sheet, row, column)));
            return m_strings[index];
        }
        return value;
    }

    Archive& m_archive;
    Limits m_limits;
    QString m_sharedStringsMember;
    QStringList m_strings;
};

// ---- .ods ----

// "PT07H30M00S" as "07:30:00".
QString clockOf(const QString& duration) {
    int hours = 0, minutes = 0;
    double seconds = 0;
    QString number;
    for (const QChar c : duration) {
        if (c.isDigit() || c == QLatin1Char('.')) {
            number += c;
            continue;
        }
        if (c == QLatin1Char('H'))
            hours = number.toInt();
        else if (c == QLatin1Char('M'))
            minutes = number.toInt();
        else if (c == QLatin1Char('S'))
            seconds = number.toDouble();
        number.clear();
    }
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(int(seconds + 0.5), 2, 10, QLatin1Char('0'));
}

class OdsReader {
public:
    OdsReader(Archive& archive, const Limits& limits)
        : m_archive(archive)
        , m_limits(limits) {}

    QList<Sheet> run() {
        const auto content = m_archive.member(QStringLiteral("content.xml"));
        if (!content)
            refuse(QStringLiteral("o arquivo .ods não tem content.xml"));
        Xml xml(*content, QStringLiteral("content.xml"));
        QList<Sheet> sheets;
        while (!xml.atEnd()) {
            xml.next();
            if (!xml.startOf("table"))
                continue;
            if (sheets.size() >= m_limits.sheets)
                refuse(QStringLiteral("o arquivo tem mais de %1 planilhas; o arquivo não é lido").arg(m_limits.sheets));
            sheets.append(readTable(xml));
        }
        return sheets;
    }

private:
    Sheet readTable(Xml& xml) {
        const QString name =
            xml.attribute("table:name").isEmpty() ? xml.anyAttribute("name") : xml.attribute("table:name");
        SheetBuilder sheet(name, m_limits);
        int row = 0; // rows before this one
        while (!xml.atEnd()) {
            xml.next();
            if (xml.endOf("table"))
                break;
            if (!xml.startOf("table-row"))
                continue;
            const qint64 repeated = std::max<qint64>(1, xml.anyAttribute("number-rows-repeated").toLongLong());
            const QList<std::pair<int, QString>> cells = readRow(xml, name, row + 1);
            if (cells.isEmpty()) {
                row = int(std::min<qint64>(row + repeated, qint64(m_limits.rows) + 1));
                continue;
            }
            for (qint64 copy = 0; copy < repeated; ++copy) {
                ++row;
                for (const auto& [column, text] : cells)
                    sheet.put(row, column, text);
            }
        }
        return sheet.take();
    }

    // The row's cells that hold something, by column.
    QList<std::pair<int, QString>> readRow(Xml& xml, const QString& sheet, int row) {
        QList<std::pair<int, QString>> cells;
        qint64 column = 0;
        while (!xml.atEnd()) {
            xml.next();
            if (xml.endOf("table-row"))
                break;
            if (!xml.startOf("table-cell") && !xml.startOf("covered-table-cell"))
                continue;
            const qint64 repeated = std::max<qint64>(1, xml.anyAttribute("number-columns-repeated").toLongLong());
            const QString text = cellValue(xml);
            if (!text.isEmpty()) {
                if (column + repeated > m_limits.columns)
                    refuse(QStringLiteral("%1: a planilha passa de %2 colunas; o arquivo não é lido")
                               .arg(place(sheet, row, int(std::min<qint64>(column, m_limits.columns))))
                               .arg(m_limits.columns));
                for (qint64 copy = 0; copy < repeated; ++copy)
                    cells.append({int(column + copy), text});
            }
            column = std::min<qint64>(column + repeated, qint64(m_limits.columns) + 1);
        }
        return cells;
    }

    // The cell's value by its type: the number, time, date or truth value it keeps, else its paragraphs' text.
    // A formula (table:formula) is not evaluated.
    QString cellValue(Xml& xml) {
        const QString type = xml.anyAttribute("value-type");
        QString value;
        if (type == QLatin1String("float") || type == QLatin1String("percentage") || type == QLatin1String("currency"))
            value = xml.anyAttribute("value");
        else if (type == QLatin1String("time"))
            value = clockOf(xml.anyAttribute("time-value"));
        else if (type == QLatin1String("date"))
            value = xml.anyAttribute("date-value");
        else if (type == QLatin1String("boolean"))
            value =
                xml.anyAttribute("boolean-value") == QLatin1String("true") ? QStringLiteral("1") : QStringLiteral("0");
        const bool typed = !value.isEmpty();
        const QString element = xml.reader().name().toString();
        QStringList paragraphs;
        int depthInNote = 0;
        while (!xml.atEnd()) {
            xml.next();
            QXmlStreamReader& r = xml.reader();
            if (r.isEndElement() && r.name() == element)
                break;
            if (xml.startOf("annotation"))
                ++depthInNote;
            else if (xml.endOf("annotation"))
                --depthInNote;
            if (depthInNote > 0 || typed)
                continue;
            if (xml.startOf("p")) {
                paragraphs.append(QString());
            } else if (xml.startOf("s")) {
                const int count = std::clamp(xml.anyAttribute("c").toInt(), 1, 1000);
                if (!paragraphs.isEmpty())
                    paragraphs.last() += QString(count, QLatin1Char(' '));
            } else if (xml.startOf("tab")) {
                if (!paragraphs.isEmpty())
                    paragraphs.last() += QLatin1Char('\t');
            } else if (xml.startOf("line-break")) {
                if (!paragraphs.isEmpty())
                    paragraphs.last() += QLatin1Char('\n');
            } else if (r.isCharacters() && !paragraphs.isEmpty()) {
                paragraphs.last() += r.text();
            }
        }
        return typed ? value : paragraphs.join(QLatin1Char('\n'));
    }

    Archive& m_archive;
    Limits m_limits;
};

} // namespace

bool isZip(const QByteArray& bytes) {
    return bytes.startsWith("PK\x03\x04");
}

std::optional<Kind> kindOf(const QByteArray& bytes) {
    if (!isZip(bytes))
        return std::nullopt;
    Limits limits;
    limits.entryBytes = 1024;
    Archive archive(bytes, limits);
    if (!archive.isOpen() || archive.hasTooManyEntries())
        return archive.has(QStringLiteral("xl/workbook.xml")) ? std::optional(Kind::Xlsx) : std::nullopt;
    try {
        if (const auto mime = archive.member(QStringLiteral("mimetype")); mime && mime->trimmed() == kOdsMimeType)
            return Kind::Ods;
    } catch (const Refusal&) {
    }
    if (archive.has(QStringLiteral("xl/workbook.xml")))
        return Kind::Xlsx;
    return std::nullopt;
}

ReadResult read(const QByteArray& bytes, const Limits& limits) {
    ReadResult result;
    if (bytes.size() > limits.fileBytes) {
        result.problem = QStringLiteral("o arquivo tem %1 MB; uma planilha de escola é lida até %2 MB")
                             .arg(bytes.size() >> 20)
                             .arg(limits.fileBytes >> 20);
        return result;
    }
    Archive archive(bytes, limits);
    if (!archive.isOpen()) {
        result.problem = QStringLiteral("o arquivo não é um arquivo zip legível (.xlsx ou .ods)");
        return result;
    }
    if (archive.hasTooManyEntries()) {
        result.problem =
            QStringLiteral("o arquivo zip tem mais de %1 membros; uma planilha tem poucos; o arquivo não é lido")
                .arg(limits.entries);
        return result;
    }
    try {
        const std::optional<Kind> kind = kindOf(bytes);
        if (kind == Kind::Ods)
            result.sheets = OdsReader(archive, limits).run();
        else if (kind == Kind::Xlsx)
            result.sheets = XlsxReader(archive, limits).run();
        else
            result.problem = QStringLiteral("o arquivo zip não é uma planilha .xlsx nem .ods");
    } catch (const Refusal& refusal) {
        result.problem = refusal.text;
        result.sheets.reset();
    }
    return result;
}

QString columnName(int column) {
    QString name;
    for (int rest = column + 1; rest > 0; rest = (rest - 1) / 26)
        name.prepend(QChar(u'A' + (rest - 1) % 26));
    return name;
}

} // namespace db::sheets
