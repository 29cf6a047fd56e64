#include <functional>

#include <QTemporaryDir>
#include <QTest>
#include <QTime>

#include "db/Database.hpp"
#include "db/Schema.hpp"

#include "support/TestDatabase.hpp"

class ConnectionTest : public QObject {
    Q_OBJECT

private slots:
    void boundValues_roundTripQuotesAccentsTimesAndNulls() {
        testsupport::TestDatabase fixture;
        auto connection = fixture.connect();
        const QString name = QStringLiteral("D'ÁVILA ÇÃO");
        connection->execute(QStringLiteral("INSERT INTO CURSOS (COD, CURSO, SIGLA) VALUES (0, ?, ?)"),
                            {name, QVariant()});
        connection->execute(QStringLiteral("INSERT INTO TURNO_HORARIO (COD, HORA_INICIAL, HORA_FINAL, COD_AUTO) "
                                           "VALUES (?, ?, ?, 0)"),
                            {1, QTime(7, 0), QTime(7, 50)});
        const auto courses = connection->query(QStringLiteral("SELECT * FROM CURSOS WHERE CURSO = ?"), {name});
        QCOMPARE(courses.size(), 1);
        QCOMPARE(courses.text(0, QStringLiteral("CURSO")), name);
        QVERIFY(courses.value(0, QStringLiteral("SIGLA")).isNull());
        QCOMPARE(courses.integer(0, QStringLiteral("COD")), 1);
        const auto timeSlots = connection->query(QStringLiteral("SELECT HORA_INICIAL, HORA_FINAL FROM TURNO_HORARIO"));
        QCOMPARE(timeSlots.value(0, QStringLiteral("HORA_INICIAL")).toTime(), QTime(7, 0));
        QCOMPARE(timeSlots.value(0, QStringLiteral("HORA_FINAL")).toTime(), QTime(7, 50));
    }

    void seed_holdsThreeShiftsAndTheCurrentPeriod() {
        testsupport::TestDatabase fixture;
        auto connection = fixture.connect();
        const auto shifts = connection->query(QStringLiteral("SELECT * FROM TURNO ORDER BY COD"));
        QCOMPARE(shifts.size(), 3);
        QCOMPARE(shifts.text(0, QStringLiteral("NOME")), QStringLiteral("MATUTINO"));
        QCOMPARE(shifts.text(2, QStringLiteral("NOME")), QStringLiteral("NOTURNO"));
        QCOMPARE(shifts.text(1, QStringLiteral("SEGUNDA")), QStringLiteral("S"));
        QCOMPARE(shifts.text(1, QStringLiteral("SABADO")), QStringLiteral("N"));
        const auto period = connection->query(QStringLiteral("SELECT * FROM PERIODO_ANO"));
        QCOMPARE(period.size(), 1);
        QCOMPARE(period.integer(0, QStringLiteral("PERIODO")), 1);
        QCOMPARE(period.integer(0, QStringLiteral("ANO")), QDate::currentDate().year());
        QCOMPARE(period.text(0, QStringLiteral("PADRAO")), QStringLiteral("S"));
        connection->execute(QStringLiteral("INSERT INTO PROFESSOR_HOR_INV (COD) VALUES (1)"));
        QCOMPARE(connection->query(QStringLiteral("SELECT CHECK_SEG FROM PROFESSOR_HOR_INV")).text(0, "CHECK_SEG"),
                 QStringLiteral("N"));
    }

    void nextKey_isTheKeyTheNextInsertReceives() {
        testsupport::TestDatabase fixture;
        db::Database& database = fixture.database();
        QCOMPARE(database.nextKey(db::Generator::Cursos), 1);
        QCOMPARE(database.nextKey(db::Generator::Cursos), 1); // reading does not advance
        QCOMPARE(database.nextKey(db::Generator::Turno), 4);  // three seeded shifts
        database.connection().execute(QStringLiteral("INSERT INTO CURSOS (COD, CURSO) VALUES (77, 'A')"));
        QCOMPARE(database.connection().query("SELECT COD FROM CURSOS").integer(0, "COD"), 1);
        QCOMPARE(database.nextKey(db::Generator::Cursos), 2);
        const auto returned = database.connection().query(
            QStringLiteral("INSERT INTO CURSOS (COD, CURSO) VALUES (0, 'B') RETURNING COD"));
        QCOMPARE(returned.integer(0, QStringLiteral("COD")), 2);
    }

    void inTransaction_rollsBackOnFailureAndCountsEveryTransaction() {
        testsupport::TestDatabase fixture;
        db::Database& database = fixture.database();
        QVERIFY_THROWS_EXCEPTION(db::DbError, database.inTransaction([](db::Transaction& t) {
            t.execute(QStringLiteral("INSERT INTO CURSOS (COD, CURSO) VALUES (0, 'A')"));
            t.execute(QStringLiteral("INSERT INTO CURSOS (COD) VALUES (0)")); // CURSO is required
        }));
        QCOMPARE(database.connection().query(QStringLiteral("SELECT * FROM CURSOS")).size(), 0);
        database.inTransaction(
            [](db::Transaction& t) { t.execute(QStringLiteral("INSERT INTO CURSOS (COD, CURSO) VALUES (0, 'A')")); });
        QCOMPARE(database.connection().query(QStringLiteral("SELECT * FROM CURSOS")).size(), 1);
        QCOMPARE(database.transactionCount(), 2);
    }

    void failingFetch_leavesNoStatementNorTransactionOpen() {
        testsupport::TestDatabase fixture;
        auto connection = fixture.connect();
        // Row 300 divides by zero: the cursor is open and has delivered rows when the error comes.
        const auto numbers = [](const QString& divisor) {
            return QStringLiteral("WITH RECURSIVE N (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N "
                                  "WHERE I < 400) SELECT 1 / (%1 - I) AS Q FROM N")
                .arg(divisor);
        };
        for (int i = 0; i < 20; ++i)
            QVERIFY_THROWS_EXCEPTION(db::DbError, connection->query(numbers(QStringLiteral("300"))));
        {
            auto transaction = connection->begin();
            auto statement = transaction->prepare(numbers(QStringLiteral("CAST(? AS INTEGER)")));
            QVERIFY_THROWS_EXCEPTION(db::DbError, statement->query({300}));
            // The failed fetch closed its cursor: the same statement opens a new one.
            QCOMPARE(statement->query({1000}).size(), 400);
            transaction->commit();
        }
        const auto open = connection->query(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM MON$STATEMENTS S WHERE S.MON$ATTACHMENT_ID = CURRENT_CONNECTION) AS S, "
            "(SELECT COUNT(*) FROM MON$TRANSACTIONS T WHERE T.MON$ATTACHMENT_ID = CURRENT_CONNECTION) AS T "
            "FROM RDB$DATABASE"));
        QCOMPARE(open.integer(0, QStringLiteral("S")), 1); // this one
        QCOMPARE(open.integer(0, QStringLiteral("T")), 1);
    }

    void statement_afterItsTransactionEnded_isRefused_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("kept");
        QTest::newRow("commit") << "commit" << 1;
        QTest::newRow("rollback") << "rollback" << 0;
        QTest::newRow("rollback after a failed statement") << "failure" << 0;
        QTest::newRow("transaction destroyed") << "destroyed" << 0;
        QTest::newRow("connection closed") << "closed" << 0;
    }
    void statement_afterItsTransactionEnded_isRefused() {
        QFETCH(QString, end);
        QFETCH(int, kept);
        testsupport::TestDatabase fixture;
        auto connection = fixture.connect();
        auto transaction = connection->begin();
        auto insert = transaction->prepare(QStringLiteral("INSERT INTO CURSOS (COD, CURSO) VALUES (0, ?)"));
        auto count = transaction->prepare(QStringLiteral("SELECT COUNT(*) AS N FROM CURSOS"));
        insert->execute({QStringLiteral("A")});
        QCOMPARE(count->query().integer(0, QStringLiteral("N")), 1);
        if (end == QLatin1String("commit")) {
            transaction->commit();
        } else if (end == QLatin1String("rollback")) {
            transaction->rollback();
        } else if (end == QLatin1String("failure")) {
            QVERIFY_THROWS_EXCEPTION(db::DbError, insert->execute({QVariant()})); // CURSO is required
            transaction->rollback();
        } else if (end == QLatin1String("destroyed")) {
            transaction.reset();
        } else {
            connection.reset();
        }

        const QString refusal =
            QStringLiteral("A transação do banco de dados já terminou; a instrução não foi executada.");
        const auto refused = [&](const std::function<void()>& use) {
            try {
                use();
            } catch (const db::DbError& error) {
                return error.message() == refusal;
            }
            return false;
        };
        QVERIFY(refused([&] { insert->execute({QStringLiteral("B")}); }));
        QVERIFY(refused([&] { count->query(); }));
        if (transaction) {
            QVERIFY(!transaction->isActive());
            QVERIFY(refused([&] { transaction->execute(QStringLiteral("DELETE FROM CURSOS")); }));
            QVERIFY(refused([&] { transaction->query(QStringLiteral("SELECT * FROM CURSOS")); }));
            QVERIFY(refused([&] { transaction->prepare(QStringLiteral("SELECT * FROM CURSOS")); }));
            QVERIFY(refused([&] { transaction->commit(); }));
            transaction->rollback(); // ending twice is harmless
        }
        QCOMPARE(fixture.connect()->query(QStringLiteral("SELECT COUNT(*) AS N FROM CURSOS")).integer(0, "N"), kept);
    }

    void openCloseCycles_leaveNoAttachmentBehind() {
        testsupport::TestDatabase fixture;
        for (int i = 0; i < 30; ++i) {
            // The connection goes first, with its transactions and a prepared statement still held.
            auto connection = fixture.connect();
            auto writing = connection->begin();
            auto insert = writing->prepare(QStringLiteral("INSERT INTO CURSOS (COD, CURSO) VALUES (0, ?)"));
            insert->execute({QStringLiteral("CURSO %1").arg(i)});
            auto reading = connection->beginRead();
            QCOMPARE(reading->query(QStringLiteral("SELECT COD FROM TURNO")).size(), 3);
            if (i % 3 == 0)
                writing->commit();
            else if (i % 3 == 1)
                QVERIFY_THROWS_EXCEPTION(db::DbError, insert->execute({QVariant()}));
            connection.reset();
            QVERIFY_THROWS_EXCEPTION(db::DbError, insert->execute({QStringLiteral("TARDE")}));
            QVERIFY_THROWS_EXCEPTION(db::DbError, reading->query(QStringLiteral("SELECT COD FROM TURNO")));
        }
        auto observer = fixture.connect();
        const auto attachments =
            observer->query(QStringLiteral("SELECT COUNT(*) AS N FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"));
        QCOMPARE(attachments.integer(0, QStringLiteral("N")), 1); // the observer
        QCOMPARE(observer->query(QStringLiteral("SELECT COUNT(*) AS N FROM CURSOS")).integer(0, "N"), 10);
    }

    void retryPath_replacesTheFirstProgramFilesIgnoringCase_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "/opt/zavonte/GRADE.FDB"
                               << "/opt/zavonte/GRADE.FDB";
        QTest::newRow("windows") << "C:\\Program Files\\Z\\GRADE.FDB"
                                 << "C:\\Arquivos de programas\\Z\\GRADE.FDB";
        QTest::newRow("case") << "/x/PROGRAM FILES/GRADE.FDB"
                              << "/x/Arquivos de programas/GRADE.FDB";
        QTest::newRow("first only") << "/Program Files/Program Files/G"
                                    << "/Arquivos de programas/Program Files/G";
    }
    void retryPath_replacesTheFirstProgramFilesIgnoringCase() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(db::DatabaseOpener::retryPath(path), expected);
    }

    void opener_triesTheArquivosDeProgramasPathSecond() {
        testsupport::TestDatabase fixture;
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("Arquivos de programas/z"));
        QFile::copy(fixture.path(), dir.filePath(QStringLiteral("Arquivos de programas/z/GRADE.FDB")));
        QDir(dir.path()).mkpath(QStringLiteral("Program Files/z"));
        db::DatabaseOpener opener;
        QVERIFY(opener.open(db::Settings(dir.filePath(QStringLiteral("Program Files/z")))) != nullptr);

        QTemporaryDir empty;
        QVERIFY(opener.open(db::Settings(empty.path())) == nullptr);
        QVERIFY(!opener.lastError().isEmpty());
        const QStringList lines = db::DatabaseOpener::failureMessage().split(QStringLiteral("\r\r"));
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], QStringLiteral("Erro na conexão com o BANCO DE DADOS. Possíveis Causas:"));
        QCOMPARE(lines[5], QStringLiteral("     * O Usuário é Inválido."));
    }

    void fixture_runsOnTheTestServerWhenOneIsNamed() {
        testsupport::TestDatabase fixture;
        const auto protocol = fixture.connect()->query(QStringLiteral(
            "SELECT MON$REMOTE_PROTOCOL AS P FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
        QCOMPARE(protocol.value(0, QStringLiteral("P")).isNull(), testsupport::TestDatabase::server().isEmpty());
    }

    void schemaStatements_honourSetTerm() {
        const auto statements = db::Schema::statements(QStringLiteral(
            "-- c\nCREATE TABLE A (X INTEGER);\nSET TERM ^ ;\nCREATE TRIGGER T FOR A BEFORE INSERT AS\nBEGIN\n"
            "  NEW.X = 1;\nEND^\nSET TERM ; ^\nINSERT INTO A VALUES (1);\nCOMMIT;\n"));
        QCOMPARE(statements.size(), 3);
        QVERIFY(statements[1].contains(QStringLiteral("NEW.X = 1;")));
        QVERIFY(statements[1].endsWith(QStringLiteral("END")));
    }
};

QTEST_GUILESS_MAIN(ConnectionTest)
#include "ConnectionTest.moc"
