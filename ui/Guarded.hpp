#pragma once

#include <functional>

#include <QString>

#include "db/DbError.hpp"
#include "rules/Messages.hpp"
#include "ui/Dialogs.hpp"

namespace registries {

// The one path by which a database error reaches the user from a slot: said in a message box ("Não foi possível
// ler o banco de dados: ..."), the window left as it stood. Reads below a guarded slot do not catch: a read that
// fails keeps what the window showed, and nothing is decided on what could not be read. True when the work ran
// to its end.
//
//   connect(button, &QToolButton::clicked, this, guarded(context.dialogs, [this] { load(); }));
//
// A step whose failure has words of its own ("Não foi possível efetuar a gravação do registro!", the login's
// refusal) passes `say`, which makes the message from the error:
//
//   if (!runGuarded(dialogs, [&] { code = store.insert(user); }, [](const db::DbError& e) { return ...; }))
//       return;
inline bool runGuarded(Dialogs& dialogs, const std::function<void()>& work,
                       const std::function<QString(const db::DbError&)>& say = {}) {
    try {
        work();
        return true;
    } catch (const db::DbError& error) {
        dialogs.warning(say ? say(error) : rules::Messages::readFailed(error.message()));
        return false;
    }
}

// For the few reads whose failure is not the user's concern at that moment: a search re-run at each key typed
// (the grid keeps its rows), a check whose window reports the failure itself as it opens. Nothing is said and
// nothing is decided on what could not be read. True when the work ran to its end.
inline bool runQuietly(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

template <typename Work> auto guarded(Dialogs& dialogs, Work work) {
    return [&dialogs, work = std::move(work)] { runGuarded(dialogs, work); };
}

} // namespace registries
