#include <numeric>
#include <zip.h>

#include <QBuffer>
#include <QImage>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "db/TimetableStore.hpp"
#include "reports/ReportExporter.hpp"
#include "reports/ReportRenderer.hpp"
#include "reports/RtfExport.hpp"
#include "views/ReportPreviewDialog.hpp"

#include "TimetableSample.hpp"
#include "support/RecordingDialogs.hpp"
#include "support/TestDatabase.hpp"

using reports::ExportFormat;
using reports::ReportRenderer;
using testsupport::RecordingDialogs;
using testsupport::TestDatabase;
using testsupport::TimetableSample;

namespace {

const QString period = QString::number(TimetableSample::period);
const QString year = QString::number(TimetableSample::year);
const QString lesson = QStringLiteral("MATEMÁTICA - JOÃO SILVA - 1º ANO");
const QString longLesson =
    QStringLiteral("LÍNGUA PORTUGUESA E LITERATURA BRASILEIRA - MARIA - 1º ANO TÉCNICO EM INFORMÁTICA");

reports::Report sampleReport(db::Connection& connection, db::ReportTable table, int timetables = 1) {
    TimetableSample sample(connection);
    const QString name = table == db::ReportTable::Complete ? "CABECALHO_REL" : "CABECALHO_IND_REL";
    for (int i = 0; i < timetables; ++i)
        sample.reportRows(name);
    return {reports::ReportLayout::of(table),
            db::TimetableStore(connection).reportRows(table, period, year),
            QDate(2025, 3, 14),
            {}};
}

QByteArray exported(const reports::Report& report, ExportFormat format) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!reports::ReportExporter::write(report, format, buffer))
        return {};
    return buffer.data();
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// pdftotext joins a line that ends in a hyphen to the next one and drops the hyphen, so lone hyphens are left
// out on both sides of a comparison.
QString simplified(const QString& text) {
    QStringList words = text.simplified().split(u' ', Qt::SkipEmptyParts);
    words.removeAll(QStringLiteral("-"));
    return words.join(u' ');
}

// Text of a rectangle of a PDF page given in report pixels (96 per inch); pdftotext measures at 72.
QString pdfTextIn(const QString& file, int page, const QRectF& box) {
    const auto points = [](qreal pixels) { return QString::number(int(pixels * 0.75)); };
    return simplified(
        run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-x", points(box.x()), "-y",
                          points(box.y()), "-W", points(box.width()), "-H", points(box.height()), file, "-"}));
}

QByteArray zipEntry(const QByteArray& archive, const char* name) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &error);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    QByteArray content;
    if (zip) {
        if (zip_file_t* file = zip_fopen(zip, name, 0)) {
            char chunk[4096];
            zip_int64_t read = 0;
            while ((read = zip_fread(file, chunk, sizeof chunk)) > 0)
                content.append(chunk, qsizetype(read));
            zip_fclose(file);
        }
        zip_close(zip);
    } else if (source) {
        zip_source_free(source);
    }
    zip_error_fini(&error);
    return content;
}

// The cell texts of an .xlsx sheet, row by row, shared strings resolved.
QList<QStringList> xlsxRows(const QByteArray& archive) {
    QStringList shared;
    QXmlStreamReader strings(zipEntry(archive, "xl/sharedStrings.xml"));
    while (!strings.atEnd()) {
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"si")
            shared << strings.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    QList<QStringList> rows;
    QXmlStreamReader sheet(zipEntry(archive, "xl/worksheets/sheet1.xml"));
    QString type;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement())
            continue;
        if (sheet.name() == u"row")
            rows.append(QStringList(8));
        else if (sheet.name() == u"c")
            type = sheet.attributes().value("r").toString() + "|" + sheet.attributes().value("t").toString();
        else if (sheet.name() == u"v" && !rows.isEmpty()) {
            const int column = type.at(0).unicode() - 'A';
            const QString value = sheet.readElementText();
            rows.last()[column] = type.endsWith("|s") ? shared.value(value.toInt()) : value;
        }
    }
    return rows;
}

// A report of timetables made in memory: for each block its heading (empty: a block stored before headings
// existed) and its number of slot rows, every band of the minimum height.
reports::Report blocksReport(const QList<std::pair<QString, int>>& blocks) {
    reports::Report report{reports::ReportLayout::individual(), {}, QDate(2025, 3, 14), QStringLiteral("ESCOLA")};
    for (const auto& [heading, slotCount] : blocks) {
        db::ReportRow title;
        title.horario = QStringLiteral("HORÁRIO");
        for (int day = 0; day < 7; ++day)
            title.days[day] = TimetableSample::dayCaptions()[day];
        title.title = heading;
        report.rows.append(title);
        for (int slot = 0; slot < slotCount; ++slot) {
            db::ReportRow row;
            row.horario = QStringLiteral("%1:00 - %1:50").arg(7 + slot);
            row.days[1] = QStringLiteral("MATEMÁTICA - ANA SOUZA - 1º ANO");
            report.rows.append(row);
        }
    }
    return report;
}

// The page each row is printed on.
QList<int> pageOfRows(const ReportRenderer& renderer) {
    QList<int> pages(renderer.report().rows.size(), -1);
    for (int page = 0; page < renderer.pageCount(); ++page) {
        for (int row : renderer.rowsOnPage(page))
            pages[row] = page;
    }
    return pages;
}

// The height a page's bands take, headings included.
int usedHeight(const ReportRenderer& renderer, int page) {
    int used = int(renderer.headingsOnPage(page).size()) * ReportRenderer::headingHeight;
    for (int row : renderer.rowsOnPage(page))
        used += renderer.bandHeight(row);
    return used;
}

} // namespace

class ReportsTest : public QObject {
    Q_OBJECT

private slots:
    void windows_captionsAndTheNoInformationMessage() {
        TestDatabase fixture;
        auto connection = fixture.connect();
        TimetableSample(*connection).reportRows("CABECALHO_REL");
        RecordingDialogs dialogs;
        const auto completeWindow = reports::ReportPreviewDialog::complete(*connection, dialogs);
        const auto individualWindow = reports::ReportPreviewDialog::individual(*connection, dialogs);
        reports::ReportPreviewDialog& complete = *completeWindow;
        reports::ReportPreviewDialog& individual = *individualWindow;
        QCOMPARE(complete.objectName(), QStringLiteral("FrmRelGradeCompleta"));
        QCOMPARE(individual.objectName(), QStringLiteral("FrmRelGradeIndividual"));
        QCOMPARE(complete.windowTitle(), QStringLiteral("Relatório da Grade Completa das Turmas"));
        QCOMPARE(individual.windowTitle(), QStringLiteral("Relatório da Grade Individual dos Professores"));

        QVERIFY(complete.open(period, year));
        QVERIFY(dialogs.shown().isEmpty());
        QCOMPARE(complete.preview()->pageCount(), 1);
        // The individual table of this period is empty, and so is the complete one of another year.
        QVERIFY(!individual.open(period, year));
        QVERIFY(!complete.open(period, "2031"));
        QCOMPARE(dialogs.texts(),
                 (QStringList{"Não existem informações para a emissão do relatório para o  Período/Semestre 1 e "
                              "Ano 2025.",
                              "Não existem informações para a emissão do relatório para o  Período/Semestre 1 e "
                              "Ano 2031."}));
        QCOMPARE(dialogs.shown().first().caption, QStringLiteral("Atenção!"));
        QCOMPARE(dialogs.shown().first().kind, QStringLiteral("warning"));

        // A table that cannot be read is reported like any other failure, and there is no preview.
        dialogs.clear();
        fixture.connect()->execute(QStringLiteral("DROP TABLE CABECALHO_IND_REL"));
        QVERIFY(!individual.open(period, year));
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().kind, QStringLiteral("warning"));
        QVERIFY(!individual.renderer());
    }

    // A school that teaches Monday to Friday prints no Sunday and no Saturday column: the five days share the
    // band's width, in every format; a day with a lesson in any timetable stays, and on the classes' sheets a day
    // with a free slot too.
    void idleDays_areNotPrinted() {
        reports::Report report = blocksReport({{"1º ANO - TURMA 1º A (MATUTINO)", 3}});
        report.layout = reports::ReportLayout::complete();
        for (db::ReportRow& row : report.rows) {
            if (row.horario == QStringLiteral("HORÁRIO"))
                continue;
            row.days[0] = row.days[6] = QStringLiteral("Não Letivo");
            row.days[5] = QStringLiteral("HISTÓRIA - BETO LIMA - 1º ANO");
        }
        const reports::Report printed = reports::withoutIdleDays(report);
        QCOMPARE(printed.layout.days, (QList<int>{1, 2, 3, 4, 5}));
        const QList<int> widths = printed.layout.columnWidths();
        QCOMPARE(widths.size(), 6);
        QCOMPARE(std::accumulate(widths.begin(), widths.end(), 0), ReportRenderer::bandWidth);
        QVERIFY(widths[1] > report.layout.columnWidths()[1] + 50);
        for (ExportFormat format : {ExportFormat::Html, ExportFormat::Rtf}) {
            const QString text = QString::fromUtf8(exported(printed, format));
            QVERIFY(text.contains(QStringLiteral("SEXTA FEIRA")) || text.contains(QStringLiteral("SEXTA")));
            QVERIFY2(!text.contains(QStringLiteral("DOMINGO")) && !text.contains(QStringLiteral("Não Letivo")) &&
                         !text.contains(QStringLiteral("Nao Letivo")),
                     qPrintable(text.left(400)));
        }
        const QList<QStringList> sheet = xlsxRows(exported(printed, ExportFormat::Xlsx));
        QVERIFY(!sheet.isEmpty());
        for (const QStringList& line : sheet)
            QVERIFY(!line.contains(QStringLiteral("DOMINGO")) && !line.contains(QStringLiteral("Não Letivo")));
        // A lesson on Saturday in one timetable keeps the Saturday column.
        report.rows[1].days[6] = QStringLiteral("ARTES - CAIO REIS - 1º ANO");
        QCOMPARE(reports::withoutIdleDays(report).layout.days, (QList<int>{1, 2, 3, 4, 5, 6}));
        // A teacher's sheet: only days with a lesson.
        report.layout = reports::ReportLayout::individual();
        QCOMPARE(reports::withoutIdleDays(report).layout.days, (QList<int>{1, 5, 6}));
    }

    void layout_bandsGrowWithTheLongestCellAndPagesHoldWholeBands() {
        TestDatabase fixture;
        auto connection = fixture.connect();
        const ReportRenderer renderer(sampleReport(*connection, db::ReportTable::Complete, 12));
        QCOMPARE(renderer.report().rows.size(), 36);
        // The title row is as high as its line of captions, not as a slot row.
        QVERIFY2(renderer.bandHeight(0) < 30, qPrintable(QString::number(renderer.bandHeight(0))));
        QVERIFY(renderer.bandHeight(1) > 56); // five lines of the long lesson
        QCOMPARE(renderer.bandHeight(2), 56);
        QVERIFY(renderer.pageCount() > 1);
        QList<int> printed;
        for (int page = 0; page < renderer.pageCount(); ++page)
            printed += renderer.rowsOnPage(page);
        QCOMPARE(printed.size(), 36);
        for (int page = 0; page + 1 < renderer.pageCount(); ++page) {
            const int last = renderer.rowsOnPage(page).last();
            QVERIFY(renderer.report().rows[last].horario != QStringLiteral("HORÁRIO"));
        }
        for (int row = 0; row < printed.size(); ++row)
            QCOMPARE(printed[row], row);

        const ReportRenderer individual(sampleReport(*connection, db::ReportTable::Individual));
        int least = 1000;
        for (int row = 0; row < individual.report().rows.size(); ++row)
            if (!ReportRenderer::isTitleRow(individual.report().rows[row]))
                least = std::min(least, individual.bandHeight(row));
        QCOMPARE(least, 61);
    }

    void painting_framesBandsAndDrawsSeparators() {
        TestDatabase fixture;
        auto connection = fixture.connect();
        const ReportRenderer renderer(sampleReport(*connection, db::ReportTable::Complete));
        QImage page(ReportRenderer::pageWidth, ReportRenderer::pageHeight, QImage::Format_RGB32);
        renderer.renderPage(page, 0);
        const int bandTop = ReportRenderer::margin + ReportRenderer::headerHeight + ReportRenderer::titleHeight;
        const int middle = bandTop + 30;
        auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 100; };
        for (int x : renderer.report().layout.separators)
            QVERIFY2(dark(ReportRenderer::margin + x + 1, middle), qPrintable(QString::number(x)));
        QVERIFY(dark(ReportRenderer::margin, middle));                                 // left frame
        QVERIFY(dark(ReportRenderer::margin + ReportRenderer::bandWidth - 1, middle)); // right frame
        QVERIFY(dark(ReportRenderer::margin + 600, bandTop));                          // top line
        QVERIFY(!dark(ReportRenderer::margin + 150, middle + 20));                     // inside a cell, below its text
    }

    void pdf_holdsThePagesWithHeaderTitleAndCells() {
        TestDatabase fixture;
        auto connection = fixture.connect();
        const reports::Report report = sampleReport(*connection, db::ReportTable::Complete, 12);
        const ReportRenderer renderer(report);
        QTemporaryDir dir;
        const QString file = dir.filePath("grade.pdf");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(exported(report, ExportFormat::Pdf));
        out.close();

        const QString info = run("pdfinfo", {file});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+" + QString::number(renderer.pageCount()) + "\\b")),
                 qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts")),
                 qPrintable(info));
        const QString all = run("pdftotext", {file, "-"});
        QCOMPARE(all.count("Grade Completa das Turmas"), 1); // the title band prints once
        QCOMPARE(all.count("Pag.:"), renderer.pageCount());
        QVERIFY(all.contains("sexta-feira, 14 de março de 2025"));

        // The first timetable's cells, read from where the layout puts them.
        const int m = ReportRenderer::margin;
        const int first = m + ReportRenderer::headerHeight + ReportRenderer::titleHeight;
        const auto& layout = report.layout;
        auto cell = [&](int band, int field) {
            int top = first;
            for (int row = 0; row < band; ++row)
                top += renderer.bandHeight(row);
            return pdfTextIn(file, 1,
                             QRectF(m + layout.fieldLefts[field], top + 1, layout.fieldWidths[field],
                                    renderer.bandHeight(band) - 2));
        };
        QCOMPARE(cell(0, 0), QStringLiteral("HORÁRIO"));
        QCOMPARE(cell(0, 3), QStringLiteral("TERÇA FEIRA"));
        QCOMPARE(cell(1, 0), simplified("07:00 - 07:50"));
        QCOMPARE(cell(1, 1), QStringLiteral("Não Letivo"));
        QCOMPARE(cell(1, 2), simplified(lesson));
        QCOMPARE(cell(1, 3), simplified(longLesson)); // wrapped over several lines, nothing lost
        QCOMPARE(cell(1, 4), QString());
        QCOMPARE(pdfTextIn(file, 2, QRectF(m + 932, m, 115, ReportRenderer::headerHeight)), QStringLiteral("Pag.: 2"));
    }

    // Blocks that fit on a page are never split, even where the page they follow had room for part of them,
    // and each prints its heading on its own page, above its title row.
    void layout_aBlockThatFitsIsNeverSplit_headingsOnTheirPage() {
        const QList<std::pair<QString, int>> blocks = {{"PROF.: ANA SOUZA - TURNO (MATUTINO)", 5},
                                                       {"PROF.: BETO LIMA - TURNO (MATUTINO)", 3},
                                                       {"PROF.: CAIO REIS - TURNO (VESPERTINO)", 8},
                                                       {"", 2},
                                                       {"6º ANO - TURMA 6º A (MATUTINO)", 5}};
        const ReportRenderer renderer(blocksReport(blocks));
        const QList<int> pages = pageOfRows(renderer);
        QVERIFY(!pages.contains(-1));
        const auto found = renderer.blocks();
        QCOMPARE(found.size(), blocks.size());
        const int bottom = ReportRenderer::pageHeight - ReportRenderer::margin - ReportRenderer::footerHeight;
        bool roomWasLeft = false;
        QStringList headings;
        for (int block = 0; block < found.size(); ++block) {
            const auto [first, last] = found[block];
            QCOMPARE(last - first, blocks[block].second);
            QVERIFY2(pages[first] == pages[last], qPrintable(blocks[block].first));
            if (!blocks[block].first.isEmpty())
                QVERIFY(renderer.headingsOnPage(pages[first]).contains(blocks[block].first));
            // Continued without the rule, the previous page would have taken at least this block's title row.
            if (block > 0 && pages[first] != pages[first - 1]) {
                const int page = pages[first - 1];
                const int top = ReportRenderer::margin + ReportRenderer::headerHeight +
                                (page == 0 ? ReportRenderer::titleHeight : 0);
                roomWasLeft = roomWasLeft || top + usedHeight(renderer, page) + ReportRenderer::headingHeight +
                                                     2 * renderer.bandHeight(first) <=
                                                 bottom;
            }
        }
        QVERIFY(roomWasLeft);
        for (int page = 0; page < renderer.pageCount(); ++page)
            headings += renderer.headingsOnPage(page);
        QCOMPARE(headings, (QStringList{blocks[0].first, blocks[1].first, blocks[2].first, blocks[4].first}));

        // The PDF shows each heading on the page the layout gives it.
        QTemporaryDir dir;
        const QString file = dir.filePath("blocos.pdf");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(exported(renderer.report(), ExportFormat::Pdf));
        out.close();
        for (int page = 0; page < renderer.pageCount(); ++page) {
            const QString text = run(
                "pdftotext", {"-f", QString::number(page + 1), "-l", QString::number(page + 1), "-layout", file, "-"});
            for (const auto& [heading, slotCount] : blocks) {
                if (!heading.isEmpty())
                    QCOMPARE(text.contains(heading), renderer.headingsOnPage(page).contains(heading));
            }
        }
    }

    // A block longer than a page starts where the previous one ended and runs on; its heading stays with its
    // title row and first slot.
    void layout_aBlockLongerThanAPageRunsOn() {
        const ReportRenderer renderer(
            blocksReport({{"PROF.: ANA SOUZA - TURNO (MATUTINO)", 3}, {"PROF.: BETO LIMA - TURNO (NOTURNO)", 14}}));
        const QList<int> pages = pageOfRows(renderer);
        const auto [first, last] = renderer.blocks().at(1);
        QCOMPARE(pages[first], 0);
        QCOMPARE(pages[first + 1], 0);
        QCOMPARE(pages[last], 1);
        QCOMPARE(renderer.headingsOnPage(0),
                 (QStringList{"PROF.: ANA SOUZA - TURNO (MATUTINO)", "PROF.: BETO LIMA - TURNO (NOTURNO)"}));
        QVERIFY(renderer.headingsOnPage(1).isEmpty());
        for (int row = 0; row + 1 < pages.size(); ++row)
            QVERIFY(pages[row] <= pages[row + 1]);
    }

    // The table formats carry the same headings, each once, before its block's title row, and ask to keep a block
    // on one page.
    void tableFormats_headEachBlock_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("html") << int(ExportFormat::Html);
        QTest::newRow("xlsx") << int(ExportFormat::Xlsx);
        QTest::newRow("rtf") << int(ExportFormat::Rtf);
    }
    void tableFormats_headEachBlock() {
        QFETCH(int, format);
        const QStringList headings = {"PROF.: ANA SOUZA - TURNO (MATUTINO)", "6º ANO - TURMA 6º A (MATUTINO)"};
        const reports::Report report = blocksReport({{headings[0], 5}, {"", 1}, {headings[1], 8}});
        const QByteArray bytes = exported(report, ExportFormat(format));
        QVERIFY(!bytes.isEmpty());
        QStringList lines; // the heading or the first cell of each table line, in order
        if (ExportFormat(format) == ExportFormat::Xlsx) {
            for (const QStringList& row : xlsxRows(bytes))
                lines << row.value(0);
            QVERIFY(zipEntry(bytes, "xl/worksheets/sheet1.xml").contains("<rowBreaks"));
        } else if (ExportFormat(format) == ExportFormat::Html) {
            QXmlStreamReader reader(bytes);
            while (!reader.atEnd()) {
                if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"tr") {
                    reader.readNext();
                    lines << reader.readElementText();
                }
            }
            QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
            QCOMPARE(bytes.count("<tbody>"), 3);
            QVERIFY(bytes.contains("page-break-inside: avoid"));
        } else {
            for (const QByteArray& line : bytes.split('\n')) {
                if (line.contains("\\b\\fs24 "))
                    lines << QString::fromUtf8(line.mid(line.indexOf("\\fs24 ") + 6).chopped(7));
                else if (line.startsWith("\\pard\\intbl")) {
                    const qsizetype start = line.indexOf("\\fs20 ") + 6;
                    lines << QString::fromUtf8(line.mid(start, line.indexOf("\\cell") - start));
                }
            }
            QVERIFY(bytes.contains("\\trkeep"));
        }
        auto escapedForRtf = [&](const QString& text) {
            return ExportFormat(format) == ExportFormat::Rtf ? QString::fromLatin1(reports::RtfExport::escaped(text))
                                                             : text;
        };
        QStringList expected;
        for (const auto& [heading, slotCount] : {std::pair{headings[0], 5}, {QString(), 1}, {headings[1], 8}}) {
            if (!heading.isEmpty())
                expected << escapedForRtf(heading);
            expected << escapedForRtf("HORÁRIO");
            for (int slot = 0; slot < slotCount; ++slot)
                expected << QStringLiteral("%1:00 - %1:50").arg(7 + slot);
        }
        QCOMPARE(lines, expected);
    }

    void html_oneTableRowPerReportRow() {
        TestDatabase fixture;
        auto connection = fixture.connect();
        const reports::Report report = sampleReport(*connection, db::ReportTable::Individual);
        const QByteArray html = exported(report, ExportFormat::Html);
        QVERIFY(html.contains("<style type=\"text/css\">"));
        QList<QStringList> rows;
        QString heading;
        QXmlStreamReader reader(html);
        while (!reader.atEnd()) {
            reader.readNext();
            if (!reader.isStartElement())
                continue;
            if (reader.name() == u"h1")
                heading = reader.readElementText();
            else if (reader.name() == u"tr")
                rows.append(QStringList());
            else if (reader.name() == u"td")
                rows.last().append(reader.readElementText());
        }
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        QCOMPARE(heading, QStringLiteral("Grade Individual dos Professores"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], QStringList{"HORÁRIO"} + TimetableSample::dayCaptions());
        QCOMPARE(rows[1], (QStringList{"07:00 - 07:50", "Não Letivo", lesson, longLesson, "", "", "", "Não Letivo"}));
    }

    void xlsx_oneSheetOneRowPerReportRowWrapped() {
        TestDatabase fixture;
        auto connection = fixture.connect();
        const reports::Report report = sampleReport(*connection, db::ReportTable::Complete, 2);
        const QByteArray xlsx = exported(report, ExportFormat::Xlsx);
        QVERIFY(xlsx.startsWith("PK"));
        const QByteArray workbook = zipEntry(xlsx, "xl/workbook.xml");
        QCOMPARE(workbook.count("<sheet "), 1);
        QVERIFY(zipEntry(xlsx, "xl/styles.xml").contains("wrapText=\"1\""));
        const QList<QStringList> rows = xlsxRows(xlsx);
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[0], QStringList{"HORÁRIO"} + TimetableSample::dayCaptions());
        QCOMPARE(rows[4], (QStringList{"07:00 - 07:50", "Não Letivo", lesson, longLesson, "", "", "", "Não Letivo"}));
        QCOMPARE(rows[5][6], QStringLiteral("HISTÓRIA - ANA SOUZA - 1º ANO"));
    }

    void rtf_aTableRowPerReportRow() {
        TestDatabase fixture;
        auto connection = fixture.connect();
        const reports::Report report = sampleReport(*connection, db::ReportTable::Complete, 2);
        const QByteArray rtf = exported(report, ExportFormat::Rtf);
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QCOMPARE(rtf.count('{'), rtf.count('}'));
        QCOMPARE(rtf.count("\\row"), 6);
        QCOMPARE(rtf.count("\\trowd"), 6);
        QCOMPARE(rtf.count("\\cell") - rtf.count("\\cellx"), 6 * 8);
        QVERIFY(rtf.contains("\\landscape"));
        QVERIFY(rtf.contains(reports::RtfExport::escaped(lesson)));
        QCOMPARE(reports::RtfExport::escaped("Não {1}\\"), QByteArray("N\\u227?o \\{1\\}\\\\"));
    }
};

QTEST_MAIN(ReportsTest)
#include "ReportsTest.moc"
