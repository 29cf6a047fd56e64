#include "registries/RecordPage.hpp"

#include <QLabel>

#include "registries/DetailGrid.hpp"
#include "registries/PagedRegistryTab.hpp"
#include "rules/Messages.hpp"

namespace registries {

RecordPage::RecordPage(PagedRegistryTab& tab, std::function<int()> key, std::function<QString()> header,
                       const QString& headerName, QWidget* parent)
    : QWidget(parent)
    , m_tab(tab)
    , m_key(std::move(key))
    , m_header(std::move(header))
    , m_headerLabel(DetailGrid::header(headerName)) {}

bool RecordPage::enter() {
    m_headerLabel->setText(m_header());
    if (!reread())
        return false;
    show(false);
    return true;
}

void RecordPage::show(bool editing) {
    m_editing = editing;
    setFieldsEnabled(editing);
    m_tab.showAlterButtons(editing);
}

void RecordPage::alterar() {
    if (m_editing)
        return;
    m_tab.beginPageEditing();
    show(true);
    focusFields();
}

void RecordPage::gravar() {
    if (!m_editing || !save())
        return;
    m_tab.endPageEditing();
    show(false);
    m_tab.context().dialogs.warning(rules::Messages::saved());
}

void RecordPage::desfazer() {
    if (!m_editing)
        return;
    m_tab.endPageEditing();
    reread();
    show(false);
}

void RecordPage::voltar() {
    desfazer();
}

} // namespace registries
