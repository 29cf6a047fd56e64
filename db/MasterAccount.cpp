#include "db/MasterAccount.hpp"

#include "db/PasswordHash.hpp"
#include "db/PasswordRule.hpp"
#include "db/UserStore.hpp"

namespace db {

MasterAccount::Outcome MasterAccount::check(Database& database, const Settings& settings, const QString& name,
                                            const QString& password) {
    if (!settings.isEmbedded() || name != user() || password != settings.masterPassword())
        return Outcome::Refused;
    if (settings.hasOwnMasterPassword())
        return Outcome::Accepted;
    // The default password is printed in the README: it opens only a database that never had a user, not one
    // whose users were all deactivated or removed.
    return UserStore(database).hasHadUsers() ? Outcome::Refused : Outcome::MustSetPassword;
}

void MasterAccount::setAdministratorPassword(Database& database, const QString& password) {
    UserRecord administrator;
    administrator.code = 0;
    administrator.user = user();
    administrator.password = PasswordHash::make(PasswordRule::normalized(password));
    administrator.fullName = QStringLiteral("ADMINISTRADOR");
    administrator.active = UserStore::activeYes();
    administrator.role = QStringLiteral("ADMINISTRADOR");
    UserStore(database).insert(administrator);
}

} // namespace db
