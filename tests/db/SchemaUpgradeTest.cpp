#include <QTest>

#include "db/CostWeightsStore.hpp"
#include "db/GenerationService.hpp"
#include "db/SnapshotLoader.hpp"
#include "db/TimetableStore.hpp"
#include "generation/cost/Terms.hpp"

#include "support/SmallSchool.hpp"
#include "support/TestDatabase.hpp"

using testsupport::SmallSchool;
using testsupport::TestDatabase;

namespace {

bool hasColumn(db::Connection& connection, const char* table, const char* column) {
    return !connection
                .query(QStringLiteral("SELECT 1 AS FOUND FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? AND "
                                      "RDB$FIELD_NAME = ?"),
                       {QString::fromLatin1(table), QString::fromLatin1(column)})
                .isEmpty();
}

// Turns a fresh database back into one made before the week wishes existed, holding a teacher and a load.
void makeOldDatabase(db::Connection& connection) {
    connection.execute(QStringLiteral("ALTER TABLE PROFESSOR DROP DIAS_MIN"));
    connection.execute(QStringLiteral("ALTER TABLE PROFESSOR DROP DIAS_MAX"));
    connection.execute(QStringLiteral("ALTER TABLE SERIE_MODULO_DISCIPLINA DROP AULAS_DUPLAS"));
    connection.execute(QStringLiteral("DROP TABLE PESOS_GRADE"));
    connection.execute(QStringLiteral("DROP TABLE PESOS_CRITERIO"));
    connection.execute(QStringLiteral("INSERT INTO PROFESSOR (COD, PROFESSOR, MAT_AULA, MATUTINO, VESPERTINO, "
                                      "NOTURNO, DESATIVADO) VALUES (0, 'ANA', 4, 'S', 'N', 'N', 'N')"));
    connection.execute(QStringLiteral("INSERT INTO SERIE_MODULO_DISCIPLINA (COD, DISCIPLINA, COD_DISCIPLINA, QTD_AULA) "
                                      "VALUES (7, 'MATEMATICA', 3, 4)"));
}

// Turns a fresh database back into one made before classes had teachers of their own: the teacher stood on the
// series' load (NOME_PROFESSOR, COD_PROFESSOR, COD_TURMA), shared by every class of the series, and loads had no
// key. Two classes of one series in two years, a series without a class, a load without a teacher.
void makeDatabaseWithTeachersOnLoads(db::Connection& connection) {
    for (const char* statement :
         {"DROP TRIGGER SERIE_MODULO_DISCIPLINA_BI", "DROP TABLE TURMA_PROFESSOR", "DROP INDEX IX_SMD_COD_CARGA",
          "ALTER TABLE SERIE_MODULO_DISCIPLINA DROP COD_CARGA", "DROP GENERATOR CARGA_COD_GEN"})
        connection.execute(QString::fromLatin1(statement));
    for (const char* statement :
         {"INSERT INTO PROFESSOR (COD, PROFESSOR, MAT_AULA, MATUTINO, VESPERTINO, NOTURNO, DESATIVADO) VALUES "
          "(0, 'ANA', 10, 'S', 'N', 'N', 'N')",
          "INSERT INTO PROFESSOR (COD, PROFESSOR, MAT_AULA, MATUTINO, VESPERTINO, NOTURNO, DESATIVADO) VALUES "
          "(0, 'BETO', 10, 'S', 'N', 'N', 'N')",
          "INSERT INTO SERIE_MODULO (COD, NOME, CURSO, COD_CURSO, TURNO) VALUES (0, '6º ANO', 'FUNDAMENTAL', 1, "
          "'MATUTINO')",
          "INSERT INTO SERIE_MODULO (COD, NOME, CURSO, COD_CURSO, TURNO) VALUES (0, '7º ANO', 'FUNDAMENTAL', 1, "
          "'MATUTINO')",
          "INSERT INTO SERIE_MODULO_DISCIPLINA (COD, DISCIPLINA, COD_DISCIPLINA, QTD_AULA, NOME_PROFESSOR, "
          "COD_PROFESSOR, COD_TURMA, SEM_PER, ANO) VALUES (1, 'MATEMATICA', 1, 4, 'ANA', 1, 1, 1, 2025)",
          "INSERT INTO SERIE_MODULO_DISCIPLINA (COD, DISCIPLINA, COD_DISCIPLINA, QTD_AULA, NOME_PROFESSOR, "
          "COD_PROFESSOR, COD_TURMA, SEM_PER, ANO) VALUES (1, 'HISTORIA', 2, 3, 'BETO', 2, 1, 1, 2025)",
          "INSERT INTO SERIE_MODULO_DISCIPLINA (COD, DISCIPLINA, COD_DISCIPLINA, QTD_AULA, SEM_PER, ANO) VALUES "
          "(1, 'ARTES', 3, 2, 1, 2025)",
          "INSERT INTO SERIE_MODULO_DISCIPLINA (COD, DISCIPLINA, COD_DISCIPLINA, QTD_AULA, NOME_PROFESSOR, "
          "COD_PROFESSOR, SEM_PER, ANO) VALUES (2, 'MATEMATICA', 1, 5, 'ANA', 1, 1, 2025)",
          "INSERT INTO TURMA (COD, COD_CURSO, CURSO, COD_SERIE, SERIE, NOME, TURNO, SEM_PER, ANO) VALUES (0, 1, "
          "'FUNDAMENTAL', 1, '6º ANO', '6º A', 'MATUTINO', 1, 2025)",
          "INSERT INTO TURMA (COD, COD_CURSO, CURSO, COD_SERIE, SERIE, NOME, TURNO, SEM_PER, ANO) VALUES (0, 1, "
          "'FUNDAMENTAL', 1, '6º ANO', '6º A', 'MATUTINO', 1, 2026)"})
        connection.execute(QString::fromUtf8(statement));
}

// Class, subject and teacher of every per-class teacher, in that order.
QStringList classTeachers(db::Connection& connection) {
    const auto rows = connection.query(
        QStringLiteral("SELECT T.ANO, SMD.DISCIPLINA, TP.NOME_PROFESSOR, TP.COD_PROFESSOR FROM TURMA_PROFESSOR TP JOIN "
                       "TURMA T ON T.COD = TP.COD_TURMA JOIN SERIE_MODULO_DISCIPLINA SMD ON SMD.COD_CARGA = "
                       "TP.COD_CARGA ORDER BY T.ANO, SMD.DISCIPLINA"));
    QStringList found;
    for (int r = 0; r < rows.size(); ++r)
        found << QStringLiteral("%1 %2=%3/%4")
                     .arg(rows.text(r, QStringLiteral("ANO")), rows.text(r, QStringLiteral("DISCIPLINA")),
                          rows.text(r, QStringLiteral("NOME_PROFESSOR")),
                          rows.text(r, QStringLiteral("COD_PROFESSOR")));
    return found;
}

} // namespace

class SchemaUpgradeTest : public QObject {
    Q_OBJECT

private slots:
    void firstOpening_addsTheWeekWishesKeepingEveryRow() {
        TestDatabase fixture;
        makeOldDatabase(*fixture.connect());
        {
            auto old = fixture.connect();
            QVERIFY(!hasColumn(*old, "PROFESSOR", "DIAS_MIN"));
        }
        db::Database& database = fixture.database();
        QVERIFY2(database.upgradeError().isEmpty(), qPrintable(database.upgradeError()));
        db::Connection& connection = database.connection();
        for (const auto& [table, column] : {std::pair{"PROFESSOR", "DIAS_MIN"}, std::pair{"PROFESSOR", "DIAS_MAX"},
                                            std::pair{"SERIE_MODULO_DISCIPLINA", "AULAS_DUPLAS"}})
            QVERIFY2(hasColumn(connection, table, column), column);
        const auto teacher = connection.query(QStringLiteral("SELECT * FROM PROFESSOR"));
        QCOMPARE(teacher.size(), 1);
        QCOMPARE(teacher.text(0, QStringLiteral("PROFESSOR")), QStringLiteral("ANA"));
        QCOMPARE(teacher.integer(0, QStringLiteral("MAT_AULA")), 4);
        QVERIFY(teacher.value(0, QStringLiteral("DIAS_MIN")).isNull());
        QCOMPARE(connection.query(QStringLiteral("SELECT QTD_AULA FROM SERIE_MODULO_DISCIPLINA"))
                     .integer(0, QStringLiteral("QTD_AULA")),
                 4);
        const generation::CostWeights weights = db::CostWeightsStore(database).read();
        QCOMPARE((std::array{weights.janelas, weights.dias, weights.duplas, weights.indesejaveis}),
                 (std::array{3, 9, 1, 1}));

        // The snapshot of the upgraded database: no limits, no doubles, the default weights.
        const generation::Snapshot snapshot = db::SnapshotLoader(connection).load(1, 2026);
        QCOMPARE(snapshot.professores.size(), size_t(1));
        QVERIFY(!snapshot.professores[0].diasMin && !snapshot.professores[0].diasMax);
        QCOMPARE(snapshot.pesos.dias, 9);
    }

    // A database made before rooms existed gains the rooms' tables, the five usual kinds and the columns that ask
    // for a kind or a room, and keeps its rows; a room can then be stored with its key from the new generator.
    void firstOpening_addsTheRooms() {
        TestDatabase fixture;
        {
            auto old = fixture.connect();
            for (const char* statement :
                 {"DROP TRIGGER SALA_BI", "DROP TABLE SALA", "DROP GENERATOR SALA_COD_GEN", "DROP TABLE SALA_HORARIO",
                  "DROP TABLE TIPO_SALA", "ALTER TABLE DISCIPLINAS DROP TIPO_SALA",
                  "ALTER TABLE SERIE_MODULO_DISCIPLINA DROP TIPO_SALA",
                  "ALTER TABLE SERIE_MODULO_DISCIPLINA DROP COD_SALA", "ALTER TABLE TURMA DROP COD_SALA"})
                old->execute(QString::fromLatin1(statement));
            old->execute(QStringLiteral("INSERT INTO DISCIPLINAS (COD, SIGLA, DISCIPLINA) VALUES (0, 'EF', 'EDUCAÇÃO "
                                        "FÍSICA')"));
            QVERIFY(!hasColumn(*old, "TURMA", "COD_SALA"));
        }
        db::Database& database = fixture.database();
        QVERIFY2(database.upgradeError().isEmpty(), qPrintable(database.upgradeError()));
        db::Connection& connection = database.connection();
        for (const auto& [table, column] :
             {std::pair{"DISCIPLINAS", "TIPO_SALA"}, std::pair{"SERIE_MODULO_DISCIPLINA", "TIPO_SALA"},
              std::pair{"SERIE_MODULO_DISCIPLINA", "COD_SALA"}, std::pair{"TURMA", "COD_SALA"},
              std::pair{"SALA", "CAPACIDADE"}, std::pair{"SALA_HORARIO", "CHECK_SEG"}})
            QVERIFY2(hasColumn(connection, table, column), column);
        QCOMPARE(connection.query(QStringLiteral("SELECT COUNT(*) AS N FROM TIPO_SALA")).integer(0, "N"), 5);
        QCOMPARE(connection.query(QStringLiteral("SELECT DISCIPLINA FROM DISCIPLINAS")).text(0, "DISCIPLINA"),
                 QStringLiteral("EDUCAÇÃO FÍSICA"));
        connection.execute(QStringLiteral("INSERT INTO SALA (COD, NOME, TIPO) VALUES (0, 'QUADRA', 'QUADRA')"));
        const auto room = connection.query(QStringLiteral("SELECT COD, CAPACIDADE FROM SALA"));
        QCOMPARE(room.integer(0, "COD"), 1);
        QCOMPARE(room.integer(0, "CAPACIDADE"), 1);
        // The next opening finds everything in place.
        fixture.close();
        QVERIFY(fixture.database().upgradeError().isEmpty());
        QCOMPARE(fixture.database()
                     .connection()
                     .query(QStringLiteral("SELECT COUNT(*) AS N FROM TIPO_SALA"))
                     .integer(0, "N"),
                 5);
    }

    // A database made before meetings existed gains their tables at its first opening and generates as before; a
    // meeting can then be stored with its key from the new generator.
    void firstOpening_addsTheMeetings() {
        TestDatabase fixture;
        {
            auto old = fixture.connect();
            for (const char* statement :
                 {"DROP TRIGGER REUNIAO_BI", "DROP TABLE REUNIAO", "DROP GENERATOR REUNIAO_COD_GEN",
                  "DROP TABLE REUNIAO_PROFESSOR", "DROP TABLE REUNIAO_HORARIO", "DROP TABLE REUNIAO_GRADE"})
                old->execute(QString::fromLatin1(statement));
        }
        db::Database& database = fixture.database();
        QVERIFY2(database.upgradeError().isEmpty(), qPrintable(database.upgradeError()));
        db::Connection& connection = database.connection();
        for (const auto& [table, column] :
             {std::pair{"REUNIAO", "HORARIOS_NECESSARIOS"}, std::pair{"REUNIAO_PROFESSOR", "COD_PROFESSOR"},
              std::pair{"REUNIAO_HORARIO", "CHECK_SEG"}, std::pair{"REUNIAO_GRADE", "PROFESSOR"}})
            QVERIFY2(hasColumn(connection, table, column), column);
        connection.execute(QStringLiteral("INSERT INTO REUNIAO (COD, NOME) VALUES (0, 'ATPC')"));
        const auto meeting = connection.query(QStringLiteral("SELECT COD, PARTICIPANTES FROM REUNIAO"));
        QCOMPARE(meeting.integer(0, "COD"), 1);
        QCOMPARE(meeting.text(0, "PARTICIPANTES"), QStringLiteral("TODOS"));
        fixture.close();
        QVERIFY(fixture.database().upgradeError().isEmpty());
    }

    void laterOpenings_changeNothing() {
        TestDatabase fixture;
        makeOldDatabase(*fixture.connect());
        fixture.database();
        fixture.close();
        {
            auto connection = fixture.connect();
            connection->execute(QStringLiteral("UPDATE PROFESSOR SET DIAS_MIN = 2, DIAS_MAX = 3"));
            connection->execute(QStringLiteral("UPDATE PESOS_CRITERIO SET PESO = 5 WHERE CRITERIO = 'JANELAS'"));
        }
        db::Database& again = fixture.database();
        QVERIFY2(again.upgradeError().isEmpty(), qPrintable(again.upgradeError()));
        const auto teacher = again.connection().query(QStringLiteral("SELECT DIAS_MIN, DIAS_MAX FROM PROFESSOR"));
        QCOMPARE(teacher.integer(0, QStringLiteral("DIAS_MIN")), 2);
        QCOMPARE(teacher.integer(0, QStringLiteral("DIAS_MAX")), 3);
        QCOMPARE(again.connection()
                     .query(QStringLiteral("SELECT COUNT(*) AS QTD FROM PESOS_CRITERIO"))
                     .integer(0, QStringLiteral("QTD")),
                 generation::cost::kCriteria);
        QCOMPARE(db::CostWeightsStore(again).read().janelas, 5);
    }

    // A database of one row of weights gets a row per criterion with the same values; writing keeps both.
    void weightsOfOneRow_becomeARowPerCriterion() {
        TestDatabase fixture;
        {
            auto connection = fixture.connect();
            connection->execute(QStringLiteral("DROP TABLE PESOS_CRITERIO"));
            connection->execute(QStringLiteral("UPDATE PESOS_GRADE SET PESO_JANELAS = 5, PESO_DIAS = 7, PESO_DUPLAS = "
                                               "2, PESO_INDESEJAVEIS = 4"));
        }
        db::Database& database = fixture.database();
        QVERIFY2(database.upgradeError().isEmpty(), qPrintable(database.upgradeError()));
        const auto rows =
            database.connection().query(QStringLiteral("SELECT CRITERIO, PESO FROM PESOS_CRITERIO ORDER BY CRITERIO"));
        QStringList stored;
        for (int i = 0; i < rows.size(); ++i)
            stored << rows.text(i, QStringLiteral("CRITERIO")).trimmed() + QLatin1Char('=') +
                          QString::number(rows.integer(i, QStringLiteral("PESO")));
        // The criteria of the school's rules, which one row never had, get their defaults.
        QCOMPARE(stored, (QStringList{"AULAS_POR_DIA=3", "AULAS_SEGUIDAS=3", "DESCANSO=9", "DIAS=7", "DIA_CURTO=3",
                                      "DUPLAS=2", "INDESEJAVEIS=4", "JANELAS=5", "LUGAR_DISCIPLINA=1"}));
        db::CostWeightsStore(database).write({1, 2, 3, 4});
        const generation::CostWeights read = db::CostWeightsStore(database).read();
        QCOMPARE((std::array{read.janelas, read.dias, read.duplas, read.indesejaveis}), (std::array{1, 2, 3, 4}));
        QCOMPARE(database.connection()
                     .query(QStringLiteral("SELECT PESO_DUPLAS FROM PESOS_GRADE WHERE COD = 1"))
                     .integer(0, QStringLiteral("PESO_DUPLAS")),
                 3);
    }

    // A database whose teachers stood on the series' loads: at its first opening every load gets a key and every
    // class the teachers its series' loads had; every row stays, the old columns too, and later openings change
    // nothing (a teacher taken away stays away).
    void teachersOnLoads_becomeEveryClassesOwnAtTheFirstOpening() {
        TestDatabase fixture;
        makeDatabaseWithTeachersOnLoads(*fixture.connect());
        const QStringList expected = {"2025 HISTORIA=BETO/2", "2025 MATEMATICA=ANA/1", "2026 HISTORIA=BETO/2",
                                      "2026 MATEMATICA=ANA/1"};
        {
            db::Database& database = fixture.database();
            QVERIFY2(database.upgradeError().isEmpty(), qPrintable(database.upgradeError()));
            db::Connection& connection = database.connection();
            QCOMPARE(classTeachers(connection), expected);
            const auto loads = connection.query(QStringLiteral(
                "SELECT COUNT(*) AS N, COUNT(DISTINCT COD_CARGA) AS LOAD_KEYS, COUNT(NOME_PROFESSOR) AS NAMED FROM "
                "SERIE_MODULO_DISCIPLINA"));
            QCOMPARE(loads.integer(0, QStringLiteral("N")), 4);
            QCOMPARE(loads.integer(0, QStringLiteral("LOAD_KEYS")), 4);
            QCOMPARE(loads.integer(0, QStringLiteral("NAMED")), 3);
            QCOMPARE(
                connection.query(QStringLiteral("SELECT COUNT(*) AS N FROM TURMA")).integer(0, QStringLiteral("N")), 2);
            // The snapshot gives the class of 2026 its teachers.
            const generation::Snapshot snapshot = db::SnapshotLoader(connection).load(1, 2026);
            QCOMPARE(snapshot.turmas.size(), size_t(1));
            QStringList taught;
            for (const generation::SeriesLoad& load : *snapshot.turmas[0].disciplinas)
                taught << QString::fromStdString(load.disciplina + "=" + load.nomeProfessor);
            QCOMPARE(taught, (QStringList{"ARTES=", "HISTORIA=BETO", "MATEMATICA=ANA"}));
            // A load added now gets its key from the database.
            connection.execute(QStringLiteral("INSERT INTO SERIE_MODULO_DISCIPLINA (COD, DISCIPLINA, COD_DISCIPLINA, "
                                              "QTD_AULA) VALUES (2, 'FISICA', 4, 1)"));
            QVERIFY(
                connection
                    .query(QStringLiteral("SELECT COD_CARGA FROM SERIE_MODULO_DISCIPLINA WHERE DISCIPLINA = 'FISICA'"))
                    .integer(0, QStringLiteral("COD_CARGA")) > 0);
            connection.execute(QStringLiteral("DELETE FROM TURMA_PROFESSOR WHERE NOME_PROFESSOR = 'BETO'"));
            fixture.close();
        }
        db::Database& again = fixture.database();
        QVERIFY2(again.upgradeError().isEmpty(), qPrintable(again.upgradeError()));
        QCOMPARE(classTeachers(again.connection()), (QStringList{"2025 MATEMATICA=ANA/1", "2026 MATEMATICA=ANA/1"}));
    }

    // Report rows stored before the printed timetables had headings keep their text; the next generation fills
    // the heading of every title row, and only of those.
    void reportTables_gainTheirHeadingColumnAndTheNextGenerationFillsIt() {
        TestDatabase fixture;
        {
            auto old = fixture.connect();
            for (const char* table : {"CABECALHO_REL", "CABECALHO_IND_REL"}) {
                old->execute(QStringLiteral("ALTER TABLE %1 DROP TITULO").arg(table));
                old->execute(QStringLiteral("INSERT INTO %1 (HORARIO, SEGUNDA, SEM_PER, ANO, COD_AUTO) VALUES "
                                            "('07:00 - 07:50', 'MATEMATICA - ANA - 1 SERIE', 1, 2025, 0)")
                                 .arg(table));
            }
            QVERIFY(!hasColumn(*old, "CABECALHO_REL", "TITULO"));
        }
        for (int opening = 0; opening < 2; ++opening) {
            db::Database& database = fixture.database();
            QVERIFY2(database.upgradeError().isEmpty(), qPrintable(database.upgradeError()));
            for (const auto table : {db::ReportTable::Complete, db::ReportTable::Individual}) {
                const auto kept = db::TimetableStore(database.connection()).reportRows(table, "1", "2025");
                QCOMPARE(kept.size(), 1);
                QCOMPARE(kept[0].days[1], QStringLiteral("MATEMATICA - ANA - 1 SERIE"));
                QCOMPARE(kept[0].title, QString());
            }
            fixture.close();
        }

        db::Database& database = fixture.database();
        SmallSchool::write(database.connection(), 2026, {{"MATEMATICA", 4, "ANA MARIA"}, {"HISTORIA", 3, "BETO"}});
        generation::GenerationOptions options;
        options.mode = generation::Mode::Distribuida;
        db::GenerationService service(database);
        service.store(service.compute(1, 2026, options), 1, 2026, options.mode);
        db::TimetableStore store(database.connection());
        auto headings = [&](db::ReportTable table) {
            QStringList found;
            for (const db::ReportRow& row : store.reportRows(table, "1", "2026")) {
                // A heading on a slot row, or a title row without one, shows in the list as the row's time.
                if (row.title.isEmpty() == (row.horario == QStringLiteral("HORÁRIO")))
                    found << row.horario;
                else if (!row.title.isEmpty())
                    found << row.title;
            }
            return found;
        };
        QCOMPARE(headings(db::ReportTable::Complete), QStringList{"1 SERIE - TURMA 1A (MATUTINO)"});
        QCOMPARE(headings(db::ReportTable::Individual),
                 (QStringList{"PROF.: ANA MARIA - TURNO (MATUTINO)", "PROF.: BETO - TURNO (MATUTINO)"}));
    }

    void weights_areStoredAndRead() {
        TestDatabase fixture;
        db::CostWeightsStore store(fixture.database());
        store.write({4, 10, 2, 0});
        const generation::CostWeights read = db::CostWeightsStore(fixture.database()).read();
        QCOMPARE((std::array{read.janelas, read.dias, read.duplas, read.indesejaveis}), (std::array{4, 10, 2, 0}));
    }
};

QTEST_GUILESS_MAIN(SchemaUpgradeTest)
#include "SchemaUpgradeTest.moc"
