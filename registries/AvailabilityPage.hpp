#pragma once

#include <functional>

#include "registries/AvailabilityGrid.hpp"
#include "registries/RegistrySubPage.hpp"

namespace registries {

class PagedRegistryTab;

// The weekly grid of the tab's current row on a page of its own ("Horários", "Horários Inviáveis"). Alterar,
// Gravar and Desfazer act on the grid; Novo, Excluir and Voltar are not offered.
class AvailabilityPage : public QWidget, public RegistrySubPage {
    Q_OBJECT

public:
    // owner: the key of the tab's current row; header: the text above the grid.
    AvailabilityPage(PagedRegistryTab& tab, AvailabilitySetup setup, std::function<int()> owner,
                     std::function<QString()> header, QWidget* parent = nullptr);

    AvailabilityGrid& grid() { return *m_grid; }
    // The save of a new owner made its grid rows (in the save's transaction): show them where the grid follows
    // the marks.
    void rowsCreated(int owner);

    bool enter() override;
    void alterar() override { m_grid->alter(); }
    void gravar() override { m_grid->save(); }
    void desfazer() override { m_grid->undo(); }
    void voltar() override { m_grid->undo(); }

private:
    void showButtons(bool editing);

    PagedRegistryTab& m_tab;
    AvailabilityGrid* m_grid;
    std::function<int()> m_owner;
    std::function<QString()> m_header;
    bool m_followsMarks;
};

} // namespace registries
