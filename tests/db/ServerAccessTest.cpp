#include "db/ServerAccess.hpp"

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
        school.sysdba(school.name(), [&](db::Transaction& t) {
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
        QVERIFY_THROWS_EXCEPTION(
            db::DbError,
            ServerAccess::openForAccounts(*login.connection)->query(QStringLiteral("SELECT 1 AS A FROM PLG$SRP_VIEW")));
    }

    // An account of the server that is no user of this database, a wrong password, and an unknown name.
    void clientWithoutAccount_getsNothing() {
        ServerSchool school;
        QCOMPARE(school.init().status, 0);
        const QString stranger = uniqueName(QStringLiteral("ESTRANHO"));
        school.sysdba([&](db::Transaction& t) {
            t.execute(QStringLiteral("CREATE USER ") + stranger + QStringLiteral(" PASSWORD 'E1' USING PLUGIN Srp"));
        });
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
                {QStringLiteral("generate"), school.name(), QStringLiteral("--mode"), QStringLiteral("germinada")});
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

    // Removed: its open connection is ended and it cannot log in again. Deactivated: it cannot log in.
    void removedUser_canNoLongerConnect() {
        ServerSchool school;
        QCOMPARE(school.init().status, 0);
        const QString leaving = uniqueName(QStringLiteral("SAI"));
        const QString paused = uniqueName(QStringLiteral("PAUSA"));
        addAccount(school, leaving, QStringLiteral("S1"), Role::Coordenador);
        addAccount(school, paused, QStringLiteral("P1"), Role::Consulta);
        auto stillOpen = ServerAccess::login(school.name(), leaving, QStringLiteral("S1"));

        auto admin = ServerAccess::login(school.name(), school.administrator(), school.administratorPassword());
        auto accounts = ServerAccess::openForAccounts(*admin.connection);
        auto transaction = accounts->begin();
        db::ServerAccounts(*transaction).remove(leaving);
        db::ServerAccounts(*transaction).change(paused, QString(), Role::Consulta, false);
        transaction->commit();

        for (const auto& [user, password] :
             {std::pair{leaving, QStringLiteral("S1")}, std::pair{paused, QStringLiteral("P1")}})
            QVERIFY_THROWS_EXCEPTION(db::DbError, ServerAccess::login(school.name(), user, password));
        QVERIFY_THROWS_EXCEPTION(db::DbError, stillOpen.connection->query(QStringLiteral("SELECT COD FROM CURSOS")));
        // No grant is left behind for a later account of the same name.
        const auto grants = admin.connection->query(
            QStringLiteral("SELECT 1 AS FOUND FROM RDB$USER_PRIVILEGES WHERE RDB$USER = ?"), {leaving});
        QCOMPARE(grants.size(), 0);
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
        ServerSchool school;
        db::Connection::create({school.name(), school.owner(), school.ownerPassword()});
        try {
            ServerAccess::login(school.name(), school.owner(), school.ownerPassword());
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
