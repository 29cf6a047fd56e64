#pragma once

#include "registries/RegistrySubPage.hpp"
#include "registries/RegistryTab.hpp"

class QTabWidget;

namespace registries {

// A registry tab whose own rows sit on "Dados" and whose further pages belong to the current row (its weekly
// grid, its subjects, its teachers). Those pages open only for a saved row that is not being edited; while
// one of them is being edited every other page, tab and menu entry is hidden.
class PagedRegistryTab : public RegistryTab {
    Q_OBJECT

public:
    // ownerMissing: the message when a further page is chosen without a row ("Cadastre primeiro ...").
    PagedRegistryTab(AppContext& context, RegistryTabSetup setup, QString ownerMissing, QWidget* parent = nullptr);

    QTabWidget* pages() const { return m_pages; }
    void addSubPage(QWidget* page, RegistrySubPage* handler, const QString& caption);
    void selectDataPage();
    bool onDataPage() const;

    // A sub-page starts and ends an edit of its own rows.
    void beginPageEditing();
    void endPageEditing();
    // Only the current page tab is shown while a page edits (the editing state is kept by the page itself).
    void showOnlyCurrentPage(bool only);
    bool isPageEditing() const { return m_pageEditing; }
    // The buttons of a page that only changes what it shows: Alterar, then Gravar and Desfazer.
    void showAlterButtons(bool editing);
    AppContext& context() { return m_context; }

    void returnToBrowsing() override;

protected:
    void editingChanged(bool editing) override;
    void alterFromGrid() override { dataAlterar(); }
    // "Dados" became the current page again.
    virtual void dataPageEntered() {}
    // The commands on "Dados"; a tab with checks of its own before the pattern's runs them here.
    virtual void dataNovo() { editor().insertNew(); }
    virtual void dataAlterar() { editor().changeCurrent(); }
    virtual void dataGravar() { editor().save(); }
    virtual void dataDesfazer() { editor().undo(); }
    virtual void dataExcluir() { editor().removeCurrent(); }
    // The shifts have time slots; otherwise says so and opens shiftTab ("(3) Turno") when there is one.
    bool shiftTimesExist(QWidget* shiftTab);

private:
    RegistrySubPage* currentSubPage() const;
    void pageChanged(int index);
    void dispatch(void (RegistrySubPage::*command)(), void (PagedRegistryTab::*onData)());

    AppContext& m_context;
    QString m_ownerMissing;
    QTabWidget* m_pages;
    QList<std::pair<QWidget*, RegistrySubPage*>> m_subPages;
    bool m_pageEditing = false;
    bool m_changingPage = false;
};

} // namespace registries
