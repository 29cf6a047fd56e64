#pragma once

#include <functional>

#include "db/Database.hpp"
#include "rules/Outcome.hpp"

namespace rules {

// Runs a command's checks and writes in one transaction: committed when work answers done, rolled back when it
// refuses or throws. A database failure is a refusal with the failed message, or with keyTaken when a unique key
// refused the write and keyTaken is given.
Outcome inOneTransaction(db::Database& database, const std::function<Outcome(db::Transaction&)>& work,
                         const QString& failed, const QString& keyTaken = {});
// The same for writes without checks of their own.
Outcome writeInOneTransaction(db::Database& database, const std::function<void(db::Transaction&)>& write,
                              const QString& failed, const QString& keyTaken = {});

} // namespace rules
