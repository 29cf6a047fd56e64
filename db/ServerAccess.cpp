#include "db/ServerAccess.hpp"

#include <QRegularExpression>

#include "db/PasswordRule.hpp"
#include "db/Schema.hpp"

namespace db {

namespace {

constexpr Role kByRank[] = {Role::Administrador, Role::Coordenador, Role::Consulta};
const QString kAccountsRole = QStringLiteral("RDB$ADMIN");

// Firebird's codes for a database file the server cannot open, and for a role the account lacks.
constexpr long kIoError = 335544344L;
constexpr long kNoRole = 335544352L;

bool granted(Transaction& transaction, const QString& user, const QString& role) {
    return !transaction
                .query(QStringLiteral("SELECT 1 AS FOUND FROM RDB$USER_PRIVILEGES WHERE RDB$USER = ? AND "
                                      "RDB$RELATION_NAME = ? AND RDB$PRIVILEGE = 'M' AND RDB$USER_TYPE = 8"),
                       {user, role})
                .isEmpty();
}

} // namespace

QStringList ServerAccess::roleStatements() {
    QStringList statements;
    for (Role role : kByRank)
        statements << QStringLiteral("CREATE ROLE ") + roleSqlName(role);
    const QString users = QStringLiteral("USUARIO");
    const QString usersGenerator = QStringLiteral("USUARIO_CODIGO_USUARIO_GEN");
    for (const QString& table : Schema::tableNames()) {
        const QString write =
            QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE ") + table + QStringLiteral(" TO ROLE ");
        statements << write + roleSqlName(Role::Administrador);
        // The program's own users are the administrators' business alone.
        if (table == users)
            continue;
        statements << write + roleSqlName(Role::Coordenador);
        statements << QStringLiteral("GRANT SELECT ON TABLE ") + table + QStringLiteral(" TO ROLE ") +
                          roleSqlName(Role::Consulta);
    }
    for (const QString& generator : Schema::generatorNames()) {
        const QString usage = QStringLiteral("GRANT USAGE ON GENERATOR ") + generator + QStringLiteral(" TO ROLE ");
        statements << usage + roleSqlName(Role::Administrador);
        if (generator != usersGenerator)
            statements << usage + roleSqlName(Role::Coordenador);
    }
    return statements;
}

void ServerAccess::createRoles(Connection& owner) {
    auto transaction = owner.begin();
    for (const QString& statement : roleStatements())
        transaction->execute(statement);
    // The owner manages accounts through the role every administrator uses for it.
    const QString self = transaction->query(QStringLiteral("SELECT CURRENT_USER AS NAME FROM RDB$DATABASE"))
                             .text(0, QStringLiteral("NAME"));
    transaction->execute(QStringLiteral("GRANT RDB$ADMIN TO USER ") + checkedName(self));
    transaction->commit();
}

bool ServerAccess::hasRoles(Connection& connection) {
    return !connection
                .query(QStringLiteral("SELECT 1 AS FOUND FROM RDB$ROLES WHERE RDB$ROLE_NAME = ?"),
                       {roleSqlName(Role::Administrador)})
                .isEmpty();
}

std::optional<Role> ServerAccess::grantedRole(Connection& connection) {
    const ResultSet rows = connection.query(
        QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS ROLE_NAME FROM RDB$USER_PRIVILEGES WHERE RDB$USER = "
                       "CURRENT_USER AND RDB$PRIVILEGE = 'M' AND RDB$USER_TYPE = 8"));
    std::optional<Role> best;
    for (int row = 0; row < rows.size(); ++row) {
        const auto role = roleFromSqlName(rows.text(row, QStringLiteral("ROLE_NAME")));
        if (role && (!best || int(*role) < int(*best)))
            best = role;
    }
    return best;
}

bool ServerAccess::isOwner(Connection& connection) {
    return !connection.query(QStringLiteral("SELECT 1 AS FOUND FROM MON$DATABASE WHERE TRIM(MON$OWNER) = CURRENT_USER"))
                .isEmpty();
}

bool ServerAccess::hasOwnAccounts(Connection& connection) {
    return connection.query(QStringLiteral("SELECT TRIM(MON$SEC_DATABASE) AS KIND FROM MON$DATABASE"))
               .text(0, QStringLiteral("KIND")) == QLatin1String("Self");
}

QString ServerAccess::databaseFile(Connection& connection) {
    return connection.query(QStringLiteral("SELECT MON$DATABASE_NAME AS NAME FROM MON$DATABASE"))
        .text(0, QStringLiteral("NAME"));
}

QString ServerAccess::sharedAccountsText() {
    return QStringLiteral("Este banco de dados usa as contas de todo o servidor: quem administra as contas dele "
                          "administra também as do servidor inteiro. Até que o técnico passe as contas da escola "
                          "para o próprio banco de dados (README, \"Vários usuários\", \"Contas de um banco de dados "
                          "feito antes\"), \"2 - Cadastrar Usuários\" não cria, não muda e não apaga contas.");
}

void ServerAccess::addOwnerAccount(Connection& owner, const QString& password) {
    auto transaction = owner.begin();
    const QString self = transaction->query(QStringLiteral("SELECT CURRENT_USER AS NAME FROM RDB$DATABASE"))
                             .text(0, QStringLiteral("NAME"));
    transaction->execute(QStringLiteral("CREATE USER ") + checkedName(self) + QStringLiteral(" PASSWORD ") +
                         quotedPassword(password) + QStringLiteral(" GRANT ADMIN ROLE USING PLUGIN Srp"));
    transaction->commit();
}

void ServerAccess::addFirstAdministrator(Connection& accounts, const QString& user, const QString& password) {
    const QString name = checkedName(user);
    auto transaction = accounts.begin();
    ServerAccounts server(*transaction);
    if (server.exists(name))
        server.grant(name, Role::Administrador);
    else
        server.create(name, password, Role::Administrador);
    transaction->execute(QStringLiteral("INSERT INTO USUARIO (CODIGO_USUARIO, USUARIO, SENHA, CONFIRMA, NOME_COMPLETO, "
                                        "ATIVO, PAPEL) VALUES (0, ?, '', '', ?, 'SIM', ?)"),
                         {name, name, roleLabel(Role::Administrador)});
    transaction->commit();
}

ServerAccess::Login ServerAccess::login(const QString& database, const QString& user, const QString& password) {
    ConnectionParams params{database, user, password, {}};
    std::optional<Role> role;
    {
        auto probe = Connection::open(params);
        // The owner (the technician's administrative account) has every right without a role.
        if (isOwner(*probe)) {
            Login result{std::move(probe), Role::Administrador};
            Schema::verify(*result.connection);
            result.ownAccounts = hasOwnAccounts(*result.connection);
            return result;
        }
        role = grantedRole(*probe);
        if (!role) {
            // The command line names no user: the client library took it from ISC_USER.
            const QString who = probe->query(QStringLiteral("SELECT CURRENT_USER AS NAME FROM RDB$DATABASE"))
                                    .text(0, QStringLiteral("NAME"));
            throw DbError(QStringLiteral("O usuário %1 não tem acesso a este banco de dados. Peça a um "
                                         "administrador que o cadastre em \"2 - Cadastrar Usuários\".")
                              .arg(who),
                          kNoRole);
        }
    }
    params.role = roleSqlName(*role);
    Login result{Connection::open(params), *role};
    Schema::verify(*result.connection);
    result.ownAccounts = hasOwnAccounts(*result.connection);
    return result;
}

ServerAccess::Login ServerAccess::loginTryingCapitals(const QString& database, const QString& user,
                                                      const QString& password) {
    try {
        return login(database, user, password);
    } catch (const DbError& error) {
        const QString capitals = PasswordRule::capitalsForm(password);
        if (!error.isLoginRefused() || capitals == PasswordRule::normalized(password))
            throw;
        Login result = login(database, user, capitals);
        result.capitalsPassword = true;
        return result;
    }
}

void ServerAccess::changeOwnPassword(Connection& connection, const QString& password) {
    connection.execute(QStringLiteral("ALTER CURRENT USER SET PASSWORD ") + quotedPassword(password) +
                       QStringLiteral(" USING PLUGIN Srp"));
}

QString ServerAccess::loginMessage(const DbError& error) {
    if (error.isLoginRefused())
        return QStringLiteral("Usuário ou senha inválidos, ou o servidor não aceita a autenticação SRP-256.");
    if (error.isEncryptionRefused())
        return QStringLiteral("O servidor do banco de dados não oferece uma conexão criptografada e o Zavonte não se "
                              "conecta sem criptografia. O técnico deve ativar \"WireCrypt = Required\" no "
                              "firebird.conf do servidor.");
    if (error.isConnectionLost())
        return QStringLiteral("Não foi possível alcançar o servidor do banco de dados. Verifique se o servidor está "
                              "ligado e se a rede e o firewall permitem a conexão.");
    if (error.code() == kIoError)
        return QStringLiteral("O servidor não encontrou ou não pôde abrir o banco de dados indicado em db_path.");
    if (error.code() == kNoRole || error.code() == 0)
        return error.message(); // already the program's own words
    return QStringLiteral("Erro na conexão com o BANCO DE DADOS (código %1).").arg(error.code());
}

std::unique_ptr<Connection> ServerAccess::openForAccounts(const Connection& current) {
    ConnectionParams params = current.params();
    params.role = kAccountsRole;
    return Connection::open(params);
}

QString ServerAccess::checkedName(const QString& name) {
    static const QRegularExpression valid(QStringLiteral("^[A-Z][A-Z0-9_]{0,30}$"));
    const QString upper = name.trimmed().toUpper();
    if (!valid.match(upper).hasMatch() || upper == QLatin1String("SYSDBA") || upper.startsWith(QLatin1String("RDB$")))
        throw DbError(QStringLiteral("O nome de usuário \"%1\" não serve para uma conta do servidor: use de 1 a 31 "
                                     "letras sem acento, algarismos ou \"_\", começando por uma letra.")
                          .arg(name));
    return upper;
}

QString ServerAccess::quotedPassword(const QString& password) {
    const QString problem = PasswordRule::problem(password);
    if (!problem.isEmpty())
        throw DbError(problem);
    QString quoted = PasswordRule::normalized(password);
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool ServerAccounts::exists(const QString& user) {
    return !m_transaction
                .query(QStringLiteral("SELECT 1 AS FOUND FROM SEC$USERS WHERE SEC$USER_NAME = ?"),
                       {ServerAccess::checkedName(user)})
                .isEmpty();
}

void ServerAccounts::create(const QString& user, const QString& password, Role role) {
    const QString name = ServerAccess::checkedName(user);
    m_transaction.execute(QStringLiteral("CREATE USER ") + name + QStringLiteral(" PASSWORD ") +
                          ServerAccess::quotedPassword(password) + QStringLiteral(" USING PLUGIN Srp"));
    grant(name, role);
}

void ServerAccounts::change(const QString& user, const QString& password, Role role, bool active) {
    const QString name = ServerAccess::checkedName(user);
    QString statement = QStringLiteral("ALTER USER ") + name + QStringLiteral(" SET");
    if (!password.isEmpty())
        statement += QStringLiteral(" PASSWORD ") + ServerAccess::quotedPassword(password);
    statement += active ? QStringLiteral(" ACTIVE") : QStringLiteral(" INACTIVE");
    m_transaction.execute(statement + QStringLiteral(" USING PLUGIN Srp"));
    if (active) {
        grant(name, role);
        return;
    }
    // Deactivated as removed: no role left, and whoever works under the account is disconnected now.
    revokeAll(name);
    m_transaction.execute(QStringLiteral("ALTER USER ") + name + QStringLiteral(" REVOKE ADMIN ROLE USING PLUGIN Srp"));
    endAttachments(name);
}

void ServerAccounts::endAttachments(const QString& name) {
    m_transaction.execute(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$USER = ? AND MON$ATTACHMENT_ID <> "
                                         "CURRENT_CONNECTION"),
                          {name});
}

void ServerAccounts::revokeAll(const QString& name) {
    for (Role role : kByRank) {
        if (granted(m_transaction, name, roleSqlName(role)))
            m_transaction.execute(QStringLiteral("REVOKE ") + roleSqlName(role) + QStringLiteral(" FROM USER ") + name);
    }
    if (granted(m_transaction, name, kAccountsRole))
        m_transaction.execute(QStringLiteral("REVOKE RDB$ADMIN FROM USER ") + name);
}

void ServerAccounts::grant(const QString& user, Role role) {
    const QString name = ServerAccess::checkedName(user);
    revokeAll(name);
    m_transaction.execute(QStringLiteral("GRANT ") + roleSqlName(role) + QStringLiteral(" TO USER ") + name);
    if (role == Role::Administrador) {
        m_transaction.execute(QStringLiteral("GRANT RDB$ADMIN TO USER ") + name);
        m_transaction.execute(QStringLiteral("ALTER USER ") + name +
                              QStringLiteral(" GRANT ADMIN ROLE USING PLUGIN Srp"));
    } else {
        m_transaction.execute(QStringLiteral("ALTER USER ") + name +
                              QStringLiteral(" REVOKE ADMIN ROLE USING PLUGIN Srp"));
    }
}

void ServerAccounts::remove(const QString& user) {
    const QString name = ServerAccess::checkedName(user);
    revokeAll(name);
    if (exists(name))
        m_transaction.execute(QStringLiteral("DROP USER ") + name + QStringLiteral(" USING PLUGIN Srp"));
    // Whoever is still connected under the removed account is disconnected now, not at their next login.
    endAttachments(name);
}

} // namespace db
