#include <thread>

#include <QTest>

#include "db/GenerationService.hpp"
#include "db/ResultQueries.hpp"
#include "db/SnapshotLoader.hpp"
#include "db/TimetableWriter.hpp"
#include "generation/Generator.hpp"

#include "support/CliRun.hpp"
#include "support/SmallSchool.hpp"
#include "support/TestDatabase.hpp"

using testsupport::SmallSchool;
using testsupport::TestDatabase;

namespace {

int count(db::Connection& connection, const QString& table, int period, int year) {
    return connection.query("SELECT COUNT(*) AS N FROM " + table + " WHERE SEM_PER = ? AND ANO = ?", {period, year})
        .integer(0, "N");
}

generation::Result compute(db::Database& database, generation::Mode mode) {
    generation::GenerationOptions options;
    options.mode = mode;
    return db::GenerationService(database).compute(1, 2026, options);
}

} // namespace

class GenerationStoreTest : public QObject {
    Q_OBJECT

private slots:
    void snapshot_readsTheRegistriesAndOnlyTheClassesOfThePeriod() {
        TestDatabase fixture;
        SmallSchool::write(fixture.database().connection(), 2026, {{"MATEMATICA", 4, "ANA D'AVILA"}});
        fixture.database().connection().execute(
            "INSERT INTO TURMA (COD, COD_CURSO, CURSO, COD_SERIE, SERIE, NOME, TURNO, SEM_PER, ANO) "
            "SELECT 0, COD_CURSO, CURSO, COD_SERIE, SERIE, '1B', TURNO, 2, 2026 FROM TURMA");
        const auto snapshot = db::SnapshotLoader(fixture.database().connection()).load(1, 2026);
        QCOMPARE(snapshot.turmas.size(), size_t(1));
        QCOMPARE(snapshot.turmas[0].nome, std::string("1A"));
        const auto& morning = *std::find_if(snapshot.turnos.begin(), snapshot.turnos.end(),
                                            [](const auto& s) { return s.nome == "MATUTINO"; });
        QCOMPARE(morning.horarios.size(), size_t(5));
        QCOMPARE(morning.horarios[1].horaInicial, std::string("07:50"));
        QCOMPARE(snapshot.series.at(0).horarios.size(), size_t(5));
        QCOMPARE(snapshot.series.at(0).horarios[0].check[generation::Segunda], std::string("S"));
        QCOMPARE(snapshot.turmas[0].disciplinas->at(0).nomeProfessor, std::string("ANA D'AVILA"));
    }

    // Two classes share one series, each with its own teachers: every mode places both classes' lessons, each
    // with its class's teacher, and counts the pending items and the hours per class and teacher.
    void twoClassesOfOneSeries_eachWithItsOwnTeachers() {
        TestDatabase fixture;
        db::Database& database = fixture.database();
        db::Connection& connection = database.connection();
        SmallSchool::write(connection, 2026, {{"MATEMATICA", 4, "ANA"}, {"HISTORIA", 3, "BETO"}, {"FISICA", 2, "ANA"}});
        connection.execute("INSERT INTO TURMA (COD, COD_CURSO, CURSO, COD_SERIE, SERIE, NOME, TURNO, SIGLA_CURSO, "
                           "SEM_PER, ANO) SELECT 0, COD_CURSO, CURSO, COD_SERIE, SERIE, '1B', TURNO, SIGLA_CURSO, "
                           "SEM_PER, ANO FROM TURMA");
        for (const char* name : {"CAIO", "DINA"})
            connection.execute("INSERT INTO PROFESSOR (COD, PROFESSOR, MAT_AULA, VESP_AULA, NOT_AULA, MATUTINO, "
                               "VESPERTINO, NOTURNO, DESATIVADO) VALUES (0, ?, 25, 0, 0, 'S', 'N', 'N', 'N')",
                               {name});
        connection.execute(
            "INSERT INTO TURMA_PROFESSOR (COD_TURMA, COD_CARGA, COD_PROFESSOR, NOME_PROFESSOR) SELECT T.COD, "
            "SMD.COD_CARGA, P.COD, P.PROFESSOR FROM TURMA T, SERIE_MODULO_DISCIPLINA SMD, PROFESSOR P WHERE "
            "T.NOME = '1B' AND P.PROFESSOR = IIF(SMD.DISCIPLINA = 'HISTORIA', 'DINA', 'CAIO')");
        // The snapshot gives each class the series' loads with its own teachers.
        const auto snapshot = db::SnapshotLoader(connection).load(1, 2026);
        QCOMPARE(snapshot.turmas.size(), size_t(2));
        QCOMPARE(snapshot.turmas[1].disciplinas->at(0).nomeProfessor, std::string("CAIO")); // FISICA, by name
        QCOMPARE(snapshot.turmas[0].disciplinas->at(0).nomeProfessor, std::string("ANA"));

        db::GenerationService service(database);
        for (auto mode : {generation::Mode::Geminada, generation::Mode::NaoGeminada, generation::Mode::Distribuida}) {
            const auto result = compute(database, mode);
            QCOMPARE(result.summary.lessonsPlaced, 18);
            service.store(result, 1, 2026, mode);
            QMap<QString, QStringList> itemsOf; // class to "subject=teacher"
            const auto items = connection.query("SELECT NIVEL_CURSO, DISCIPLINA, NOME_PROFESSOR FROM GERAR_HORARIOS "
                                                "WHERE SEM_PER = 1 AND ANO = 2026 ORDER BY NIVEL_CURSO, DISCIPLINA");
            for (int r = 0; r < items.size(); ++r)
                itemsOf[items.text(r, "NIVEL_CURSO")]
                    << items.text(r, "DISCIPLINA") + "=" + items.text(r, "NOME_PROFESSOR");
            QCOMPARE(itemsOf.value("1A"), (QStringList{"FISICA=ANA", "HISTORIA=BETO", "MATEMATICA=ANA"}));
            QCOMPARE(itemsOf.value("1B"), (QStringList{"FISICA=CAIO", "HISTORIA=DINA", "MATEMATICA=CAIO"}));
            // Every lesson of a class's grid has that class's teacher.
            QMap<QString, QMap<QString, int>> lessons; // class to teacher to lessons
            const auto rows = connection.query("SELECT * FROM CABECALHO WHERE SEM_PER = 1 AND ANO = 2026 AND "
                                               "HORARIO <> 'Horario'");
            for (int r = 0; r < rows.size(); ++r)
                for (const char* day : {"PROF_SEG", "PROF_TER", "PROF_QUA", "PROF_QUI", "PROF_SEX"})
                    if (!rows.text(r, day).isEmpty())
                        ++lessons[rows.text(r, "NIVEL_CURSO")][rows.text(r, day)];
            QCOMPARE(lessons.value("1A"), (QMap<QString, int>{{"ANA", 6}, {"BETO", 3}}));
            QCOMPARE(lessons.value("1B"), (QMap<QString, int>{{"CAIO", 6}, {"DINA", 3}}));
            QMap<QString, int> hours;
            const auto counted = connection.query(
                "SELECT PROFESSOR, TOTAL_HORAS FROM CONTAB_HORAS_PROF WHERE SEM_PER = 1 AND ANO = 2026");
            for (int r = 0; r < counted.size(); ++r)
                hours[counted.text(r, "PROFESSOR")] = counted.integer(r, "TOTAL_HORAS");
            QCOMPARE(hours, (QMap<QString, int>{{"ANA", 6}, {"BETO", 3}, {"CAIO", 6}, {"DINA", 3}}));
        }
        // The wanted hours add up the loads of both classes per teacher.
        QMap<QString, int> wanted;
        const auto rows = db::ResultQueries(connection).wantedHours("1", "2026");
        for (int r = 0; r < rows.size(); ++r)
            wanted[rows.text(r, "NOME_PROFESSOR")] = rows.integer(r, "QTD_AULA");
        QCOMPARE(wanted, (QMap<QString, int>{{"ANA", 6}, {"BETO", 3}, {"CAIO", 6}, {"DINA", 3}}));
    }

    void store_replacesOnlyThePeriodAndYearOfTheRun() {
        TestDatabase fixture;
        db::Database& database = fixture.database();
        SmallSchool::write(database.connection(), 2026,
                           {{"MATEMATICA", 4, "ANA"}, {"HISTORIA", 3, "BETO"}, {"FISICA", 2, "ANA"}});
        database.connection().execute(
            "INSERT INTO CABECALHO (HORARIO, SEM_PER, ANO, COD_AUTO) VALUES ('x', 2, 2026, 0)");
        database.connection().execute("INSERT INTO GERAR_HORARIOS (COD, COD_CURSO, CURSO, NIVEL_CURSO, COD_SERIE, "
                                      "SERIE, TURNO, NOME_PROFESSOR, QTD_AULA, COD_PROF, COD_DISCIPLINA, SEM_PER, ANO, "
                                      "DISCIPLINA) VALUES (1, 1, 'C', 'N', 1, 'S', 'T', 'P', 1, 1, 1, 1, 2025, 'D')");
        db::GenerationService service(database);
        for (auto mode : {generation::Mode::Geminada, generation::Mode::NaoGeminada}) {
            const auto result = compute(database, mode);
            QCOMPARE(result.summary.lessonsPlaced, 9);
            service.store(result, 1, 2026, mode);
            QCOMPARE(count(database.connection(), "CABECALHO", 1, 2026), 6); // header and five slot rows
            QCOMPARE(count(database.connection(), "GERAR_HORARIOS", 1, 2026), 3);
            QCOMPARE(count(database.connection(), "CONTAB_HORAS_PROF", 1, 2026), 2);
            QVERIFY(count(database.connection(), "CABECALHO_INDIV", 1, 2026) > 0);
            QVERIFY(count(database.connection(), "CABECALHO_REL", 1, 2026) > 0);
            QVERIFY(count(database.connection(), "CABECALHO_IND_REL", 1, 2026) > 0);
        }
        QCOMPARE(count(database.connection(), "CABECALHO", 2, 2026), 1);
        QCOMPARE(count(database.connection(), "GERAR_HORARIOS", 1, 2025), 1);
        const auto keys = database.connection().query(
            "SELECT COD_AUTO, HORARIO FROM CABECALHO WHERE SEM_PER = 1 AND ANO = 2026 ORDER BY COD_AUTO");
        QCOMPARE(keys.text(0, "HORARIO"), QStringLiteral("Horario"));
        QCOMPARE(keys.text(1, "HORARIO"), QStringLiteral("07:00 - 07:50"));
    }

    // 26 lessons for 25 slots: pending items keep their reason, placed ones have none.
    void store_keepsTheReasonOfEveryPendingItem() {
        TestDatabase fixture;
        db::Database& database = fixture.database();
        SmallSchool::write(database.connection(), 2026,
                           {{"MATEMATICA", 5, "ANA"},
                            {"HISTORIA", 5, "BETO"},
                            {"ARTES", 5, "CAIO"},
                            {"QUIMICA", 5, "DINA"},
                            {"BIOLOGIA", 5, "EDU"},
                            {"FISICA", 1, "FABIO"}});
        db::GenerationService service(database);
        for (auto mode : {generation::Mode::Geminada, generation::Mode::NaoGeminada, generation::Mode::Distribuida}) {
            service.store(compute(database, mode), 1, 2026, mode);
            const auto rows = database.connection().query(
                "SELECT ALOCADA, MOTIVO FROM GERAR_HORARIOS WHERE SEM_PER = 1 AND ANO = 2026 ORDER BY ALOCADA");
            QCOMPARE(rows.size(), 6);
            QCOMPARE(rows.text(0, "ALOCADA"), QStringLiteral("N"));
            for (int row = 0; row < rows.size(); ++row)
                QCOMPARE(rows.rows()[row].at(1).isNull(), rows.text(row, "ALOCADA") == QStringLiteral("S"));
        }

        // A database made before reasons were stored gets the column at its next run.
        database.connection().execute("ALTER TABLE GERAR_HORARIOS DROP MOTIVO");
        service.store(compute(database, generation::Mode::Distribuida), 1, 2026, generation::Mode::Distribuida);
        QVERIFY(!database.connection()
                     .query("SELECT MOTIVO FROM GERAR_HORARIOS WHERE SEM_PER = 1 AND ALOCADA = 'N'")
                     .text(0, "MOTIVO")
                     .isEmpty());
    }

    void store_failingMidwayKeepsThePreviousTimetable() {
        TestDatabase fixture;
        db::Database& database = fixture.database();
        SmallSchool::write(database.connection(), 2026, {{"MATEMATICA", 4, "ANA"}});
        db::GenerationService service(database);
        service.store(compute(database, generation::Mode::Geminada), 1, 2026, generation::Mode::Geminada);
        const auto before =
            database.connection().query("SELECT * FROM CABECALHO WHERE SEM_PER = 1 AND ANO = 2026 ORDER BY COD_AUTO");

        auto broken = compute(database, generation::Mode::NaoGeminada);
        // A slot too long for HORARIO in the teachers' rows: the store fails after the class rows are written.
        for (generation::ShiftInfo& shift : broken.turnos)
            for (generation::TimeSlot& slot : shift.horarios)
                slot.horaInicial = std::string(300, 'x');
        QVERIFY_THROWS_EXCEPTION(db::DbError, service.store(broken, 1, 2026, generation::Mode::NaoGeminada));
        const auto after =
            database.connection().query("SELECT * FROM CABECALHO WHERE SEM_PER = 1 AND ANO = 2026 ORDER BY COD_AUTO");
        QCOMPARE(after.rows(), before.rows());
        QCOMPARE(count(database.connection(), "CABECALHO_INDIV", 1, 2026) > 0, true);
    }

    // Lessons locked (as zavonte-cli edit does, on another connection) while a run computes: the run refuses to
    // store, saying why, and the locks stay; a run started after them keeps them.
    void store_afterAnEditDuringTheRun_refusesAndKeepsTheLocks() {
        TestDatabase fixture;
        db::Database& database = fixture.database();
        SmallSchool::write(database.connection(), 2026, {{"MATEMATICA", 4, "ANA"}, {"HISTORIA", 2, "BETO"}});
        db::GenerationService(database).store(compute(database, generation::Mode::Geminada), 1, 2026,
                                              generation::Mode::Geminada);
        QCOMPARE(count(database.connection(), "AULA_FIXADA", 1, 2026), 0);

        db::GenerationService running(database);
        generation::GenerationOptions options;
        options.mode = generation::Mode::Geminada;
        const generation::Result result = running.compute(1, 2026, options);
        const auto locked = testsupport::runCli(
            {"edit", fixture.databaseName(), "--period", "1", "--year", "2026", "lock", "--class", "1A", "--all"});
        QVERIFY2(locked.status == 0, qPrintable(locked.err));
        const int locks = count(database.connection(), "AULA_FIXADA", 1, 2026);
        QVERIFY(locks > 0);

        try {
            running.store(result, 1, 2026, generation::Mode::Geminada);
            QFAIL("a run stored over the locks made while it ran");
        } catch (const db::DbError& error) {
            QVERIFY2(error.userText().contains(QStringLiteral("a grade foi alterada durante a geração")),
                     qPrintable(error.userText()));
        }
        QCOMPARE(count(database.connection(), "AULA_FIXADA", 1, 2026), locks);

        db::GenerationService again(database);
        again.store(again.compute(1, 2026, options), 1, 2026, generation::Mode::Geminada);
        QCOMPARE(count(database.connection(), "AULA_FIXADA", 1, 2026), locks);
    }

    void store_twoRunsAtOnceNeverMix() {
        TestDatabase fixture;
        db::Database& database = fixture.database();
        SmallSchool::write(database.connection(), 2026, {{"MATEMATICA", 4, "ANA"}, {"HISTORIA", 2, "BETO"}});
        const auto first = compute(database, generation::Mode::Geminada);
        const auto second = compute(database, generation::Mode::NaoGeminada);

        // The first run holds its lock row, uncommitted, while the second one starts writing.
        db::Database other(fixture.connect());
        auto holding = other.connection().begin();
        holding->execute("UPDATE OR INSERT INTO GERACAO_GRADE (SEM_PER, ANO, MODO) VALUES (1, 2026, 'geminada') "
                         "MATCHING (SEM_PER, ANO)");
        db::TimetableWriter::removeTimetable(*holding, 1, 2026);

        std::exception_ptr failure;
        std::thread secondRun([&] {
            try {
                db::Database third(fixture.connect());
                db::GenerationService(third).store(second, 1, 2026, generation::Mode::NaoGeminada);
            } catch (...) {
                failure = std::current_exception();
            }
        });
        QTest::qWait(300); // the second run is now waiting on the lock row
        QCOMPARE(count(database.connection(), "CABECALHO", 1, 2026), 0);
        holding->commit();
        secondRun.join();
        QVERIFY(!failure);
        const auto mode =
            database.connection().query("SELECT MODO FROM GERACAO_GRADE WHERE SEM_PER = 1 AND ANO = 2026");
        QCOMPARE(mode.text(0, "MODO"), QStringLiteral("nao-geminada"));
        QCOMPARE(count(database.connection(), "CABECALHO", 1, 2026), int(db::timetableRows(second).cabecalho.size()));
        QCOMPARE(count(database.connection(), "GERAR_HORARIOS", 1, 2026),
                 int(db::timetableRows(second).gerarHorarios.size()));
    }
    // The mode a run stored is read back whatever spelling wrote it: databases and scripts of earlier versions
    // carry "germinada"; runs store "geminada".
    void storedMode_readInEitherSpelling_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("mode"); // -1: none
        QTest::newRow("geminada") << QStringLiteral("geminada") << int(generation::Mode::Geminada);
        QTest::newRow("germinada") << QStringLiteral("germinada") << int(generation::Mode::Geminada);
        QTest::newRow("nao-geminada") << QStringLiteral("nao-geminada") << int(generation::Mode::NaoGeminada);
        QTest::newRow("nao-germinada") << QStringLiteral("nao-germinada") << int(generation::Mode::NaoGeminada);
        QTest::newRow("distribuida") << QStringLiteral("distribuida") << int(generation::Mode::Distribuida);
        QTest::newRow("unknown") << QStringLiteral("geminad") << -1;
    }
    void storedMode_readInEitherSpelling() {
        QFETCH(QString, stored);
        QFETCH(int, mode);
        testsupport::TestDatabase fixture;
        fixture.database().connection().execute(
            QStringLiteral("INSERT INTO GERACAO_GRADE (SEM_PER, ANO, MODO) VALUES (1, 2026, ?)"), {stored});
        const auto read = db::GenerationService(fixture.database()).generatedMode(1, 2026);
        QCOMPARE(read ? int(*read) : -1, mode);
    }
};

QTEST_GUILESS_MAIN(GenerationStoreTest)
#include "GenerationStoreTest.moc"
