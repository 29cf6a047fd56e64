#include "ui/EditingState.hpp"

namespace registries {

void EditingState::enter(QWidget* editingTab) {
    m_tab = editingTab;
    emit changed(true, m_tab);
}

void EditingState::leave() {
    if (!m_tab)
        return;
    m_tab = nullptr;
    emit changed(false, nullptr);
}

} // namespace registries
