#pragma once

#include <QWidget>

#include "reports/ViewBlockBuilder.hpp"

class QScrollArea;

namespace reports {

class ViewBlockWidget;

// The page on which a timetable view is shown: the blocks stacked from the top of a scroll area.
class TimetableViewPage : public QWidget {
    Q_OBJECT

public:
    explicit TimetableViewPage(QWidget* parent = nullptr);

    // Replaces the content of the previous view.
    void showBlocks(const QList<ViewBlock>& blocks);
    QList<ViewBlockWidget*> blocks() const;
    QScrollArea* scrollArea() const { return m_scroll; }

private:
    QScrollArea* m_scroll;
};

} // namespace reports
