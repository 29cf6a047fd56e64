#include "db/ServerAccess.hpp"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "db/Schema.hpp"
#include "db/UserStore.hpp"

#include "support/TestServer.hpp"

using db::Role;
using db::ServerAccess;
using testsupport::ServerSchool;

namespace {

QString uniqueName(const QString& prefix) {
    static int counter = 0;
    return prefix + QStringLiteral("_") + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("_") +
           QString::number(++counter);
}

// An account made by the school's administrator through the program's own account management.
void addAccount(const ServerSchool& school, const QString& user, const QString& password, Role role) {
    auto admin = ServerAccess::login(school.name(), school.administrator(), school.administratorPassword());
    auto accounts = ServerAccess::openForAccounts(*admin.connection);
    auto transaction = accounts->begin();
    db::ServerAccounts(*transaction).create(user, password, role);
    transaction->commit();
}

// Logs in with a new account of that role.
ServerAccess::Login loginWithNewAccount(const ServerSchool& school, Role role) {
    const QString user = uniqueName(db::roleLabel(role).left(5));
    addAccount(school, user, QStringLiteral("SENHA1"), role);
    auto login = ServerAccess::login(school.name(), user, QStringLiteral("SENHA1"));
    if (login.role != role)
        throw std::logic_error("logged in with another role");
    return login;
}

// The first column of a table, for an UPDATE that changes nothing.
QString firstColumn(db::Connection& connection, const QString& table) {
    return connection
        .query(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) AS NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME "
                              "= ? ORDER BY RDB$FIELD_POSITION"),
               {table})
        .text(0, QStringLiteral("NAME"));
}

// Every way of writing a table or advancing a generator that role might try; each that gets through is returned.
QStringList writesAllowed(db::Connection& connection) {
    QStringList allowed;
    auto attempt = [&](const QString& sql) {
        try {
            auto transaction = connection.begin();
            transaction->execute(sql);
            // Account changes are checked when they commit.
            transaction->commit();
            allowed << sql;
        } catch (const db::DbError& error) {
            if (!error.isPermissionDenied())
                allowed << sql + QStringLiteral(" -> ") + QString::number(error.code()) + QLatin1Char(' ') +
                               error.message();
        }
    };
    for (const QString& table : db::Schema::tableNames()) {
        attempt(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES"));
        const QString column = firstColumn(connection, table);
        attempt(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column + QStringLiteral(" = ") + column);
        attempt(QStringLiteral("DELETE FROM ") + table);
    }
    for (const QString& generator : db::Schema::generatorNames())
        attempt(QStringLiteral("SELECT GEN_ID(") + generator + QStringLiteral(", 1) FROM RDB$DATABASE"));
    attempt(QStringLiteral("CREATE USER ") + uniqueName(QStringLiteral("INTRUSO")) + QStringLiteral(" PASSWORD 'X'"));
    attempt(QStringLiteral("CREATE TABLE INTRUSO (A INTEGER)"));
    attempt(QStringLiteral("DROP TABLE CABECALHO_REL"));
    return allowed;
}

// isql-fb, as anyone with an account may run it against the server: the statements' output and errors.
QString isql(const QString& database, const QString& user, const QString& password, const QString& role,
             const QStringList& statements) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("ISC_USER"));
    environment.remove(QStringLiteral("ISC_PASSWORD"));
    process.setProcessEnvironment(environment);
    QStringList arguments{QStringLiteral("-q"), QStringLiteral("-user"), user, QStringLiteral("-password"), password};
    if (!role.isEmpty())
        arguments << QStringLiteral("-role") << role;
    process.start(QStringLiteral("isql-fb"), arguments << database);
    process.write(statements.join(QLatin1Char('\n')).toUtf8() + "\n");
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// The server's address, "127.0.0.1/port", and the folder of the test server.
QString serverFolder() {
    return QFileInfo(qEnvironmentVariable("ZAVONTE_TEST_SERVER_FILE")).absolutePath();
}

bool opens(const QString& database, const QString& user, const QString& password) {
    try {
        db::Connection::open({database, user, password});
        return true;
    } catch (const db::DbError& error) {
        if (!error.isLoginRefused())
            throw;
        return false;
    }
}

// A trace session of the server, started by an account through the service manager (expected_db names the
// database whose accounts it logs in with), writing what it sees of statements, connections and services.
class Trace {
public:
    Trace(const QString& user, const QString& password, const QString& expectedDatabase = {}) {
        QFile config(m_dir.filePath(QStringLiteral("trace.conf")));
        config.open(QIODevice::WriteOnly);
        config.write("database\n{\n\tenabled = true\n\tlog_connections = true\n\tlog_statement_prepare = true\n"
                     "\tlog_statement_start = true\n\tlog_statement_finish = true\n\tprint_plan = true\n"
                     "\tlog_procedure_start = true\n}\nservices\n{\n\tenabled = true\n\tlog_services = true\n"
                     "\tlog_service_query = true\n}\n");
        config.close();
        QStringList arguments{testsupport::TestDatabase::server() + QStringLiteral(":service_mgr"),
                              QStringLiteral("user"), user, QStringLiteral("password"), password};
        if (!expectedDatabase.isEmpty())
            arguments << QStringLiteral("expected_db") << expectedDatabase;
        arguments << QStringLiteral("action_trace_start") << QStringLiteral("trc_cfg") << config.fileName();
        m_process.start(QStringLiteral("fbsvcmgr"), arguments);
        waitFor(QStringLiteral("Trace session ID"));
    }
    ~Trace() {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    // Reads the log until text shows up in it (or the trace ends); whether it did.
    bool waitFor(const QString& text) {
        for (int round = 0; round < 600 && !m_log.contains(text); ++round) {
            if (m_process.state() == QProcess::NotRunning)
                break;
            m_process.waitForReadyRead(100);
            m_log += QString::fromUtf8(m_process.readAllStandardOutput() + m_process.readAllStandardError());
        }
        return m_log.contains(text);
    }
    const QString& log() const { return m_log; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_log;
};

// A server of this test's own, started with the given settings, that the test may kill and resume.
class PrivateServer {
public:
    explicit PrivateServer(const QByteArray& wireCrypt = "Required", const QByteArray& auth = "Srp256") {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZAVONTE_TEST_SERVER_WIRECRYPT"), QString::fromLatin1(wireCrypt));
        environment.insert(QStringLiteral("ZAVONTE_TEST_SERVER_AUTH"), QString::fromLatin1(auth));
        m_started = run(QStringLiteral("start"), environment);
    }
    ~PrivateServer() { run(QStringLiteral("stop")); }
    bool started() const { return m_started; }
    bool kill() { return run(QStringLiteral("kill")); }
    bool resume() { return run(QStringLiteral("resume")); }
    QString databaseName() const {
        QFile address(m_dir.filePath(QStringLiteral("fb/address")));
        if (!address.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(address.readAll()).trimmed() + QLatin1Char(':') +
               m_dir.filePath(QStringLiteral("fb/data/GRADE.FDB"));
    }

private:
    bool run(const QString& action, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        QProcess script;
        script.setProcessEnvironment(environment);
        script.start(QStringLiteral(ZAVONTE_SOURCE_DIR "/scripts/firebird_test_server.sh"),
                     {action, m_dir.filePath(QStringLiteral("fb"))});
        return script.waitForFinished(30000) && script.exitCode() == 0;
    }
    QTemporaryDir m_dir;
    bool m_started = false;
};

} // namespace

class ServerAccessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!ServerSchool::available())
            QSKIP("needs the private test server (the _server run of this test)");
    }

    // The technician's administrative account owns the database, forced writes are on, and two clients with
    // their own accounts work on it at once: what one writes the other reads.
    void init_makesAWorkingDatabaseThatTwoClientsUseAtOnce() {
        ServerSchool school;
        const auto run = school.init();
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(school.administrator()), qPrintable(run.out));

        auto admin = ServerAccess::login(school.name(), school.administrator(), school.administratorPassword());
        QCOMPARE(admin.role, Role::Administrador);
        const auto database =
            admin.connection->query(QStringLiteral("SELECT TRIM(MON$OWNER) AS OWNER, MON$FORCED_WRITES AS FW, "
                                                   "CURRENT_ROLE AS ROLE_NAME FROM MON$DATABASE"));
        QCOMPARE(database.text(0, QStringLiteral("OWNER")), school.owner());
        QCOMPARE(database.integer(0, QStringLiteral("FW")), 1);
        QCOMPARE(database.text(0, QStringLiteral("ROLE_NAME")), QStringLiteral("ZAVONTE_ADMINISTRADOR"));
        const auto users = admin.connection->query(QStringLiteral("SELECT USUARIO, SENHA, PAPEL FROM USUARIO"));
        QCOMPARE(users.size(), 1);
        QCOMPARE(users.text(0, QStringLiteral("USUARIO")), school.administrator());
        QCOMPARE(users.text(0, QStringLiteral("SENHA")), QString());
        QCOMPARE(users.text(0, QStringLiteral("PAPEL")), QStringLiteral("ADMINISTRADOR"));

        const QString coordinator = uniqueName(QStringLiteral("COORD"));
        addAccount(school, coordinator, QStringLiteral("COORD1"), Role::Coordenador);
        auto second = ServerAccess::login(school.name(), coordinator, QStringLiteral("COORD1"));
        QCOMPARE(second.role, Role::Coordenador);
        auto writing = second.connection->begin();
        writing->execute(QStringLiteral("INSERT INTO CURSOS (COD, CURSO, SIGLA) VALUES (0, ?, ?)"),
                         {QStringLiteral("TÉCNICO EM INFORMÁTICA"), QStringLiteral("TI")});
        // Both clients are attached at the same moment.
        int attached = 0;
        school.asOwner([&](db::Transaction& t) {
            attached = t.query(QStringLiteral("SELECT COUNT(DISTINCT MON$USER) AS N FROM MON$ATTACHMENTS WHERE "
                                              "MON$USER IN (?, ?)"),
                               {school.administrator(), coordinator})
                           .integer(0, QStringLiteral("N"));
        });
        QCOMPARE(attached, 2);
        writing->commit();
        const auto courses = admin.connection->query(QStringLiteral("SELECT CURSO FROM CURSOS"));
        QCOMPARE(courses.size(), 1);
        QCOMPARE(courses.text(0, QStringLiteral("CURSO")), QStringLiteral("TÉCNICO EM INFORMÁTICA"));
        // The demo school can be made on a server just the same.
        ServerSchool demo;
        const auto made =
            demo.cli({QStringLiteral("demo"), demo.name(), QStringLiteral("--admin"), demo.administrator()});
        QVERIFY2(made.status == 0, qPrintable(made.err));
        auto demoAdmin = ServerAccess::login(demo.name(), demo.administrator(), demo.administratorPassword());
        QVERIFY(demoAdmin.connection->query(QStringLiteral("SELECT COD FROM TURMA")).size() > 0);
    }

    // init prints the server's databases.conf entry the database needs and checks it through the server: without
    // it, it says what to add and fails; once the entry is there the administrator logs in (here without a
    // restart: the server never opened the file before). A server
    // on another machine is refused before anything is sent to it.
    void init_printsTheServersEntryAndChecksIt() {
        ServerSchool school(QStringLiteral("C"), false);
        const auto run = school.init();
        QCOMPARE(run.status, 1);
        QVERIFY2(run.out.contains(school.path() + QStringLiteral(" = ") + school.path() +
                                  QStringLiteral("\n{\n\tSecurityDatabase = ") + school.path() + QStringLiteral("\n}")),
                 qPrintable(run.out));
        QVERIFY2(run.err.contains(QStringLiteral("acrescente as linhas acima")), qPrintable(run.err));
        QVERIFY_THROWS_EXCEPTION(
            db::DbError, ServerAccess::login(school.name(), school.administrator(), school.administratorPassword()));
        school.configure();
        const auto login = ServerAccess::login(school.name(), school.administrator(), school.administratorPassword());
        QVERIFY(login.ownAccounts);
        QCOMPARE(login.role, Role::Administrador);

        const auto remote = school.cli({QStringLiteral("init"), QStringLiteral("192.0.2.10:/srv/zavonte/GRADE.FDB")});
        QCOMPARE(remote.status, 2);
        QVERIFY2(remote.err.contains(QStringLiteral("no próprio servidor")), qPrintable(remote.err));
    }

    void init_refusesAnExistingDatabaseAndLeavesItAlone() {
        ServerSchool school;
        QCOMPARE(school.init().status, 0);
        const auto again = school.init();
        QVERIFY(again.status != 0);
        auto admin = ServerAccess::login(school.name(), school.administrator(), school.administratorPassword());
        QCOMPARE(admin.connection->query(QStringLiteral("SELECT USUARIO FROM USUARIO")).size(), 1);
    }

    // The server, not the program, stops a consulting account: every table, generator and DDL statement.
    void consulting_cannotWriteAnyTable() {
        ServerSchool school;
        QCOMPARE(school.init().status, 0);
        auto login = loginWithNewAccount(school, Role::Consulta);
        const QStringList allowed = writesAllowed(*login.connection);
        QVERIFY2(allowed.isEmpty(), qPrintable(allowed.join(QLatin1Char('\n'))));
        // It reads what the views and reports show, but not the users.
        QCOMPARE(login.connection->query(QStringLiteral("SELECT * FROM CABECALHO_REL")).size(), 0);
        try {
            login.connection->query(QStringLiteral("SELECT * FROM USUARIO"));
            QFAIL("a consulting account read the users");
        } catch (const db::DbError& error) {
            QVERIFY(error.isPermissionDenied());
        }
    }

    void coordinator_editsRegistriesButNeitherUsersNorAccounts() {
        ServerSchool school;
        QCOMPARE(school.init().status, 0);
        auto login = loginWithNewAccount(school, Role::Coordenador);
        const QStringList allowed = writesAllowed(*login.connection);
        for (const QString& sql : allowed)
            QVERIFY2(!sql.contains(QLatin1String("USUARIO")) && !sql.contains(QLatin1String("INTRUSO")) &&
                         !sql.contains(QLatin1String("DROP")),
                     qPrintable(sql));
        QVERIFY(allowed.contains(QStringLiteral("DELETE FROM CABECALHO")));
        // Asking for the role that manages accounts, which it does not hold, it sees no account but its own.
        const auto seen = ServerAccess::openForAccounts(*login.connection)
                              ->query(QStringLiteral("SELECT TRIM(SEC$USER_NAME) AS NAME FROM SEC$USERS"));
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.text(0, QStringLiteral("NAME")), login.connection->params().user);
    }

    // An account of the server that is no user of this database, a wrong password, and an unknown name.
    void clientWithoutAccount_getsNothing() {
        ServerSchool school;
        QCOMPARE(school.init().status, 0);
        const QString stranger = uniqueName(QStringLiteral("ESTRANHO"));
        school.asOwner([&](db::Transaction& t) {
            t.execute(QStringLiteral("CREATE USER ") + stranger + QStringLiteral(" PASSWORD 'E1' USING PLUGIN Srp"));
        });
        // The server's own accounts, SYSDBA included, do not open the school's database at all.
        try {
            db::Connection::open({school.name(), QStringLiteral("SYSDBA"), QStringLiteral("kelpstone")});
            QFAIL("SYSDBA opened a school's database");
        } catch (const db::DbError& error) {
            QVERIFY2(error.isLoginRefused(), qPrintable(error.message()));
        }
        try {
            ServerAccess::login(school.name(), stranger, QStringLiteral("E1"));
            QFAIL("an account without a role of this database logged in");
        } catch (const db::DbError& error) {
            QVERIFY2(
                ServerAccess::loginMessage(error).contains(QStringLiteral("O usuário %1 não tem acesso").arg(stranger)),
                qPrintable(error.message()));
        }
        // The command line, which takes the account from ISC_USER, names it too.
        {
            const QByteArray user = qgetenv("ISC_USER"), password = qgetenv("ISC_PASSWORD");
            qputenv("ISC_USER", stranger.toUtf8());
            qputenv("ISC_PASSWORD", "E1");
            const auto run = testsupport::runCli(
                {QStringLiteral("generate"), school.name(), QStringLiteral("--mode"), QStringLiteral("geminada")});
            qputenv("ISC_USER", user);
            qputenv("ISC_PASSWORD", password);
            QCOMPARE(run.status, 1);
            QVERIFY2(run.err.contains(QStringLiteral("O usuário %1 não tem acesso").arg(stranger)),
                     qPrintable(run.err));
        }
        // Even straight through Firebird, with no role, it reads nothing.
        auto bare = db::Connection::open({school.name(), stranger, QStringLiteral("E1")});
        for (const QString& table : db::Schema::tableNames()) {
            try {
                bare->query(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table);
                QFAIL(qPrintable(QStringLiteral("read ") + table));
            } catch (const db::DbError& error) {
                QVERIFY(error.isPermissionDenied());
            }
        }
        const QStringList allowed = writesAllowed(*bare);
        QVERIFY2(allowed.isEmpty(), qPrintable(allowed.join(QLatin1Char('\n'))));
        for (const auto& [user, password] : {std::pair{school.administrator(), QStringLiteral("ERRADA")},
                                             std::pair{uniqueName(QStringLiteral("NINGUEM")), QStringLiteral("X")}}) {
            try {
                ServerAccess::login(school.name(), user, password);
                QFAIL("a wrong login got in");
            } catch (const db::DbError& error) {
                QVERIFY2(error.isLoginRefused(), qPrintable(error.message()));
                QVERIFY(ServerAccess::loginMessage(error).startsWith(QStringLiteral("Usuário ou senha inválidos")));
            }
        }
    }

    // Removed or deactivated: its open connection is ended, no role is left, and it cannot log in again.
    // Activated again, it logs in with its role.
    void removedOrDeactivatedUser_isCutOff() {
        ServerSchool school;
        QCOMPARE(school.init().status, 0);
        const QString leaving = uniqueName(QStringLiteral("SAI"));
        const QString paused = uniqueName(QStringLiteral("PAUSA"));
        addAccount(school, leaving, QStringLiteral("S1"), Role::Coordenador);
        addAccount(school, paused, QStringLiteral("P1"), Role::Consulta);
        auto stillOpen = ServerAccess::login(school.name(), leaving, QStringLiteral("S1"));
        auto pausedOpen = ServerAccess::login(school.name(), paused, QStringLiteral("P1"));

        auto admin = ServerAccess::login(school.name(), school.administrator(), school.administratorPassword());
        auto accounts = ServerAccess::openForAccounts(*admin.connection);
        auto transaction = accounts->begin();
        db::ServerAccounts(*transaction).remove(leaving);
        db::ServerAccounts(*transaction).change(paused, QString(), Role::Consulta, false);
        transaction->commit();

        for (const auto& [user, password] :
             {std::pair{leaving, QStringLiteral("S1")}, std::pair{paused, QStringLiteral("P1")}})
            QVERIFY_THROWS_EXCEPTION(db::DbError, ServerAccess::login(school.name(), user, password));
        for (auto* open : {&stillOpen, &pausedOpen})
            QVERIFY_THROWS_EXCEPTION(db::DbError, open->connection->query(QStringLiteral("SELECT COD FROM CURSOS")));
        // No grant is left behind for a later account of the same name, nor for the paused one.
        for (const QString& user : {leaving, paused}) {
            const auto grants = admin.connection->query(
                QStringLiteral("SELECT 1 AS FOUND FROM RDB$USER_PRIVILEGES WHERE RDB$USER = ?"), {user});
            QCOMPARE(grants.size(), 0);
        }
        auto again = accounts->begin();
        db::ServerAccounts(*again).change(paused, QString(), Role::Consulta, true);
        again->commit();
        QCOMPARE(ServerAccess::login(school.name(), paused, QStringLiteral("P1")).role, Role::Consulta);
    }

    // The school's only administrator can be neither deactivated nor removed nor made a coordinator, not even
    // by the database's owner: the account keeps working.
    void lastAdministrator_isKeptOnTheServer() {
        ServerSchool school;
        QCOMPARE(school.init().status, 0);
        auto owner = ServerAccess::login(school.name(), school.owner(), school.ownerPassword());
        db::Database database(std::move(owner.connection));
        db::UserStore store(database);
        db::UserRecord row = db::UserStore::record(store.initial(), 0);
        QCOMPARE(row.user, school.administrator());
        db::UserRecord inactive = row;
        inactive.active = db::UserStore::activeNo();
        db::UserRecord coordinator = row;
        coordinator.role = db::roleLabel(Role::Coordenador);
        for (const auto& attempt : {std::function<void()>([&] { store.update(inactive); }),
                                    std::function<void()>([&] { store.update(coordinator); }),
                                    std::function<void()>([&] { store.remove(row.code); })}) {
            try {
                attempt();
                QFAIL("the last administrator was let go");
            } catch (const db::DbError& error) {
                QVERIFY2(error.message().contains(QStringLiteral("último ADMINISTRADOR ativo")),
                         qPrintable(error.message()));
            }
        }
        QCOMPARE(ServerAccess::login(school.name(), school.administrator(), school.administratorPassword()).role,
                 Role::Administrador);
    }

    // An account whose password an earlier version stored in capitals: the program's login opens it once with the
    // password typed in small letters, the user sets a new one that keeps its case, and the old one is gone.
    void capitalsPassword_opensOnceThenTheNewOneKeepsItsCase() {
        ServerSchool school;
        QCOMPARE(school.init().status, 0);
        const QString user = uniqueName(QStringLiteral("ANTIGA"));
        addAccount(school, user, QStringLiteral("SEGREDO ANTIGO"), Role::Coordenador);
        const auto typed = ServerAccess::loginTryingCapitals(school.name(), user, QStringLiteral(" segredo antigo"));
        QVERIFY(typed.capitalsPassword);
        QCOMPARE(typed.role, Role::Coordenador);
        ServerAccess::changeOwnPassword(*typed.connection, QStringLiteral("Segredo Novo ß"));
        QVERIFY(
            !ServerAccess::loginTryingCapitals(school.name(), user, QStringLiteral("Segredo Novo ß")).capitalsPassword);
        QVERIFY_THROWS_EXCEPTION(
            db::DbError, ServerAccess::loginTryingCapitals(school.name(), user, QStringLiteral("segredo antigo")));
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 ServerAccess::login(school.name(), user, QStringLiteral("SEGREDO NOVO SS")));
        // A password the login could never take is refused before it reaches the server.
        QVERIFY_THROWS_EXCEPTION(db::DbError, ServerAccess::quotedPassword(QString(65, QLatin1Char('a'))));
    }

    // A school's administrator, straight through isql with the role RDB$ADMIN, reaches the school's own accounts
    // only: SYSDBA, another school's accounts and the server's accounts stay as they were, and the accounts it
    // makes (even one named SYSDBA, even with the admin role) open this school's database and nothing else.
    void schoolAdministrator_reachesOnlyTheSchoolsOwnAccounts() {
        ServerSchool school;
        ServerSchool other(QStringLiteral("B"));
        QCOMPARE(school.init().status, 0);
        QCOMPARE(other.init().status, 0);
        const QString intruder = uniqueName(QStringLiteral("INTRUSO"));
        const QString said =
            isql(school.name(), school.administrator(), school.administratorPassword(), QStringLiteral("RDB$ADMIN"),
                 {QStringLiteral("ALTER USER SYSDBA SET PASSWORD 'Tomado-1' USING PLUGIN Srp; COMMIT;"),
                  QStringLiteral("ALTER USER %1 SET PASSWORD 'Tomado-2' USING PLUGIN Srp; COMMIT;")
                      .arg(other.administrator()),
                  QStringLiteral("ALTER USER %1 SET PASSWORD 'Tomado-3' USING PLUGIN Srp; COMMIT;").arg(other.owner()),
                  QStringLiteral("CREATE USER %1 PASSWORD 'Intruso-4' GRANT ADMIN ROLE USING PLUGIN Srp; COMMIT;")
                      .arg(intruder),
                  QStringLiteral("CREATE USER SYSDBA PASSWORD 'Falso-5' GRANT ADMIN ROLE USING PLUGIN Srp; COMMIT;"),
                  QStringLiteral("CREATE USER %1 PASSWORD 'Tomado-6' GRANT ADMIN ROLE USING PLUGIN Srp; COMMIT;")
                      .arg(other.administrator()),
                  QStringLiteral("SELECT COUNT(*) AS CONTAS FROM SEC$USERS;")});
        // What it made exists, in its own school's database.
        QVERIFY2(opens(school.name(), intruder, QStringLiteral("Intruso-4")), qPrintable(said));
        // The server's SYSDBA keeps its password; the made-up ones open no database of the server's accounts.
        const testsupport::TestDatabase scratch; // a database of the server's own accounts
        const QString shared = scratch.databaseName();
        QVERIFY(opens(shared, QStringLiteral("SYSDBA"), QStringLiteral("kelpstone")));
        for (const QString& password : {QStringLiteral("Tomado-1"), QStringLiteral("Falso-5")})
            QVERIFY(!opens(shared, QStringLiteral("SYSDBA"), password));
        QVERIFY(!opens(shared, intruder, QStringLiteral("Intruso-4")));
        // The other school's accounts keep their passwords, and the intruder gets into nothing of that school.
        QCOMPARE(ServerAccess::login(other.name(), other.administrator(), other.administratorPassword()).role,
                 Role::Administrador);
        QVERIFY(opens(other.name(), other.owner(), other.ownerPassword()));
        for (const QString& password :
             {QStringLiteral("Tomado-2"), QStringLiteral("Tomado-3"), QStringLiteral("Tomado-6")}) {
            QVERIFY(!opens(other.name(), other.administrator(), password));
            QVERIFY(!opens(other.name(), other.owner(), password));
        }
        QVERIFY(!opens(other.name(), intruder, QStringLiteral("Intruso-4")));
        QVERIFY(!opens(other.name(), QStringLiteral("SYSDBA"), QStringLiteral("Falso-5")));
        // Nor is the made-up SYSDBA an administrator of the server's service manager.
        QProcess services;
        services.start(QStringLiteral("fbsvcmgr"),
                       {testsupport::TestDatabase::server() + QStringLiteral(":service_mgr"), QStringLiteral("user"),
                        QStringLiteral("SYSDBA"), QStringLiteral("password"), QStringLiteral("Falso-5"),
                        QStringLiteral("action_display_user")});
        services.waitForFinished(30000);
        const QString listed = QString::fromUtf8(services.readAllStandardOutput());
        QVERIFY2(!listed.contains(QStringLiteral("SYSDBA")), qPrintable(listed));
    }

    // A database made before, whose accounts are the server's: its administrator is told at login what to do, and
    // the program changes no account there (that would hand out the admin role of the whole server).
    void sharedAccountsDatabase_isToldAndChangesNoAccount() {
        QTemporaryDir dir;
        const QString name = testsupport::TestDatabase::databaseNameFor(dir.filePath(QStringLiteral("ANTIGO.FDB")));
        const QString old = uniqueName(QStringLiteral("VELHO"));
        const QString added = uniqueName(QStringLiteral("NOVO"));
        ServerSchool().sysdba([&](db::Transaction& t) {
            t.execute(QStringLiteral("CREATE USER ") + old +
                      QStringLiteral(" PASSWORD 'Velho-1' GRANT ADMIN ROLE USING PLUGIN Srp"));
        });
        {
            auto made = db::Schema::createDatabase({name, QStringLiteral("SYSDBA"), QStringLiteral("kelpstone")});
            for (const QString& statement : ServerAccess::roleStatements())
                made->execute(statement);
            made->execute(QStringLiteral("GRANT ZAVONTE_ADMINISTRADOR TO USER ") + old);
            made->execute(
                QStringLiteral("INSERT INTO USUARIO (CODIGO_USUARIO, USUARIO, SENHA, CONFIRMA, NOME_COMPLETO, "
                               "ATIVO, PAPEL) VALUES (0, ?, '', '', ?, 'SIM', 'ADMINISTRADOR')"),
                {old, old});
        }
        auto login = ServerAccess::login(name, old, QStringLiteral("Velho-1"));
        QVERIFY(!login.ownAccounts);
        db::Database database(std::move(login.connection));
        db::UserStore store(database);
        try {
            store.insert({0, added, QString(), added, QStringLiteral("SIM"), QStringLiteral("CONSULTA"),
                          QStringLiteral("Novo-1")});
            QFAIL("an account was made among the server's accounts");
        } catch (const db::DbError& error) {
            QCOMPARE(error.message(), ServerAccess::sharedAccountsText());
        }
        const testsupport::TestDatabase scratch;
        QVERIFY(!opens(scratch.databaseName(), added, QStringLiteral("Novo-1")));
        QCOMPARE(database.connection().query(QStringLiteral("SELECT USUARIO FROM USUARIO")).size(), 1);
        ServerSchool().sysdba([&](db::Transaction& t) {
            t.execute(QStringLiteral("DROP USER ") + old + QStringLiteral(" USING PLUGIN Srp"));
        });
    }

    // While the administrator makes and changes accounts through the program, no password shows in the log of a
    // trace of the server: neither in the server's own (SYSDBA's, which sees nothing of a school that keeps its
    // accounts) nor in a trace of one of the school's users (who sees only their own connections). Each trace
    // shows what it may see, so an empty log is not what passes.
    void passwords_neverShowInAServerTrace() {
        ServerSchool school;
        QCOMPARE(school.init().status, 0);
        const QString reader = uniqueName(QStringLiteral("LEITOR"));
        addAccount(school, reader, QStringLiteral("Leitor-1"), Role::Consulta);
        Trace server(QStringLiteral("SYSDBA"), QStringLiteral("kelpstone"));
        Trace user(reader, QStringLiteral("Leitor-1"), school.path());

        auto admin = ServerAccess::login(school.name(), school.administrator(), school.administratorPassword());
        db::Database database(std::move(admin.connection));
        db::UserStore store(database);
        const QString name = uniqueName(QStringLiteral("TRACADO"));
        const QStringList secrets = {QStringLiteral("Primeira-Senha-Secreta"), QStringLiteral("Segunda-Senha-Secreta")};
        const int code =
            store.insert({0, name, QString(), name, QStringLiteral("SIM"), QStringLiteral("CONSULTA"), secrets[0]});
        const db::ResultSet rows = store.byActive(QStringLiteral("SIM"));
        db::UserRecord changed;
        for (int row = 0; row < rows.size(); ++row) {
            if (db::UserStore::record(rows, row).code == code)
                changed = db::UserStore::record(rows, row);
        }
        QCOMPARE(changed.code, code);
        changed.newPassword = secrets[1];
        store.update(changed);
        QCOMPARE(ServerAccess::login(school.name(), name, secrets[1]).role, Role::Consulta);

        // Marks each trace can see: the reader's own statement, and SYSDBA's on a database of the server's accounts.
        auto own = ServerAccess::login(school.name(), reader, QStringLiteral("Leitor-1"));
        own.connection->query(QStringLiteral("SELECT 'MARCA_DO_LEITOR' AS M FROM RDB$DATABASE"));
        testsupport::TestDatabase scratch;
        scratch.connect()->query(QStringLiteral("SELECT 'MARCA_DO_SERVIDOR' AS M FROM RDB$DATABASE"));
        QVERIFY2(user.waitFor(QStringLiteral("MARCA_DO_LEITOR")), qPrintable(user.log().right(2000)));
        QVERIFY2(server.waitFor(QStringLiteral("MARCA_DO_SERVIDOR")), qPrintable(server.log().right(2000)));
        for (const Trace* trace : {&server, &user}) {
            for (const QString& secret : secrets)
                QVERIFY2(!trace->log().contains(secret), qPrintable(trace->log()));
        }
        QVERIFY(!server.log().contains(school.path()));
    }

    // The test server is set up as the README sets a school's server up: its own security database refuses remote
    // clients, no database outside its data folder opens, and a school's database holds the school's accounts.
    void testServer_isSetUpAsTheReadmeSays() {
        const QString security = testsupport::TestDatabase::server() + QLatin1Char(':') + serverFolder() +
                                 QStringLiteral("/root/security3.fdb");
        QVERIFY_THROWS_EXCEPTION(
            db::DbError, db::Connection::open({security, QStringLiteral("SYSDBA"), QStringLiteral("kelpstone")}));
        QTemporaryDir outside(QStringLiteral("/var/tmp/zavonte-fora-XXXXXX"));
        const QString file = outside.filePath(QStringLiteral("FORA.FDB"));
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 db::Connection::create({testsupport::TestDatabase::server() + QLatin1Char(':') + file,
                                                         QStringLiteral("SYSDBA"), QStringLiteral("kelpstone")}));
        QVERIFY(!QFile::exists(file));
        ServerSchool school;
        QCOMPARE(school.init().status, 0);
        QVERIFY(ServerAccess::login(school.name(), school.administrator(), school.administratorPassword()).ownAccounts);
    }

    // A server that would talk unencrypted, or authenticate with plain SRP (SHA-1) only, is refused with a
    // message that says why.
    void weakServer_isRefused_data() {
        QTest::addColumn<QByteArray>("wireCrypt");
        QTest::addColumn<QByteArray>("auth");
        QTest::addColumn<QString>("said");
        QTest::newRow("no encryption") << QByteArray("Disabled") << QByteArray("Srp256")
                                       << QStringLiteral("criptografada");
        QTest::newRow("SRP with SHA-1") << QByteArray("Required") << QByteArray("Srp") << QStringLiteral("SRP-256");
    }
    void weakServer_isRefused() {
        QFETCH(QByteArray, wireCrypt);
        QFETCH(QByteArray, auth);
        QFETCH(QString, said);
        PrivateServer server(wireCrypt, auth);
        QVERIFY(server.started());
        QString message;
        try {
            db::Connection::create({server.databaseName(), QStringLiteral("SYSDBA"), QStringLiteral("kelpstone")});
        } catch (const db::DbError& error) {
            message = ServerAccess::loginMessage(error);
        }
        QVERIFY2(message.contains(said), qPrintable(message));
    }

    // The server crashes and comes back: work cut off says the connection was lost (in Portuguese), the next
    // piece of work attaches again by itself and says so; while the server is down, it says it could not.
    void lostServer_isSaidAndAttachedToAgain() {
        PrivateServer server;
        QVERIFY(server.started());
        auto connection =
            db::Connection::create({server.databaseName(), QStringLiteral("SYSDBA"), QStringLiteral("kelpstone")});
        connection->execute(QStringLiteral("CREATE TABLE T (A INTEGER)"));
        QList<bool> reconnections;
        connection->setReconnectHandler([&](bool ok) { reconnections << ok; });

        auto cutOff = connection->begin();
        cutOff->execute(QStringLiteral("INSERT INTO T (A) VALUES (1)"));
        QVERIFY(server.kill());
        try {
            cutOff->execute(QStringLiteral("INSERT INTO T (A) VALUES (2)"));
            QFAIL("a statement ran on a killed server");
        } catch (const db::DbError& error) {
            QVERIFY(error.isConnectionLost());
            QCOMPARE(error.message(), QStringLiteral("A conexão com o servidor do banco de dados foi perdida."));
        }
        cutOff.reset();
        try {
            connection->query(QStringLiteral("SELECT COUNT(*) AS N FROM T"));
            QFAIL("a query ran with the server down");
        } catch (const db::DbError& error) {
            QVERIFY(error.isConnectionLost());
            QVERIFY2(error.message().contains(QStringLiteral("não pôde ser restabelecida")),
                     qPrintable(error.message()));
        }
        QCOMPARE(reconnections, QList<bool>{false});

        QVERIFY(server.resume());
        const auto rows = connection->query(QStringLiteral("SELECT COUNT(*) AS N FROM T"));
        QCOMPARE(rows.integer(0, QStringLiteral("N")), 0); // the cut-off insert was never kept
        QCOMPARE(reconnections, (QList<bool>{false, true}));
    }

    void databaseWithoutTheSchema_isRefusedAtLogin() {
        QTemporaryDir dir;
        const QString name = testsupport::TestDatabase::databaseNameFor(dir.filePath(QStringLiteral("VAZIO.FDB")));
        db::Connection::create({name, QStringLiteral("SYSDBA"), QStringLiteral("kelpstone")});
        try {
            ServerAccess::login(name, QStringLiteral("SYSDBA"), QStringLiteral("kelpstone"));
            QFAIL("an empty database was opened");
        } catch (const db::DbError& error) {
            QVERIFY2(ServerAccess::loginMessage(error).contains(QStringLiteral("não é um banco de dados do Zavonte")),
                     qPrintable(error.message()));
        }
    }

    void accountNames_thatCannotBeServerAccountsAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << QStringLiteral("MARIA") << true;
        QTest::newRow("lower case becomes capitals") << QStringLiteral("joana_2") << true;
        QTest::newRow("quote") << QStringLiteral("A' OR '1") << false;
        QTest::newRow("space") << QStringLiteral("JOSE SILVA") << false;
        QTest::newRow("accent") << QStringLiteral("JOÃO") << false;
        QTest::newRow("digit first") << QStringLiteral("1ADMIN") << false;
        QTest::newRow("SYSDBA") << QStringLiteral("sysdba") << false;
        QTest::newRow("too long") << QString(32, QLatin1Char('A')) << false;
    }
    void accountNames_thatCannotBeServerAccountsAreRefused() {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        bool ok = true;
        try {
            ServerAccess::checkedName(name);
        } catch (const db::DbError&) {
            ok = false;
        }
        QCOMPARE(ok, accepted);
        QCOMPARE(ServerAccess::quotedPassword(QStringLiteral("A'B")), QStringLiteral("'A''B'"));
    }
};

QTEST_GUILESS_MAIN(ServerAccessTest)
#include "ServerAccessTest.moc"
