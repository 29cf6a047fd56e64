#pragma once

#include <functional>

#include "db/DbError.hpp"
#include "rules/Messages.hpp"
#include "ui/Dialogs.hpp"

namespace registries {

// The one path by which a database error reaches the user from a slot: said in a message box ("Não foi possível
// ler o banco de dados: ..."), the window left as it stood. Reads below a guarded slot do not catch: a read that
// fails keeps what the window showed, and nothing is decided on what could not be read.
//
//   connect(button, &QToolButton::clicked, this, guarded(context.dialogs, [this] { load(); }));
inline void runGuarded(Dialogs& dialogs, const std::function<void()>& work) {
    try {
        work();
    } catch (const db::DbError& error) {
        dialogs.warning(rules::Messages::readFailed(error.message()));
    }
}

template <typename Work> auto guarded(Dialogs& dialogs, Work work) {
    return [&dialogs, work = std::move(work)] { runGuarded(dialogs, work); };
}

} // namespace registries
