#pragma once

#include <array>

#include <QFrame>

#include "reports/ViewBlockBuilder.hpp"

class QLabel;
class QPainter;
class QTableWidget;

namespace reports {

// A block of a timetable view: the title line, the line of day captions and the grid of the slots.
class ViewBlockWidget : public QFrame {
    Q_OBJECT

public:
    static constexpr int lineHeight = 16;
    static constexpr int timeColumnWidth = 35; // the least: wide enough for the block's slot texts on one line
    static constexpr int dayColumnWidth = 130;
    static constexpr int gridLineWidth = 2;
    // Cell data beside the text: a locked lesson gets a pin, the keyboard's cell a frame.
    static constexpr int lockedRole = Qt::UserRole + 1;
    static constexpr int cursorRole = Qt::UserRole + 2;

    explicit ViewBlockWidget(const ViewBlock& block, QWidget* parent = nullptr);

    QString title() const;
    QTableWidget* grid() const { return m_grid; }

    // The pin of a locked lesson, in the bottom right corner of the cell; also drawn by the reports' legend.
    static void drawPin(QPainter* painter, const QRect& cell);

    // Captions of the header line with their left positions (at the columns' narrowest widths).
    static const QList<QPair<QString, int>>& captions();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The day columns share the block's width (never narrower than dayColumnWidth); the captions follow them.
    void layOutColumns();
    // shown: the time column and each day, Sunday first: the block's days when it names them, otherwise a day
    // that is "Não Letivo" in every row of a class is left out, so the block shows the days its class has.
    QWidget* buildHeader(const std::array<bool, 8>& shown);
    QTableWidget* buildGrid(const ViewBlock& block, const std::array<bool, 8>& shown);
    static std::array<bool, 8> shownColumns(const ViewBlock& block);
    // The time column's width in the block's font: its widest slot text ("07:00 - 07:50") on one line.
    int timeWidthFor(const ViewBlock& block) const;

    QLabel* m_title = nullptr;
    QTableWidget* m_grid = nullptr;
    std::array<bool, 8> m_shown{};
    int m_timeWidth = timeColumnWidth;
    std::array<QLabel*, 8> m_captions{};
};

} // namespace reports
