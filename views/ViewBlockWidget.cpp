#include "views/ViewBlockWidget.hpp"

#include <algorithm>

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace reports {

namespace {

// Clears the cell and writes its text from the top left, wrapped; the right and bottom strips of each cell are
// the grid lines, so that they can be wider than the one pixel of QTableView's own grid.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int line = ViewBlockWidget::gridLineWidth;
        const QRect cell = option.rect.adjusted(0, 0, -line, -line);
        painter->save();
        painter->fillRect(option.rect, option.palette.color(QPalette::Mid));
        const QVariant background = index.data(Qt::BackgroundRole);
        painter->fillRect(cell, background.isValid() ? background.value<QBrush>() : QBrush(Qt::white));
        painter->setPen(Qt::black);
        painter->setFont(option.font);
        painter->drawText(cell.adjusted(1, 1, -1, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                          index.data().toString());
        if (index.data(ViewBlockWidget::lockedRole).toBool())
            ViewBlockWidget::drawPin(painter, cell);
        if (index.data(ViewBlockWidget::cursorRole).toBool()) {
            painter->setPen(QPen(QColor(20, 60, 200), 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(cell.adjusted(1, 1, -1, -1));
        }
        painter->restore();
    }
};

} // namespace

void ViewBlockWidget::drawPin(QPainter* painter, const QRect& cell) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPointF head(cell.right() - 8, cell.bottom() - 12);
    painter->setPen(QPen(QColor(90, 90, 90), 1.5));
    painter->drawLine(head, head + QPointF(-5, 8));
    painter->setPen(QPen(QColor(120, 0, 0), 1));
    painter->setBrush(QColor(200, 20, 20));
    painter->drawEllipse(head, 4, 4);
    painter->restore();
}

const QList<QPair<QString, int>>& ViewBlockWidget::captions() {
    static const QList<QPair<QString, int>> all = {{QStringLiteral("Horário"), 0},   {QStringLiteral("Domingo"), 80},
                                                   {QStringLiteral("Segunda"), 210}, {QStringLiteral("Terça"), 350},
                                                   {QStringLiteral("Quarta"), 480},  {QStringLiteral("Quinta"), 610},
                                                   {QStringLiteral("Sexta"), 745},   {QStringLiteral("Sábado"), 870}};
    return all;
}

ViewBlockWidget::ViewBlockWidget(const ViewBlock& block, QWidget* parent)
    : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Every slot row is shown: the block grows past its height when the class has more rows than it holds, and the
    // page's scroll area is the only one.
    setFixedHeight(std::max(block.height,
                            2 * lineHeight + int(block.rows.size()) * (ViewBlockBuilder::rowHeight + gridLineWidth)));
    QFont small(QStringLiteral("Arial"));
    small.setStyleHint(QFont::SansSerif);
    small.setPixelSize(11);
    setFont(small);
    m_timeWidth = timeWidthFor(block);

    m_title = new QLabel(block.title);
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_title->setFixedHeight(lineHeight);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    QPalette red = m_title->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_title->setPalette(red);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    m_shown = shownColumns(block);
    layout->addWidget(buildHeader(m_shown));
    m_grid = buildGrid(block, m_shown);
    layout->addWidget(m_grid, 1);
    // Narrower than its narrowest columns, the page scrolls sideways (the grid itself never scrolls).
    setMinimumWidth(m_timeWidth + gridLineWidth +
                    int(std::count(m_shown.begin() + 1, m_shown.end(), true)) * (dayColumnWidth + gridLineWidth));
    layOutColumns();
}

void ViewBlockWidget::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    layOutColumns();
}

void ViewBlockWidget::layOutColumns() {
    const int timeWidth = m_timeWidth + gridLineWidth;
    const int narrowest = dayColumnWidth + gridLineWidth;
    const int days = int(std::count(m_shown.begin() + 1, m_shown.end(), true));
    const int dayWidth = days == 0 ? narrowest : std::max(narrowest, (width() - timeWidth) / days);
    int left = 0;
    for (int column = 0; column < 8; ++column) {
        if (!m_shown[column])
            continue;
        const int width = column == 0 ? timeWidth : dayWidth;
        m_grid->setColumnWidth(column, width);
        if (QLabel* caption = m_captions[size_t(column)]) {
            // Where the caption sits in its column at the narrowest widths.
            const int narrowStart = column == 0 ? 0 : timeWidth + (column - 1) * narrowest;
            caption->move(left + captions()[column].second - narrowStart, 0);
        }
        left += width;
    }
}

int ViewBlockWidget::timeWidthFor(const ViewBlock& block) const {
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const ViewBlock::GridRow& row : block.rows)
        widest = std::max(widest, metrics.horizontalAdvance(row[0]));
    // The cell's text keeps a pixel from either side (CellDelegate), and one more against rounding.
    return std::max(int(timeColumnWidth), widest + 3);
}

QString ViewBlockWidget::title() const {
    return m_title->text();
}

std::array<bool, 8> ViewBlockWidget::shownColumns(const ViewBlock& block) {
    std::array<bool, 8> shown;
    shown.fill(true);
    if (!block.days.isEmpty()) {
        for (int day = 1; day < 8; ++day)
            shown[size_t(day)] = block.days.contains(day);
        return shown;
    }
    for (int day = 1; day < 8; ++day) {
        bool noSchool = !block.rows.isEmpty();
        for (const ViewBlock::GridRow& row : block.rows)
            noSchool = noSchool && row[day] == QStringLiteral("Não Letivo");
        shown[day] = !noSchool;
    }
    return shown;
}

QWidget* ViewBlockWidget::buildHeader(const std::array<bool, 8>& shown) {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("headerLine"));
    header->setFixedHeight(lineHeight);
    header->setAutoFillBackground(true);
    QPalette colours = header->palette();
    colours.setColor(QPalette::Window, QColor(215, 235, 236)); // 15527127 as the original BGR value
    header->setPalette(colours);
    for (int column = 0; column < captions().size(); ++column) {
        if (!shown[column])
            continue;
        auto* caption = new QLabel(captions()[column].first, header);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        caption->adjustSize();
        m_captions[size_t(column)] = caption;
    }
    return header;
}

QTableWidget* ViewBlockWidget::buildGrid(const ViewBlock& block, const std::array<bool, 8>& shown) {
    auto* grid = new QTableWidget(int(block.rows.size()), 8);
    grid->setObjectName(QStringLiteral("timetableGrid"));
    grid->setFrameShape(QFrame::NoFrame);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setShowGrid(false);
    grid->setWordWrap(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setItemDelegate(new CellDelegate(grid));
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->horizontalHeader()->setDefaultSectionSize(dayColumnWidth + gridLineWidth);
    grid->setColumnWidth(0, m_timeWidth + gridLineWidth);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(ViewBlockBuilder::rowHeight + gridLineWidth);
    for (int column = 0; column < 8; ++column)
        grid->setColumnHidden(column, !shown[column]);
    for (int row = 0; row < block.rows.size(); ++row) {
        for (int column = 0; column < 8; ++column) {
            auto* item = new QTableWidgetItem(block.rows[row][column]);
            item->setFlags(Qt::ItemIsEnabled);
            grid->setItem(row, column, item);
        }
    }
    return grid;
}

} // namespace reports
