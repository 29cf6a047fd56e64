#include "db/Schema.hpp"

#include <QFile>
#include <QRegularExpression>

static void initSchemaResource() {
    Q_INIT_RESOURCE(db);
}

namespace db {

QString Schema::script() {
    initSchemaResource();
    QFile file(QStringLiteral(":/db/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("O esquema do banco de dados não está nos recursos do programa"));
    return QString::fromUtf8(file.readAll());
}

QStringList Schema::statements(const QString& script) {
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList result;
    QString terminator = QStringLiteral(";");
    QString current;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (current.isEmpty() && (line.isEmpty() || line.startsWith(QLatin1String("--"))))
            continue;
        const auto match = setTerm.match(line);
        if (match.hasMatch()) {
            terminator = match.captured(1);
            continue;
        }
        current += rawLine + QLatin1Char('\n');
        if (line.endsWith(terminator)) {
            QString statement = current.trimmed();
            statement.chop(terminator.size());
            statement = statement.trimmed();
            if (!statement.isEmpty() && statement.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) != 0)
                result << statement;
            current.clear();
        }
    }
    return result;
}

std::unique_ptr<Connection> Schema::createDatabase(const ConnectionParams& params) {
    auto connection = Connection::create(params);
    // DDL must be committed before the seed rows can use the new tables.
    bool ddlDone = false;
    auto transaction = connection->begin();
    for (const QString& statement : statements(script())) {
        const bool isInsert = statement.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive);
        if (isInsert && !ddlDone) {
            transaction->commit();
            transaction = connection->begin();
            ddlDone = true;
        }
        transaction->execute(statement);
    }
    transaction->commit();
    return connection;
}

namespace {

bool hasColumn(Connection& connection, const QString& table, const QString& column) {
    // Names come from the fixed list of upgrade() only.
    return !connection
                .query(QStringLiteral("SELECT 1 AS FOUND FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '") +
                       table + QStringLiteral("' AND RDB$FIELD_NAME = '") + column + QLatin1Char('\''))
                .isEmpty();
}

bool hasTable(Connection& connection, const QString& table) {
    return !connection
                .query(QStringLiteral("SELECT 1 AS FOUND FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '") + table +
                       QLatin1Char('\''))
                .isEmpty();
}

void addColumn(Connection& connection, const QString& table, const QString& column, const QString& type) {
    if (!hasColumn(connection, table, column))
        connection.execute(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD ") + column +
                           QLatin1Char(' ') + type);
}

} // namespace

void Schema::upgrade(Connection& connection) {
    // The teachers' wished number of days with lessons (empty: no limit) and the double lessons of a load.
    addColumn(connection, QStringLiteral("PROFESSOR"), QStringLiteral("DIAS_MIN"), QStringLiteral("INTEGER"));
    addColumn(connection, QStringLiteral("PROFESSOR"), QStringLiteral("DIAS_MAX"), QStringLiteral("INTEGER"));
    addColumn(connection, QStringLiteral("SERIE_MODULO_DISCIPLINA"), QStringLiteral("AULAS_DUPLAS"),
              QStringLiteral("INTEGER"));
    // The weights of the timetable's quality criteria, one row.
    if (!hasTable(connection, QStringLiteral("PESOS_GRADE"))) {
        connection.execute(QStringLiteral("CREATE TABLE PESOS_GRADE (COD INTEGER NOT NULL, PESO_JANELAS INTEGER NOT "
                                          "NULL, PESO_DIAS INTEGER NOT NULL, PESO_DUPLAS INTEGER NOT NULL, "
                                          "PESO_INDESEJAVEIS INTEGER NOT NULL, CONSTRAINT PK_PESOS_GRADE PRIMARY "
                                          "KEY (COD))"));
    }
    if (connection.query(QStringLiteral("SELECT FIRST 1 1 AS FOUND FROM PESOS_GRADE")).isEmpty()) {
        connection.execute(QStringLiteral("INSERT INTO PESOS_GRADE (COD, PESO_JANELAS, PESO_DIAS, PESO_DUPLAS, "
                                          "PESO_INDESEJAVEIS) VALUES (1, 3, 9, 1, 1)"));
    }
}

} // namespace db
