#pragma once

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
    static constexpr int timeColumnWidth = 35;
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

    // Captions of the header line with their left positions.
    static const QList<QPair<QString, int>>& captions();

private:
    QWidget* buildHeader();
    QTableWidget* buildGrid(const ViewBlock& block);

    QLabel* m_title = nullptr;
    QTableWidget* m_grid = nullptr;
};

} // namespace reports
