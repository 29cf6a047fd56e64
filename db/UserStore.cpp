#include "db/UserStore.hpp"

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

std::optional<UserRecord> UserStore::findActive(const QString& user) {
    const ResultSet rows = m_database.connection().query(
        QStringLiteral("SELECT CODIGO_USUARIO, USUARIO, SENHA FROM USUARIO WHERE ATIVO = 'SIM' AND USUARIO = ? "
                       "ORDER BY CODIGO_USUARIO"),
        {user});
    if (rows.isEmpty())
        return std::nullopt;
    UserRecord found;
    found.code = rows.integer(0, QStringLiteral("CODIGO_USUARIO"));
    found.user = rows.text(0, QStringLiteral("USUARIO"));
    found.password = rows.text(0, QStringLiteral("SENHA"));
    return found;
}

UserRecord UserStore::record(const ResultSet& rows, int row) {
    UserRecord user;
    user.code = rows.integer(row, QStringLiteral("CODIGO_USUARIO"));
    user.user = rows.text(row, QStringLiteral("USUARIO"));
    user.password = rows.text(row, QStringLiteral("SENHA"));
    user.fullName = rows.text(row, QStringLiteral("NOME_COMPLETO"));
    user.active = rows.text(row, QStringLiteral("ATIVO"));
    return user;
}

void UserStore::inTransaction(const std::function<void(Transaction&)>& work) {
    ++m_transactionCount;
    auto transaction = m_database.connection().begin();
    work(*transaction);
    transaction->commit();
}

int UserStore::insert(const UserRecord& user) {
    int code = 0;
    inTransaction([&](Transaction& transaction) {
        // The key trigger gives the row its key; RETURNING tells which.
        const ResultSet rows = transaction.query(
            QStringLiteral("INSERT INTO USUARIO (CODIGO_USUARIO, USUARIO, SENHA, CONFIRMA, NOME_COMPLETO, ATIVO) "
                           "VALUES (?, ?, ?, ?, ?, ?) RETURNING CODIGO_USUARIO"),
            {user.code, user.user, user.password, user.password, user.fullName, user.active});
        code = rows.integer(0, QStringLiteral("CODIGO_USUARIO"));
    });
    return code;
}

int UserStore::update(const UserRecord& user) {
    inTransaction([&](Transaction& transaction) {
        const quint64 changed =
            transaction.execute(QStringLiteral("UPDATE USUARIO SET USUARIO = ?, SENHA = ?, CONFIRMA = ?, "
                                               "NOME_COMPLETO = ?, ATIVO = ? WHERE CODIGO_USUARIO = ?"),
                                {user.user, user.password, user.password, user.fullName, user.active, user.code});
        if (changed != 1)
            throw DbError(QStringLiteral("O registro não existe mais."));
    });
    return user.code;
}

void UserStore::remove(int code) {
    inTransaction([&](Transaction& transaction) {
        transaction.execute(QStringLiteral("DELETE FROM USUARIO WHERE CODIGO_USUARIO = ?"), {code});
    });
}

} // namespace db
