#pragma once

#include <QString>

namespace db {

// Whether the file starts like a Firebird database (its header page), whatever its name: files written for the
// user never replace one.
bool isFirebirdDatabaseFile(const QString& path);

} // namespace db
