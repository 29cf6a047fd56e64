#include "reports/ReportRenderer.hpp"

#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

namespace reports {

namespace {

constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
// Text is measured a little narrower than its field and drawn in the full field, so that a paint device whose
// font metrics differ by a fraction of a pixel never needs a line more than the band was given, and no line
// runs into the separator beside the field.
constexpr int measuringSlack = 3;

QFont sized(int pixels, bool bold = false) {
    QFont font = ReportRenderer::reportFont();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QString fieldText(const ReportLayout& layout, const db::ReportRow& row, int field) {
    return field == 0 ? row.horario : row.days[size_t(layout.days[field - 1])];
}

} // namespace

ReportRenderer::ReportRenderer(Report report)
    : m_report(std::move(report)) {
    layOut();
}

QFont ReportRenderer::reportFont() {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString ReportRenderer::longDate(const QDate& date) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(date, QLocale::LongFormat);
}

QPageLayout ReportRenderer::pageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0));
}

void ReportRenderer::layOut() {
    const QFontMetricsF metrics(reportFont());
    const ReportLayout& layout = m_report.layout;
    for (const db::ReportRow& row : m_report.rows) {
        qreal tallest = fieldHeight;
        for (int field = 0; field < layout.fieldLefts.size(); ++field) {
            const QRectF box(0, 0, layout.fieldWidths[field] - measuringSlack, 100000);
            tallest = std::max(tallest, metrics.boundingRect(box, textFlags, fieldText(layout, row, field)).height());
        }
        // The band keeps its height until a field outgrows it, then grows with the field and a small gap. A title
        // row holds one line of captions and is only as high as they are.
        const int needed = fieldTop + int(std::ceil(tallest)) + 4;
        m_heights.append(isTitleRow(row) ? needed : std::max(layout.minimumBandHeight, needed));
    }

    const int bottom = pageHeight - margin - footerHeight;
    const int pageTop = margin + headerHeight;
    int top = pageTop + titleHeight;
    m_pages.append(QList<Band>());
    auto newPage = [&] {
        m_pages.append(QList<Band>());
        top = pageTop;
    };
    for (const auto& [first, last] : blocks()) {
        const bool heading = !headingOf(m_report.rows[first]).isEmpty();
        int height = heading ? headingHeight : 0;
        for (int row = first; row <= last; ++row)
            height += m_heights[row];
        // A block that would be split starts a new page, unless it is longer than a page anyway.
        if (top + height > bottom && !m_pages.last().isEmpty() && height <= bottom - pageTop)
            newPage();
        if (heading) {
            // The heading goes with the title row and the first slot row.
            int keep = headingHeight;
            for (int row = first; row <= std::min(first + 1, last); ++row)
                keep += m_heights[row];
            if (top + keep > bottom && !m_pages.last().isEmpty())
                newPage();
            m_pages.last().append(Band{first, top, true});
            top += headingHeight;
        }
        for (int row = first; row <= last; ++row) {
            // A timetable's title row is not left alone at the foot of a page.
            const bool title = row == first && isTitleRow(m_report.rows[row]) && row < last;
            const int keep = m_heights[row] + (title ? m_heights[row + 1] : 0);
            const bool onlyItsHeading =
                !m_pages.last().isEmpty() && m_pages.last().last().heading && m_pages.last().last().row == row;
            if (top + keep > bottom && !m_pages.last().isEmpty() && !onlyItsHeading)
                newPage();
            m_pages.last().append(Band{row, top});
            top += m_heights[row];
        }
    }
}

bool ReportRenderer::isTitleRow(const db::ReportRow& row) {
    return row.horario == QStringLiteral("HORÁRIO");
}

QString ReportRenderer::headingOf(const db::ReportRow& row) {
    return isTitleRow(row) ? row.title.trimmed() : QString();
}

QList<std::pair<int, int>> ReportRenderer::blocks() const {
    QList<std::pair<int, int>> found;
    for (int row = 0; row < m_report.rows.size(); ++row) {
        if (found.isEmpty() || isTitleRow(m_report.rows[row]))
            found.append({row, row});
        else
            found.last().second = row;
    }
    return found;
}

QStringList ReportRenderer::headingsOnPage(int page) const {
    QStringList headings;
    for (const Band& band : m_pages.at(page)) {
        if (band.heading)
            headings.append(headingOf(m_report.rows[band.row]));
    }
    return headings;
}

QList<int> ReportRenderer::rowsOnPage(int page) const {
    QList<int> rows;
    for (const Band& band : m_pages.at(page)) {
        if (!band.heading)
            rows.append(band.row);
    }
    return rows;
}

void ReportRenderer::paintPage(QPainter& painter, int page) const {
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    paintHeader(painter, page);
    if (page == 0)
        paintTitle(painter);
    for (const Band& band : m_pages.at(page)) {
        if (band.heading)
            paintHeading(painter, band);
        else
            paintBand(painter, band);
    }
    paintFooter(painter);
    painter.restore();
}

void ReportRenderer::paintHeader(QPainter& painter, int page) const {
    const int top = margin;
    painter.setFont(sized(11, true));
    painter.drawText(QRectF(margin, top, 456, headerHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(m_report.school, Qt::ElideRight, 456));
    painter.setFont(reportFont());
    painter.drawText(QRectF(margin + 464, top, 420, headerHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     longDate(m_report.printedOn));
    painter.setFont(sized(11));
    painter.drawText(QRectF(margin + 932, top, 30, headerHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Pag.:"));
    painter.setFont(sized(12, true));
    painter.drawText(QRectF(margin + 962, top, bandWidth - 962, headerHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::number(page + 1));
}

void ReportRenderer::paintTitle(QPainter& painter) const {
    painter.setFont(sized(27, true));
    painter.drawText(QRectF(margin, margin + headerHeight, bandWidth, titleHeight), Qt::AlignCenter,
                     m_report.layout.title);
}

void ReportRenderer::paintBand(QPainter& painter, const Band& band) const {
    const ReportLayout& layout = m_report.layout;
    const int height = m_heights[band.row];
    const QRectF frame(margin + 0.5, band.top + 0.5, bandWidth - 1, height - 1);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    if (layout.fullHeightFrame)
        painter.drawRect(frame);
    else
        painter.drawLine(frame.topLeft(), frame.topRight());
    for (int x : layout.separators)
        painter.fillRect(QRectF(margin + x, band.top, 2, height), Qt::black);

    painter.setFont(reportFont());
    const db::ReportRow& row = m_report.rows[band.row];
    for (int field = 0; field < layout.fieldLefts.size(); ++field) {
        const QRectF box(margin + layout.fieldLefts[field], band.top + fieldTop, layout.fieldWidths[field],
                         height - fieldTop);
        painter.drawText(box, textFlags, fieldText(layout, row, field));
    }
}

void ReportRenderer::paintHeading(QPainter& painter, const Band& band) const {
    painter.setFont(sized(15, true));
    const QRectF box(margin + 5, band.top, bandWidth - 10, headingHeight);
    painter.drawText(
        box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(headingOf(m_report.rows[band.row]), Qt::ElideRight, int(box.width())));
}

void ReportRenderer::paintFooter(QPainter& painter) const {
    const qreal y = pageHeight - margin - footerHeight / 2.0;
    const qreal left = margin + (bandWidth - 800) / 2.0;
    painter.drawLine(QPointF(left, y), QPointF(left + 800, y));
}

void ReportRenderer::render(QPagedPaintDevice& device, int first, int last) const {
    if (last < 0 || last >= pageCount())
        last = pageCount() - 1;
    device.setPageLayout(pageLayout());
    QPainter painter(&device);
    const qreal scale = device.logicalDpiX() / 96.0;
    for (int page = first; page <= last; ++page) {
        if (page > first)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, page);
        painter.restore();
    }
}

void ReportRenderer::renderPage(QPaintDevice& device, int page) const {
    QPainter painter(&device);
    // Images carry no useful resolution: the page fills the device's width.
    const qreal scale = qreal(device.width()) / pageWidth;
    painter.scale(scale, scale);
    painter.fillRect(QRectF(0, 0, pageWidth, pageHeight), Qt::white);
    paintPage(painter, page);
}

} // namespace reports
