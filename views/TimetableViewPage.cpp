#include "views/TimetableViewPage.hpp"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "views/ViewBlockWidget.hpp"

namespace reports {

TimetableViewPage::TimetableViewPage(QWidget* parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea) {
    m_scroll->setWidgetResizable(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll, 1);
}

void TimetableViewPage::setSidePanel(QWidget* panel) {
    if (m_side == panel)
        return;
    delete m_side;
    m_side = panel;
    if (panel)
        layout()->addWidget(panel);
}

void TimetableViewPage::showBlocks(const QList<ViewBlock>& blocks) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const ViewBlock& block : blocks)
        layout->addWidget(new ViewBlockWidget(block));
    layout->addStretch(1);
    delete m_scroll->takeWidget();
    m_scroll->setWidget(content);
}

QList<ViewBlockWidget*> TimetableViewPage::blocks() const {
    if (!m_scroll->widget())
        return {};
    return m_scroll->widget()->findChildren<ViewBlockWidget*>(Qt::FindDirectChildrenOnly);
}

} // namespace reports
