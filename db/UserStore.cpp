#include "db/UserStore.hpp"

#include "db/ServerAccess.hpp"
#include "schoolfile/Names.hpp"

namespace db {

const QStringList& UserStore::searchableColumns() {
    static const QStringList columns = {QStringLiteral("CODIGO_USUARIO"), QStringLiteral("USUARIO"),
                                        QStringLiteral("NOME_COMPLETO")};
    return columns;
}

ResultSet UserStore::initial() {
    return byActive(activeYes());
}

ResultSet UserStore::byActive(const QString& active) {
    return m_database.connection().query(
        QStringLiteral("SELECT * FROM USUARIO WHERE ATIVO = ? ORDER BY USUARIO ASC, CODIGO_USUARIO ASC"), {active});
}

ResultSet UserStore::search(const QString& column, const QString& filter, const QString& active) {
    const qsizetype known = searchableColumns().indexOf(column);
    if (known < 0)
        throw DbError(QStringLiteral("Coluna de pesquisa desconhecida."));
    const QString& name = searchableColumns().at(known);
    // The key is an integer: LIKE compares its text.
    const QString searched =
        name == QLatin1String("CODIGO_USUARIO") ? QStringLiteral("CAST(CODIGO_USUARIO AS VARCHAR(20))") : name;
    return m_database.connection().query(QStringLiteral("SELECT * FROM USUARIO WHERE ") + searched +
                                             QStringLiteral(" LIKE ? AND ATIVO = ? ORDER BY ") + name +
                                             QStringLiteral(" ASC, CODIGO_USUARIO ASC"),
                                         {QLatin1Char('%') + filter + QLatin1Char('%'), active});
}

bool UserStore::hasUsers() {
    return !m_database.connection().query(QStringLiteral("SELECT FIRST 1 CODIGO_USUARIO FROM USUARIO")).isEmpty();
}

bool UserStore::hasHadUsers() {
    return hasUsers() || nextKey() > 1;
}

std::optional<UserRecord> UserStore::findActive(const QString& user) {
    // Compared in the stored form of names, so that a name typed (or stored before names were cleaned) with other
    // spaces or another Unicode form of its accents is the same user; the letters' case still counts.
    const ResultSet rows = m_database.connection().query(
        QStringLiteral("SELECT CODIGO_USUARIO, USUARIO, SENHA, PAPEL FROM USUARIO WHERE ATIVO = 'SIM' "
                       "ORDER BY CODIGO_USUARIO"));
    const QString wanted = names::stored(user);
    for (int i = 0; i < rows.size(); ++i) {
        if (names::stored(rows.text(i, QStringLiteral("USUARIO"))) != wanted)
            continue;
        UserRecord found;
        found.code = rows.integer(i, QStringLiteral("CODIGO_USUARIO"));
        found.user = rows.text(i, QStringLiteral("USUARIO"));
        found.password = rows.text(i, QStringLiteral("SENHA"));
        found.role = rows.text(i, QStringLiteral("PAPEL"));
        return found;
    }
    return std::nullopt;
}

UserRecord UserStore::record(const ResultSet& rows, int row) {
    UserRecord user;
    user.code = rows.integer(row, QStringLiteral("CODIGO_USUARIO"));
    user.user = rows.text(row, QStringLiteral("USUARIO"));
    user.password = rows.text(row, QStringLiteral("SENHA"));
    user.fullName = rows.text(row, QStringLiteral("NOME_COMPLETO"));
    user.active = rows.text(row, QStringLiteral("ATIVO"));
    user.role = rows.text(row, QStringLiteral("PAPEL"));
    return user;
}

bool UserStore::isServer() {
    if (!m_accounts)
        m_accounts = m_database.connection().isServer() && ServerAccess::hasRoles(m_database.connection());
    return *m_accounts;
}

void UserStore::inTransaction(const std::function<void(Transaction&)>& work) {
    ++m_transactionCount;
    std::unique_ptr<Connection> accounts;
    if (isServer()) {
        // Accounts of the whole server are not the school's to make: an administrator would hold its admin role.
        if (!ServerAccess::hasOwnAccounts(m_database.connection()))
            throw DbError(ServerAccess::sharedAccountsText());
        accounts = ServerAccess::openForAccounts(m_database.connection());
    }
    auto transaction = (accounts ? *accounts : m_database.connection()).begin();
    work(*transaction);
    transaction->commit();
}

namespace {

Role roleOf(const UserRecord& user) {
    return roleFromLabel(user.role).value_or(Role::Consulta);
}

const QString kActiveAdministrators = QStringLiteral("FROM USUARIO WHERE ATIVO = 'SIM' AND PAPEL = 'ADMINISTRADOR'");

} // namespace

bool UserStore::isActiveAdministrator(Transaction& transaction, int code) {
    return !transaction
                .query(QStringLiteral("SELECT CODIGO_USUARIO ") + kActiveAdministrators +
                           QStringLiteral(" AND CODIGO_USUARIO = ?"),
                       {code})
                .isEmpty();
}

void UserStore::keepAnAdministrator(Transaction& transaction, bool wasActiveAdministrator) {
    if (!wasActiveAdministrator)
        return;
    if (transaction.query(QStringLiteral("SELECT FIRST 1 CODIGO_USUARIO ") + kActiveAdministrators).isEmpty())
        throw DbError(QStringLiteral("Este é o último ADMINISTRADOR ativo: ele não pode ser desativado, apagado nem "
                                     "mudar de perfil. Cadastre ou ative antes outro usuário com o perfil "
                                     "ADMINISTRADOR."));
}

int UserStore::insert(const UserRecord& user) {
    int code = 0;
    inTransaction([&](Transaction& transaction) {
        const bool server = isServer();
        // The key trigger gives the row its key; RETURNING tells which.
        const QString stored = server ? QString() : user.password;
        const QString name = names::stored(user.user);
        const ResultSet rows = transaction.query(
            QStringLiteral(
                "INSERT INTO USUARIO (CODIGO_USUARIO, USUARIO, SENHA, CONFIRMA, NOME_COMPLETO, ATIVO, PAPEL) "
                "VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING CODIGO_USUARIO"),
            {user.code, name, stored, stored, names::stored(user.fullName), user.active, roleLabel(roleOf(user))});
        code = rows.integer(0, QStringLiteral("CODIGO_USUARIO"));
        if (server) {
            ServerAccounts accounts(transaction);
            accounts.create(name, user.newPassword, roleOf(user));
            if (user.active != activeYes())
                accounts.change(name, QString(), roleOf(user), false);
        }
    });
    return code;
}

int UserStore::update(const UserRecord& user) {
    inTransaction([&](Transaction& transaction) {
        const bool server = isServer();
        QString previous;
        if (server) {
            previous =
                transaction.query(QStringLiteral("SELECT USUARIO FROM USUARIO WHERE CODIGO_USUARIO = ?"), {user.code})
                    .text(0, QStringLiteral("USUARIO"));
            // A Firebird account keeps its name for life (also the form it was stored in).
            if (!previous.isEmpty() && names::stored(previous) != names::stored(user.user))
                throw DbError(QStringLiteral("O nome de uma conta do servidor não pode ser mudado: apague o usuário e "
                                             "cadastre-o com o novo nome."));
        }
        const QString name = previous.isEmpty() ? names::stored(user.user) : previous;
        const QString stored = server ? QString() : user.password;
        const bool wasAdministrator = isActiveAdministrator(transaction, user.code);
        const quint64 changed = transaction.execute(
            QStringLiteral("UPDATE USUARIO SET USUARIO = ?, SENHA = ?, CONFIRMA = ?, NOME_COMPLETO = ?, ATIVO = ?, "
                           "PAPEL = ? WHERE CODIGO_USUARIO = ?"),
            {name, stored, stored, names::stored(user.fullName), user.active, roleLabel(roleOf(user)), user.code});
        if (changed != 1)
            throw DbError(QStringLiteral("O registro não existe mais."));
        keepAnAdministrator(transaction, wasAdministrator);
        if (server) {
            ServerAccounts accounts(transaction);
            const bool active = user.active == activeYes();
            if (accounts.exists(name))
                accounts.change(name, user.newPassword, roleOf(user), active);
            else
                accounts.create(name, user.newPassword, roleOf(user)); // a row made before its account
        }
    });
    return user.code;
}

void UserStore::setPassword(int code, const QString& stored) {
    inTransaction([&](Transaction& transaction) {
        if (transaction.execute(QStringLiteral("UPDATE USUARIO SET SENHA = ?, CONFIRMA = ? WHERE CODIGO_USUARIO = ?"),
                                {stored, stored, code}) != 1)
            throw DbError(QStringLiteral("O registro não existe mais."));
    });
}

void UserStore::remove(int code) {
    inTransaction([&](Transaction& transaction) {
        const bool wasAdministrator = isActiveAdministrator(transaction, code);
        const QString name =
            transaction.query(QStringLiteral("SELECT USUARIO FROM USUARIO WHERE CODIGO_USUARIO = ?"), {code})
                .text(0, QStringLiteral("USUARIO"));
        const bool server = isServer() && !name.isEmpty();
        if (server && name.compare(m_database.connection().params().user, Qt::CaseInsensitive) == 0)
            throw DbError(QStringLiteral("Não é possível apagar a conta com que você entrou no programa."));
        transaction.execute(QStringLiteral("DELETE FROM USUARIO WHERE CODIGO_USUARIO = ?"), {code});
        keepAnAdministrator(transaction, wasAdministrator);
        if (server)
            ServerAccounts(transaction).remove(name);
    });
}

} // namespace db
