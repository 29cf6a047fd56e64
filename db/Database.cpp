#include "db/Database.hpp"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "db/Schema.hpp"
#include "schoolfile/DatabaseFileHead.hpp"

namespace db {

QString generatorName(Generator generator) {
    switch (generator) {
    case Generator::Escola:
        return QStringLiteral("ESCOLA_COD_GEN");
    case Generator::Turno:
        return QStringLiteral("TURNO_COD_GEN");
    case Generator::TurnoHorario:
        return QStringLiteral("TURNO_HORARIO_COD_AUTO_GEN");
    case Generator::Cursos:
        return QStringLiteral("CURSOS_COD_GEN");
    case Generator::Disciplinas:
        return QStringLiteral("DISCIPLINAS_COD_GEN");
    case Generator::SerieModulo:
        return QStringLiteral("SERIE_MODULO_COD_GEN");
    case Generator::Professor:
        return QStringLiteral("PROFESSOR_COD_GEN");
    case Generator::Turma:
        return QStringLiteral("TURMA_COD_GEN");
    case Generator::Usuario:
        return QStringLiteral("USUARIO_CODIGO_USUARIO_GEN");
    case Generator::Cabecalho:
        return QStringLiteral("CABECALHO_COD_AUTO_GEN");
    case Generator::CabecalhoIndiv:
        return QStringLiteral("CABECALHO_INDIV_COD_AUTO_GEN");
    case Generator::ContabHorasProf:
        return QStringLiteral("CONTAB_HORAS_PROF_COD_GEN");
    case Generator::CabecalhoRel:
        return QStringLiteral("CABECALHO_REL_COD_AUTO_GEN");
    case Generator::CabecalhoIndRel:
        return QStringLiteral("CABECALHO_IND_REL_COD_AUTO_GEN");
    case Generator::Sala:
        return QStringLiteral("SALA_COD_GEN");
    case Generator::Reuniao:
        return QStringLiteral("REUNIAO_COD_GEN");
    }
    return {};
}

Database::Database(std::unique_ptr<Connection> connection)
    : m_connection(std::move(connection)) {
    try {
        Schema::upgrade(*m_connection);
    } catch (const DbError& error) {
        // A login without the right to alter the schema still reads and writes what exists already.
        m_upgradeError = error.message();
    }
}

int Database::nextKey(Generator generator) {
    const ResultSet rows = m_connection->query(QStringLiteral("SELECT GEN_ID(") + generatorName(generator) +
                                               QStringLiteral(",0) AS CODIGO FROM RDB$DATABASE"));
    return int(rows.value(0, QStringLiteral("CODIGO")).toLongLong() + 1);
}

void Database::inTransaction(const std::function<void(Transaction&)>& work) {
    ++m_transactionCount;
    auto transaction = m_connection->begin();
    work(*transaction);
    transaction->commit();
}

QString DatabaseOpener::retryPath(const QString& path) {
    const QString from = QStringLiteral("Program Files");
    const qsizetype at = path.indexOf(from, 0, Qt::CaseInsensitive);
    if (at < 0)
        return path;
    QString result = path;
    return result.replace(at, from.size(), QStringLiteral("Arquivos de programas"));
}

bool DatabaseOpener::isInUseElsewhere(const QString& cause) {
    return cause.contains(QLatin1String("Database already opened"), Qt::CaseInsensitive) ||
           cause.contains(QLatin1String("lock\" operation"), Qt::CaseInsensitive);
}

bool DatabaseOpener::isDatabaseFile(const QString& path) {
    return isFirebirdDatabaseFile(path);
}

bool DatabaseOpener::opensAsDatabase(const QString& path) {
    try {
        ConnectionParams params;
        params.database = path;
        const auto opened = Connection::open(params);
        return opened->query(QStringLiteral("SELECT COUNT(*) AS N FROM RDB$RELATIONS")).integer(0, "N") > 0;
    } catch (const DbError&) {
        return false;
    }
}

QString DatabaseOpener::failureMessage(const QString& cause) {
    const QString breakLine = QStringLiteral("\r\r");
    return QStringLiteral("Erro na conexão com o BANCO DE DADOS. Possíveis Causas:") + breakLine +
           QStringLiteral("     * O Caminho do Banco de dados está Incorreto.") + breakLine +
           QStringLiteral("     * A Senha do Gerenciador de BANCO DE DADOS foi modificada.") + breakLine +
           QStringLiteral("     * O Gerenciador do BANCO DE DADOS está desativado.") + breakLine +
           QStringLiteral("     * FIREWALL bloqueando a conexão de rede.") + breakLine +
           QStringLiteral("     * O Usuário é Inválido.") +
           (isInUseElsewhere(cause) ? breakLine + QStringLiteral("     * O BANCO DE DADOS já está aberto em outro "
                                                                 "programa. Feche-o e tente novamente.")
                                    : QString());
}

QString DatabaseOpener::failureCause(const QString& databaseName, const QString& cause, const QString& backupFolder) {
    const auto has = [&cause](const char* text) { return cause.contains(QLatin1String(text), Qt::CaseInsensitive); };
    if (Connection::isServerName(databaseName)) {
        const QString server = databaseName.left(databaseName.indexOf(QLatin1Char(':')));
        if (has("Connection refused") || has("Unable to complete network request") || has("Name or service"))
            return QStringLiteral("O servidor %1 não respondeu: a porta está fechada, o servidor está desligado ou "
                                  "o nome está errado.")
                .arg(server);
        if (has("user name and password are not defined") || has("password"))
            return QStringLiteral("O servidor %1 recusou o usuário ou a senha.").arg(server);
        return QStringLiteral("O servidor %1 respondeu: %2").arg(server, cause.trimmed());
    }
    const QFileInfo file(databaseName);
    if (!file.exists())
        return QStringLiteral("O arquivo %1 não existe.").arg(databaseName);
    if (isInUseElsewhere(cause))
        return {}; // failureMessage() says so in its last line
    if (!file.isReadable() || !file.isWritable() || has("Permission denied") || has("read-only"))
        return QStringLiteral("O arquivo %1 não pode ser lido e gravado por este usuário (permissões ou somente "
                              "leitura).")
            .arg(databaseName);
    if (!isDatabaseFile(databaseName) || has("not a valid database") || has("corrupt") || has("wrong page type") ||
        has("unsupported on-disk structure") || has("checksum"))
        return QStringLiteral("O arquivo %1 está danificado ou não é um BANCO DE DADOS. As cópias diárias estão na "
                              "pasta %2: restaure a mais recente.")
            .arg(databaseName, backupFolder);
    return QStringLiteral("O arquivo %1 não pôde ser aberto: %2").arg(databaseName, cause.trimmed());
}

void DatabaseOpener::prepareEmbeddedLocks() {
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isWritable())
        base = QDir::homePath() + QStringLiteral("/.cache");
    QString folder = base + QStringLiteral("/zavonte-firebird");
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        folder = QDir::tempPath() + QStringLiteral("/zavonte-firebird-") + QString::number(getuid());
    QDir().mkpath(folder);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
}

std::unique_ptr<Connection> DatabaseOpener::open(const Settings& settings) {
    if (settings.isEmbedded())
        prepareEmbeddedLocks();
    // Embedded Firebird checks no password; the file's own permissions guard it.
    ConnectionParams params{settings.databaseName(), QStringLiteral("SYSDBA"), QString()};
    try {
        return Connection::open(params);
    } catch (const DbError& first) {
        m_lastError = first.message();
    }
    params.database = retryPath(params.database);
    try {
        return Connection::open(params);
    } catch (const DbError& second) {
        m_lastError = second.message();
    }
    return nullptr;
}

} // namespace db
