#pragma once

namespace registries {

// A page of a registry tab beside "Dados" ("Horários", "Disciplinas", "Professor"). While its page is shown
// the button bar's commands come here instead of to the tab's own rows.
class RegistrySubPage {
public:
    virtual ~RegistrySubPage() = default;

    // The page was selected (the tab's row exists and is not being edited). False sends the tab back to
    // "Dados"; the page has shown its message.
    virtual bool enter() { return true; }
    virtual void novo() {}
    virtual void alterar() {}
    virtual void gravar() {}
    virtual void desfazer() {}
    virtual void excluir() {}
    // Enter on the page: saves by default; a page that confirms an entry first ("Alocar") says so here.
    virtual void confirm() { gravar(); }
    // Back to browsing: any edit in progress is cancelled.
    virtual void voltar() {}
};

} // namespace registries
