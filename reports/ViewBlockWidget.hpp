#pragma once

#include <QFrame>

#include "reports/ViewBlockBuilder.hpp"

class QLabel;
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

    explicit ViewBlockWidget(const ViewBlock& block, QWidget* parent = nullptr);

    QString title() const;
    QTableWidget* grid() const { return m_grid; }

    // Captions of the header line with their left positions.
    static const QList<QPair<QString, int>>& captions();

private:
    QWidget* buildHeader();
    QTableWidget* buildGrid(const ViewBlock& block);

    QLabel* m_title = nullptr;
    QTableWidget* m_grid = nullptr;
};

} // namespace reports
