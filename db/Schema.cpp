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
        throw DbError(QStringLiteral("schema.sql is missing from the program's resources"));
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

} // namespace db
