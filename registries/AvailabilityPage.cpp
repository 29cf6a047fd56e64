#include "registries/AvailabilityPage.hpp"

#include <QToolButton>
#include <QVBoxLayout>

#include "registries/PagedRegistryTab.hpp"

namespace registries {

AvailabilityPage::AvailabilityPage(PagedRegistryTab& tab, AvailabilitySetup setup, std::function<int()> owner,
                                   std::function<QString()> header, QWidget* parent)
    : QWidget(parent)
    , m_tab(tab)
    , m_grid(new AvailabilityGrid(tab.context(), setup, &tab))
    , m_owner(std::move(owner))
    , m_header(std::move(header))
    , m_followsMarks(setup.followsMarks) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_grid);
    connect(m_grid, &AvailabilityGrid::editingChanged, this, [this](bool editing) {
        m_tab.showOnlyCurrentPage(editing);
        showButtons(editing);
    });
}

void AvailabilityPage::rowsCreated(int owner) {
    if (m_followsMarks)
        m_grid->loadAvailabilityGrids(owner);
}

bool AvailabilityPage::enter() {
    m_grid->setOwner(m_owner());
    m_grid->setHeader(m_header());
    // Series and subjects open on their marked shift; a teacher's grid keeps the sub-tab last chosen.
    if (m_followsMarks)
        m_grid->enter();
    else
        m_grid->showAvailabilityGrid();
    showButtons(false);
    return true;
}

void AvailabilityPage::showButtons(bool editing) {
    m_tab.showAlterButtons(editing);
}

} // namespace registries
