#pragma once

#include <QString>

#include "db/Database.hpp"
#include "db/Settings.hpp"

namespace db {

// The built-in account ADMINISTRADOR of an embedded database: the way into a new database. It opens the program
// only while the database has never had a user, unless Configuracao.ini sets the administrator's own
// master_password. A database on a server has none: its accounts are the server's.
class MasterAccount {
public:
    static QString user() { return QStringLiteral("ADMINISTRADOR"); }

    enum class Outcome {
        Refused,         // not the master account, or no longer usable
        Accepted,        // opens the program
        MustSetPassword, // the default password on a database without users: a new one is set first
    };
    // The login window's name and password, as typed.
    static Outcome check(Database& database, const Settings& settings, const QString& name, const QString& password);
    // Stores the administrator's new password (hashed) as the active user ADMINISTRADOR; from then on the default
    // master password no longer opens this database. Throws DbError.
    static void setAdministratorPassword(Database& database, const QString& password);
};

} // namespace db
