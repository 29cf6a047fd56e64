#include "registries/PagedRegistryTab.hpp"

#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>

#include "rules/Registries.hpp"
#include "ui/Guarded.hpp"
#include "ui/PopupKeys.hpp"

namespace registries {

PagedRegistryTab::PagedRegistryTab(AppContext& context, RegistryTabSetup setup, QString ownerMissing, QWidget* parent)
    : RegistryTab(
          context,
          [&] {
              setup.pageCaption = QStringLiteral("Dados");
              return setup;
          }(),
          parent)
    , m_context(context)
    , m_ownerMissing(std::move(ownerMissing))
    , m_pages(findChild<QTabWidget*>(objectName() + QStringLiteral("Pages"))) {
    // The bar's commands depend on the page shown.
    RegistryButtons& bar = buttons();
    for (QToolButton* button : {bar.novo(), bar.alterar(), bar.gravar(), bar.desfazer(), bar.excluir(), bar.voltar()})
        disconnect(button, &QToolButton::clicked, &editor(), nullptr);
    connect(bar.novo(), &QToolButton::clicked, this,
            [this] { dispatch(&RegistrySubPage::novo, &PagedRegistryTab::dataNovo); });
    connect(bar.alterar(), &QToolButton::clicked, this,
            [this] { dispatch(&RegistrySubPage::alterar, &PagedRegistryTab::dataAlterar); });
    connect(bar.gravar(), &QToolButton::clicked, this,
            [this] { dispatch(&RegistrySubPage::gravar, &PagedRegistryTab::dataGravar); });
    connect(bar.desfazer(), &QToolButton::clicked, this,
            [this] { dispatch(&RegistrySubPage::desfazer, &PagedRegistryTab::dataDesfazer); });
    connect(bar.excluir(), &QToolButton::clicked, this,
            [this] { dispatch(&RegistrySubPage::excluir, &PagedRegistryTab::dataExcluir); });
    connect(bar.voltar(), &QToolButton::clicked, this, guarded(context.dialogs, [this] { returnToBrowsing(); }));
    connect(m_pages, &QTabWidget::currentChanged, this, &PagedRegistryTab::pageChanged);
}

void PagedRegistryTab::addSubPage(QWidget* page, RegistrySubPage* handler, const QString& caption) {
    m_pages->addTab(page, caption);
    m_subPages.append({page, handler});
    // Enter confirms and Esc undoes on every page, as on "Dados".
    ui::keepPopupKeys();
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* confirmOnEnter = new QShortcut(QKeySequence(key), page, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(confirmOnEnter, &QShortcut::activated, this,
                guarded(m_context.dialogs, [handler] { handler->confirm(); }));
    }
    auto* undoOnEscape =
        new QShortcut(QKeySequence(Qt::Key_Escape), page, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(undoOnEscape, &QShortcut::activated, this, guarded(m_context.dialogs, [handler] { handler->desfazer(); }));
}

RegistrySubPage* PagedRegistryTab::currentSubPage() const {
    for (const auto& [page, handler] : m_subPages) {
        if (page == m_pages->currentWidget())
            return handler;
    }
    return nullptr;
}

bool PagedRegistryTab::onDataPage() const {
    return m_pages->currentIndex() == 0;
}

void PagedRegistryTab::selectDataPage() {
    m_pages->setCurrentIndex(0);
}

void PagedRegistryTab::dispatch(void (RegistrySubPage::*command)(), void (PagedRegistryTab::*onData)()) {
    runGuarded(m_context.dialogs, [&] {
        if (RegistrySubPage* page = currentSubPage())
            (page->*command)();
        else
            (this->*onData)();
    });
}

void PagedRegistryTab::pageChanged(int index) {
    if (m_changingPage)
        return;
    if (index == 0) {
        buttons().showBrowsing();
        runGuarded(m_context.dialogs, [this] { dataPageEntered(); });
        return;
    }
    RegistrySubPage* page = currentSubPage();
    bool entered = false;
    if (editor().currentName().isEmpty() || editor().isEditing())
        m_context.dialogs.warning(m_ownerMissing);
    else
        runGuarded(m_context.dialogs, [&] { entered = page && page->enter(); });
    if (!entered) {
        m_changingPage = true;
        selectDataPage();
        m_changingPage = false;
        buttons().showBrowsing();
        runGuarded(m_context.dialogs, [this] { dataPageEntered(); });
    }
}

void PagedRegistryTab::showOnlyCurrentPage(bool only) {
    for (int i = 0; i < m_pages->count(); ++i) {
        if (m_pages->widget(i)->property("neverShown").toBool())
            continue;
        m_pages->setTabVisible(i, !only || i == m_pages->currentIndex());
    }
}

void PagedRegistryTab::showAlterButtons(bool editing) {
    RegistryButtons& bar = buttons();
    bar.novo()->setVisible(false);
    bar.excluir()->setVisible(false);
    bar.voltar()->setVisible(false);
    bar.alterar()->setVisible(!editing);
    bar.gravar()->setVisible(editing);
    bar.desfazer()->setVisible(editing);
}

void PagedRegistryTab::editingChanged(bool editing) {
    showOnlyCurrentPage(editing);
}

void PagedRegistryTab::beginPageEditing() {
    m_pageEditing = true;
    m_context.editing.enter(this);
    showOnlyCurrentPage(true);
}

void PagedRegistryTab::endPageEditing() {
    if (!m_pageEditing)
        return;
    m_pageEditing = false;
    m_context.editing.leave();
    showOnlyCurrentPage(false);
}

bool PagedRegistryTab::shiftTimesExist(QWidget* shiftTab) {
    const rules::Outcome given = rules::shiftTimesGiven(m_context.database);
    if (given)
        return true;
    m_context.dialogs.warning(given.message);
    if (shiftTab && !given.failed)
        m_context.selectRegistryPage(shiftTab);
    return false;
}

void PagedRegistryTab::returnToBrowsing() {
    if (RegistrySubPage* page = currentSubPage())
        page->voltar();
    endPageEditing();
    RegistryTab::returnToBrowsing();
    selectDataPage();
}

} // namespace registries
