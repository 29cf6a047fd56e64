#pragma once

#include <functional>

#include "db/Database.hpp"
#include "db/Settings.hpp"
#include "ui/Dialogs.hpp"
#include "ui/EditingState.hpp"

namespace registries {

// The current period and year: the texts shown on the tab "(1) Período / Ano grade" at the moment of reading.
class PeriodSelection {
public:
    virtual ~PeriodSelection() = default;
    virtual QString period() const = 0;
    virtual QString year() const = 0;
};

// What every window needs from the main window: the one connection, the message boxes, the editing state,
// the current period and year and the settings. Owned by the main window; passed by reference.
struct AppContext {
    db::Database& database;
    Dialogs& dialogs;
    EditingState& editing;
    const PeriodSelection& periodSelection;
    const db::Settings& settings;
    // Shows or hides the wait window "Aguarde..." around long operations.
    std::function<void(bool)> showWait = [](bool) {};
    // Selects a tab of "Cadastros" (loading it as a change of tab does).
    std::function<void(QWidget*)> selectRegistryPage = [](QWidget*) {};
};

// A tab of "Cadastros". The main window returns every one to browsing, then loads the selected one.
class RegistryPage {
public:
    virtual ~RegistryPage() = default;
    virtual void returnToBrowsing() {}
    virtual void load() {}
};

} // namespace registries
