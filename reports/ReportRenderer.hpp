#pragma once

#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QStringList>

#include "reports/ReportLayout.hpp"

class QPainter;
class QPaintDevice;
class QPagedPaintDevice;

namespace reports {

// Lays a report out on A4 landscape pages and paints them: a page header on every page, the title band once,
// one framed detail band per row growing with its longest wrapped cell, and a page footer. The rows form blocks,
// one timetable each, from a title row ("HORÁRIO") to the next: a block whose title row names it starts with a
// heading band, and a block that fits on a page is never split (it starts a new page instead); only a block
// longer than a page runs on, never leaving its title row alone at the foot.
class ReportRenderer {
public:
    // Pixels at 96 per inch.
    static constexpr int pageWidth = 1123;
    static constexpr int pageHeight = 794;
    static constexpr int margin = 38;
    static constexpr int bandWidth = 1047;
    static constexpr int headerHeight = 39;
    static constexpr int titleHeight = 45;
    static constexpr int footerHeight = 20;
    static constexpr int fieldTop = 2;
    static constexpr int fieldHeight = 16;
    static constexpr int headingHeight = 28;

    explicit ReportRenderer(Report report);

    const Report& report() const { return m_report; }
    int pageCount() const { return int(m_pages.size()); }
    int bandHeight(int row) const { return m_heights.at(row); }
    // Rows printed on a page, in order.
    QList<int> rowsOnPage(int page) const;
    // The block headings printed on a page, in order.
    QStringList headingsOnPage(int page) const;
    // The rows of each block, first and last (inclusive), in order.
    QList<std::pair<int, int>> blocks() const;
    // Whether a report row starts a timetable, and the heading printed above it (empty: none).
    static bool isTitleRow(const db::ReportRow& row);
    static QString headingOf(const db::ReportRow& row);

    // A4 landscape without margins: the report draws its own.
    static QPageLayout pageLayout();
    static QFont reportFont();
    static QString longDate(const QDate& date);

    // Paints one page in page pixels at 96 per inch.
    void paintPage(QPainter& painter, int page) const;
    // Pages first to last (every page by default; counted from 0) onto a printer or a PDF writer, scaled to its
    // resolution.
    void render(QPagedPaintDevice& device, int first = 0, int last = -1) const;
    // One page onto any paint device (an image in tests), filling its width.
    void renderPage(QPaintDevice& device, int page) const;

private:
    struct Band {
        int row;
        int top;
        bool heading = false; // the heading band above the row, not the row itself
    };
    void layOut();
    void paintHeader(QPainter& painter, int page) const;
    void paintTitle(QPainter& painter) const;
    void paintBand(QPainter& painter, const Band& band) const;
    void paintHeading(QPainter& painter, const Band& band) const;
    void paintFooter(QPainter& painter) const;

    Report m_report;
    QList<int> m_heights;
    QList<QList<Band>> m_pages;
};

} // namespace reports
