#pragma once

#include <QPointer>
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
    // A panel beside the blocks (the tools of an editable view); nullptr removes it.
    void setSidePanel(QWidget* panel);
    QWidget* sidePanel() const { return m_side; }

private:
    QScrollArea* m_scroll;
    QPointer<QWidget> m_side;
};

} // namespace reports
