#pragma once

#include <QString>

#include "db/Database.hpp"
#include "ui/Dialogs.hpp"

namespace app {

// The menu's "Importar escola..." and "Exportar escola...": a school file of any format of db::schoolFormats()
// read into a database without a school, or the database's school written for the period and year on screen.
namespace SchoolTransfer {

// True when a school was stored; every refusal and failure is said, and nothing is written then.
bool importSchool(db::Database& database, registries::Dialogs& dialogs);
void exportSchool(db::Database& database, registries::Dialogs& dialogs, int period, int year);

} // namespace SchoolTransfer
} // namespace app
