#include "db/Schema.hpp"

#include <QFile>
#include <QRegularExpression>

#include "db/EditTables.hpp"
#include "db/ServerAccess.hpp"
#include "generation/cost/Terms.hpp"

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

QStringList namesCreated(const QString& kind) {
    const QRegularExpression pattern(QStringLiteral("^\\s*CREATE\\s+") + kind + QStringLiteral("\\s+(\\w+)"),
                                     QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (const QString& statement : Schema::statements(Schema::script())) {
        const auto match = pattern.match(statement);
        if (match.hasMatch())
            names << match.captured(1).toUpper();
    }
    return names;
}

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

// Widens a VARCHAR column that is narrower than width; a column already as wide is left alone.
void widenColumn(Connection& connection, const QString& table, const QString& column, int width) {
    // Names come from the fixed list of upgrade() only.
    const ResultSet rows = connection.query(
        QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH AS WIDTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
                       "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = '") +
        table + QStringLiteral("' AND R.RDB$FIELD_NAME = '") + column + QLatin1Char('\''));
    if (!rows.isEmpty() && rows.integer(0, QStringLiteral("WIDTH")) < width)
        connection.execute(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ALTER COLUMN ") + column +
                           QStringLiteral(" TYPE VARCHAR(") + QString::number(width) + QLatin1Char(')'));
}

// Whether the system table holds an object of that name (names come from the fixed list of addClassTeachers()).
bool exists(Connection& connection, const QString& systemTable, const QString& nameColumn, const QString& name) {
    return !connection
                .query(QStringLiteral("SELECT 1 AS FOUND FROM ") + systemTable + QStringLiteral(" WHERE ") +
                       nameColumn + QStringLiteral(" = '") + name + QLatin1Char('\''))
                .isEmpty();
}

// Runs the statement of the schema script that begins so.
void executeFromScript(Connection& connection, const QString& beginning) {
    for (const QString& statement : Schema::statements(Schema::script())) {
        if (statement.startsWith(beginning))
            connection.execute(statement);
    }
}

// Runs the script's CREATE statements of the named objects (tables, generators, triggers, indexes).
void createFromScript(Connection& connection, const QStringList& objects) {
    static const QRegularExpression created(QStringLiteral("^\\s*CREATE\\s+\\w+\\s+(\\w+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const QString& statement : Schema::statements(Schema::script())) {
        const auto match = created.match(statement);
        if (match.hasMatch() && objects.contains(match.captured(1).toUpper()))
            connection.execute(statement);
    }
}

// Loads get a key and the classes of a series their own teachers. Loads without a key (those of a database made
// before) get one, and the teacher each had is given to every class of its series, in one transaction: every class
// keeps the teachers it had. The old teacher columns of the loads are left as they were.
void addClassTeachers(Connection& connection) {
    addColumn(connection, QStringLiteral("SERIE_MODULO_DISCIPLINA"), QStringLiteral("COD_CARGA"),
              QStringLiteral("INTEGER"));
    bool created = false;
    if (!exists(connection, QStringLiteral("RDB$GENERATORS"), QStringLiteral("RDB$GENERATOR_NAME"),
                QStringLiteral("CARGA_COD_GEN"))) {
        executeFromScript(connection, QStringLiteral("CREATE GENERATOR CARGA_COD_GEN"));
        created = true;
    }
    if (!hasTable(connection, QStringLiteral("TURMA_PROFESSOR"))) {
        executeFromScript(connection, QStringLiteral("CREATE TABLE TURMA_PROFESSOR"));
        created = true;
    }
    // On a server, the roles get the rights on the new objects that they have on the others.
    if (created && ServerAccess::hasRoles(connection)) {
        for (const QString& grant : ServerAccess::roleStatements()) {
            if (grant.startsWith(QLatin1String("GRANT")) && (grant.contains(QLatin1String(" TURMA_PROFESSOR ")) ||
                                                             grant.contains(QLatin1String(" CARGA_COD_GEN "))))
                connection.execute(grant);
        }
    }
    for (const QString& index : {QStringLiteral("IX_SMD_COD_CARGA"), QStringLiteral("IX_TURMA_PROFESSOR_CARGA")}) {
        if (!exists(connection, QStringLiteral("RDB$INDICES"), QStringLiteral("RDB$INDEX_NAME"), index))
            executeFromScript(connection, QStringLiteral("CREATE INDEX ") + index + QLatin1Char(' '));
    }
    if (!exists(connection, QStringLiteral("RDB$TRIGGERS"), QStringLiteral("RDB$TRIGGER_NAME"),
                QStringLiteral("SERIE_MODULO_DISCIPLINA_BI")))
        executeFromScript(connection, QStringLiteral("CREATE TRIGGER SERIE_MODULO_DISCIPLINA_BI "));
    if (connection
            .query(QStringLiteral("SELECT FIRST 1 1 AS FOUND FROM SERIE_MODULO_DISCIPLINA WHERE COD_CARGA IS NULL"))
            .isEmpty())
        return;
    auto transaction = connection.begin();
    const QVariant before =
        transaction->query(QStringLiteral("SELECT GEN_ID(CARGA_COD_GEN, 0) AS LAST_KEY FROM RDB$DATABASE"))
            .value(0, QStringLiteral("LAST_KEY"));
    transaction->execute(QStringLiteral(
        "UPDATE SERIE_MODULO_DISCIPLINA SET COD_CARGA = GEN_ID(CARGA_COD_GEN, 1) WHERE COD_CARGA IS NULL"));
    transaction->execute(
        QStringLiteral(
            "INSERT INTO TURMA_PROFESSOR (COD_TURMA, COD_CARGA, COD_PROFESSOR, NOME_PROFESSOR) SELECT T.COD, "
            "SMD.COD_CARGA, SMD.COD_PROFESSOR, SMD.NOME_PROFESSOR FROM TURMA T JOIN "
            "SERIE_MODULO_DISCIPLINA SMD ON SMD.COD = T.COD_SERIE WHERE SMD.COD_CARGA > ? AND "
            "SMD.NOME_PROFESSOR <> '' AND NOT EXISTS (SELECT 1 FROM TURMA_PROFESSOR TP WHERE "
            "TP.COD_TURMA = T.COD AND TP.COD_CARGA = SMD.COD_CARGA)"),
        {before});
    transaction->commit();
}

// The rooms, their kinds and grids, and what lessons and classes need of them.
void addRooms(Connection& connection) {
    addColumn(connection, QStringLiteral("DISCIPLINAS"), QStringLiteral("TIPO_SALA"), QStringLiteral("VARCHAR(40)"));
    addColumn(connection, QStringLiteral("SERIE_MODULO_DISCIPLINA"), QStringLiteral("TIPO_SALA"),
              QStringLiteral("VARCHAR(40)"));
    addColumn(connection, QStringLiteral("SERIE_MODULO_DISCIPLINA"), QStringLiteral("COD_SALA"),
              QStringLiteral("INTEGER"));
    addColumn(connection, QStringLiteral("TURMA"), QStringLiteral("COD_SALA"), QStringLiteral("INTEGER"));
    bool created = false;
    if (!hasTable(connection, QStringLiteral("SALA"))) {
        createFromScript(connection,
                         {QStringLiteral("SALA"), QStringLiteral("SALA_COD_GEN"), QStringLiteral("SALA_HORARIO"),
                          QStringLiteral("IX_SALA_HORARIO_COD"), QStringLiteral("SALA_BI")});
        created = true;
    }
    if (!hasTable(connection, QStringLiteral("AULA_SALA"))) {
        createFromScript(connection, {QStringLiteral("AULA_SALA")});
        created = true;
    }
    for (const auto& [column, type] : {std::pair{"TURMA", "VARCHAR(50)"}, std::pair{"SERIE", "VARCHAR(50)"},
                                       std::pair{"TURNO", "VARCHAR(40)"}, std::pair{"DISCIPLINA", "VARCHAR(80)"}})
        addColumn(connection, QStringLiteral("AULA_SALA"), QLatin1String(column), QLatin1String(type));
    if (!hasTable(connection, QStringLiteral("TIPO_SALA"))) {
        createFromScript(connection, {QStringLiteral("TIPO_SALA")});
        for (const QString& statement : Schema::statements(Schema::script())) {
            if (statement.startsWith(QLatin1String("INSERT INTO TIPO_SALA")))
                connection.execute(statement);
        }
        created = true;
    }
    // On a server, the roles get the rights on the new objects that they have on the others.
    if (created && ServerAccess::hasRoles(connection)) {
        for (const QString& grant : ServerAccess::roleStatements()) {
            if (!grant.startsWith(QLatin1String("GRANT")))
                continue;
            for (const char* object : {" SALA ", " SALA_HORARIO ", " TIPO_SALA ", " AULA_SALA ", " SALA_COD_GEN "}) {
                if (grant.contains(QLatin1String(object))) {
                    connection.execute(grant);
                    break;
                }
            }
        }
    }
}

// The planning meetings: the registry, its teachers and grids, and the meetings each timetable holds.
void addMeetings(Connection& connection) {
    if (hasTable(connection, QStringLiteral("REUNIAO")))
        return;
    createFromScript(connection,
                     {QStringLiteral("REUNIAO"), QStringLiteral("REUNIAO_COD_GEN"), QStringLiteral("REUNIAO_PROFESSOR"),
                      QStringLiteral("REUNIAO_HORARIO"), QStringLiteral("IX_REUNIAO_HORARIO_COD"),
                      QStringLiteral("REUNIAO_GRADE"), QStringLiteral("REUNIAO_BI")});
    // On a server, the roles get the rights on the new objects that they have on the others.
    if (!ServerAccess::hasRoles(connection))
        return;
    for (const QString& grant : ServerAccess::roleStatements()) {
        if (!grant.startsWith(QLatin1String("GRANT")))
            continue;
        for (const char* object :
             {" REUNIAO ", " REUNIAO_PROFESSOR ", " REUNIAO_HORARIO ", " REUNIAO_GRADE ", " REUNIAO_COD_GEN "}) {
            if (grant.contains(QLatin1String(object))) {
                connection.execute(grant);
                break;
            }
        }
    }
}

} // namespace

void Schema::upgrade(Connection& connection) {
    // A report cell holds subject, teacher and series together (80 + 50 + 50 and two " - "), and a pending item
    // the whole class name: whatever the registries accept fits.
    for (const QString& table : {QStringLiteral("CABECALHO_REL"), QStringLiteral("CABECALHO_IND_REL")}) {
        for (const char* day : {"DOMINGO", "SEGUNDA", "TERCA", "QUARTA", "QUINTA", "SEXTA", "SABADO"})
            widenColumn(connection, table, QLatin1String(day), kReportCellWidth);
    }
    widenColumn(connection, QStringLiteral("GERAR_HORARIOS"), QStringLiteral("NIVEL_CURSO"), 50);
    // The heading of each printed timetable (the class, or the teacher and shift), on its title row. Rows of
    // earlier generations have none and print without it until the next generation.
    for (const QString& table : {QStringLiteral("CABECALHO_REL"), QStringLiteral("CABECALHO_IND_REL")})
        addColumn(connection, table, QStringLiteral("TITULO"), QStringLiteral("VARCHAR(200)"));
    addTeacherSubjectKey(connection);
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
    addColumn(connection, QStringLiteral("PESOS_GRADE"), QStringLiteral("DUPLA_INTERVALO"),
              QStringLiteral("CHAR(1) DEFAULT 'N'"));
    if (connection.query(QStringLiteral("SELECT FIRST 1 1 AS FOUND FROM PESOS_GRADE")).isEmpty()) {
        connection.execute(QStringLiteral("INSERT INTO PESOS_GRADE (COD, PESO_JANELAS, PESO_DIAS, PESO_DUPLAS, "
                                          "PESO_INDESEJAVEIS) VALUES (1, 3, 9, 1, 1)"));
    }
    // The weight of each criterion by name; a database of one row of weights keeps its values.
    if (!hasTable(connection, QStringLiteral("PESOS_CRITERIO"))) {
        connection.execute(
            QStringLiteral("CREATE TABLE PESOS_CRITERIO (CRITERIO VARCHAR(30) NOT NULL, PESO INTEGER NOT "
                           "NULL, CONSTRAINT PK_PESOS_CRITERIO PRIMARY KEY (CRITERIO))"));
        if (ServerAccess::hasRoles(connection))
            for (const QString& grant : ServerAccess::roleStatements())
                if (grant.startsWith(QLatin1String("GRANT")) && grant.contains(QLatin1String(" PESOS_CRITERIO ")))
                    connection.execute(grant);
    }
    const ResultSet oneRow = connection.query(QStringLiteral("SELECT * FROM PESOS_GRADE WHERE COD = 1"));
    for (const generation::cost::CriterionInfo& criterion : generation::cost::kCriterionInfo) {
        const QString name = QString::fromLatin1(criterion.key.data(), static_cast<qsizetype>(criterion.key.size()));
        if (!connection.query(QStringLiteral("SELECT PESO FROM PESOS_CRITERIO WHERE CRITERIO = ?"), {name}).isEmpty())
            continue;
        const QString column = QStringLiteral("PESO_") + name;
        const bool inOneRow = !oneRow.isEmpty() && hasColumn(connection, QStringLiteral("PESOS_GRADE"), column);
        const int weight = inOneRow ? oneRow.integer(0, column) : criterion.defaultWeight;
        connection.execute(QStringLiteral("INSERT INTO PESOS_CRITERIO (CRITERIO, PESO) VALUES (?, ?)"), {name, weight});
    }
    // The school's rules on a teacher's day and a subject's place in the day.
    for (const QString& table :
         {QStringLiteral("REGRA"), QStringLiteral("PROFESSOR_REGRA"), QStringLiteral("DISCIPLINA_LUGAR")}) {
        if (hasTable(connection, table))
            continue;
        for (const QString& statement : statements(script()))
            if (statement.contains(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (")))
                connection.execute(statement);
        if (ServerAccess::hasRoles(connection))
            for (const QString& grant : ServerAccess::roleStatements())
                if (grant.startsWith(QLatin1String("GRANT")) &&
                    grant.contains(QLatin1Char(' ') + table + QLatin1Char(' ')))
                    connection.execute(grant);
    }
    // The row that keeps two generations of one period and year apart.
    if (!hasTable(connection, QStringLiteral("GERACAO_GRADE"))) {
        for (const QString& statement : statements(script())) {
            if (statement.contains(QLatin1String("CREATE TABLE GERACAO_GRADE")))
                connection.execute(statement);
        }
    }
    // The role of each user. Users made before roles existed keep the rights they had: everything.
    if (!hasColumn(connection, QStringLiteral("USUARIO"), QStringLiteral("PAPEL"))) {
        connection.execute(QStringLiteral("ALTER TABLE USUARIO ADD PAPEL VARCHAR(20) DEFAULT 'CONSULTA'"));
        connection.execute(QStringLiteral("UPDATE USUARIO SET PAPEL = 'ADMINISTRADOR' WHERE PAPEL IS NULL"));
    }
    // The locked lessons and the version of each stored timetable, for hand edits.
    upgradeEditTables(connection);
    addClassTeachers(connection);
    // The lower bound of the cost the generation proved (empty for earlier generations).
    addColumn(connection, QStringLiteral("GERACAO_GRADE"), QStringLiteral("CUSTO_MINIMO"), QStringLiteral("INTEGER"));
    addRooms(connection);
    addMeetings(connection);
}

QStringList Schema::tableNames() {
    static const QStringList names = namesCreated(QStringLiteral("TABLE"));
    return names;
}

QStringList Schema::generatorNames() {
    static const QStringList names = namesCreated(QStringLiteral("GENERATOR"));
    return names;
}

void Schema::verify(Connection& connection) {
    const ResultSet rows = connection.query(
        QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS NAME FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0"));
    QStringList present;
    for (int row = 0; row < rows.size(); ++row)
        present << rows.text(row, QStringLiteral("NAME"));
    // Tables of later versions are made by upgrade(); the registries and the timetable must be there.
    static const QStringList core = {
        QStringLiteral("ESCOLA"),       QStringLiteral("TURNO"),       QStringLiteral("TURNO_HORARIO"),
        QStringLiteral("CURSOS"),       QStringLiteral("DISCIPLINAS"), QStringLiteral("PROFESSOR"),
        QStringLiteral("SERIE_MODULO"), QStringLiteral("TURMA"),       QStringLiteral("PERIODO_ANO"),
        QStringLiteral("USUARIO"),      QStringLiteral("CABECALHO"),   QStringLiteral("GERAR_HORARIOS")};
    QStringList missing;
    for (const QString& table : core) {
        if (!present.contains(table))
            missing << table;
    }
    if (missing.isEmpty())
        return;
    throw DbError(QStringLiteral("O banco de dados %1 não é um banco de dados do Zavonte: faltam as tabelas %2. "
                                 "Crie-o com \"zavonte-cli init\" ou indique o banco de dados correto.")
                      .arg(connection.database(), missing.join(QStringLiteral(", "))));
}

void Schema::addTeacherSubjectKey(Connection& connection) {
    if (!connection
             .query(QStringLiteral("SELECT 1 AS FOUND FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = "
                                   "'UNQ_PROFESSOR_DISCIPLINA'"))
             .isEmpty())
        return;
    try {
        auto transaction = connection.begin();
        transaction->execute(QStringLiteral(
            "DELETE FROM PROFESSOR_DISCIPLINA P WHERE EXISTS (SELECT 1 FROM PROFESSOR_DISCIPLINA Q WHERE Q.COD = "
            "P.COD AND Q.COD_DISCIPLINA = P.COD_DISCIPLINA AND Q.RDB$DB_KEY < P.RDB$DB_KEY)"));
        transaction->commit();
        connection.execute(QStringLiteral("ALTER TABLE PROFESSOR_DISCIPLINA ADD CONSTRAINT UNQ_PROFESSOR_DISCIPLINA "
                                          "UNIQUE (COD, COD_DISCIPLINA)"));
    } catch (const DbError&) {
        // Another program holds the table (the key is added at a later opening); until then the teacher tab's
        // own check keeps refusing a subject the teacher already has.
    }
}

} // namespace db
