#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "app/GenerationController.hpp"
#include "app/MainWindow.hpp"
#include "app/ResultPages.hpp"
#include "app/WaitWindow.hpp"

#include "support/MainWindowFixture.hpp"
#include "support/SmallSchool.hpp"
#include "support/TestDatabase.hpp"

using testsupport::SmallSchool;
using testsupport::TestDatabase;

namespace {

int timetableRows(db::Database& database) {
    return database.connection().query("SELECT COUNT(*) AS N FROM CABECALHO").integer(0, "N");
}

// 26 lessons for the 25 slots of one class: one stays pending.
void writeOverfullSchool(db::Database& database, int year) {
    SmallSchool::write(database.connection(), year,
                       {{"MATEMATICA", 5, "ANA"},
                        {"HISTORIA", 5, "BETO"},
                        {"ARTES", 5, "ANA"},
                        {"QUIMICA", 5, "CAIO"},
                        {"BIOLOGIA", 5, "CAIO"},
                        {"FISICA", 1, "ANA"}});
}

// The texts of the column "Motivo" of the pending grid.
QStringList pendingReasons(app::MainWindow& window) {
    const QAbstractItemModel* model = window.pendingPage()->grid()->model();
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Motivo"))
            column = c;
    QStringList reasons;
    for (int row = 0; column >= 0 && row < model->rowCount(); ++row)
        reasons << model->index(row, column).data().toString();
    return reasons;
}

// The run proves that 25 lessons at most fit, and that its cost of 0 is the least.
const QString kOnePending =
    "Grade horária gerada com pendências.\r\n\r\n25 de 26 aulas alocadas, 1 aula pendente; "
    "máximo possível: 25 aulas alocadas.\r\nCusto da grade: 0; custo mínimo possível ≥ 0 "
    "(ótima).\r\n\r\nAs disciplinas pendentes e o motivo de cada uma estão na aba \"Disciplinas "
    "Pendentes\", aberta a seguir.";

} // namespace

class GenerationMenuTest : public QObject {
    Q_OBJECT

private slots:
    void withoutClasses_saysSoAndChangesNothing() {
        testsupport::MainWindowFixture w;
        w.window.action("gerarGradeGeminada")->trigger();
        QCOMPARE(w.dialogs.texts(), QStringList{"Não existem turmas cadastradas para a geração do horário!"});
        QCOMPARE(timetableRows(w.database.database()), 0);
    }

    // A database whose classes cannot be read says so, with the cause, and not that the school has no classes.
    void classesUnreadable_saysWhyAndNotThatThereAreNone() {
        testsupport::MainWindowFixture w(
            [](TestDatabase& fixture) { writeOverfullSchool(fixture.database(), QDate::currentDate().year()); });
        w.database.database().connection().execute("DROP TABLE TURMA_PROFESSOR");
        w.window.action("gerarGradeGeminada")->trigger();
        const QString said = w.dialogs.texts().join('|');
        QVERIFY2(said.startsWith("Não foi possível ler as turmas do banco de dados: "), qPrintable(said));
        QVERIFY2(said.contains("TURMA_PROFESSOR"), qPrintable(said));
        QCOMPARE(timetableRows(w.database.database()), 0);
    }

    // Two users of one database: the first generates, the second generates the same period and year afterwards.
    // The first is told, once, when he opens the views (the reports ask the same first); the second, whose
    // timetable stands, is not.
    void anotherUsersGeneration_replacingYoursIsSaidOnce() {
        TestDatabase fixture;
        writeOverfullSchool(fixture.database(), QDate::currentDate().year());
        fixture.close();
        testsupport::MainWindowUser first(fixture);
        testsupport::MainWindowUser second(fixture);
        first.window.action("gerarGradeGeminada")->trigger();
        first.window.action("GradeCompleta1")->trigger();
        QCOMPARE(first.dialogs.shown().size(), 1); // only the run's own summary
        second.dialogs.answer(true);
        second.window.action("gerarGradeNaoGeminada")->trigger();
        first.dialogs.clear();
        second.dialogs.clear();
        first.window.action("GradeIndividual1")->trigger();
        QVERIFY(!first.dialogs.texts().isEmpty());
        QVERIFY2(first.dialogs.shown().first().text.startsWith(
                     "A grade que você gerou foi substituída por outra geração, feita depois por outro usuário em "),
                 qPrintable(first.dialogs.texts().join('|')));
        first.dialogs.clear();
        first.window.action("GradeCompleta1")->trigger();
        QVERIFY(!first.dialogs.texts().join('|').contains("substituída"));
        second.window.action("GradeCompleta1")->trigger();
        QVERIFY(!second.dialogs.texts().join('|').contains("substituída"));
    }

    void overwriteQuestion_askedOnlyWhenATimetableIsStored() {
        const int year = QDate::currentDate().year();
        testsupport::MainWindowFixture w([&](TestDatabase& fixture) { writeOverfullSchool(fixture.database(), year); });
        w.window.show();

        // Nothing generated yet for the period and year: no question, the run goes ahead.
        w.window.action("gerarGradeGeminada")->trigger();
        QCOMPARE(w.dialogs.shown().size(), 1);
        QCOMPARE(w.dialogs.last(), kOnePending);
        QCOMPARE(timetableRows(w.database.database()), 6);
        const int firstRun =
            w.database.database().connection().query("SELECT COUNT(*) AS N FROM GERACAO_GRADE").integer(0, "N");
        QCOMPARE(firstRun, 1);

        // Now one exists: the question comes first, and No keeps the stored timetable untouched.
        w.dialogs.clear();
        const QString before =
            w.database.database().connection().query("SELECT MODO FROM GERACAO_GRADE").text(0, "MODO");
        w.window.action("gerarGradeNaoGeminada")->trigger();
        QCOMPARE(w.dialogs.shown().size(), 1);
        QCOMPARE(w.dialogs.shown().first().kind, QStringLiteral("question"));
        QCOMPARE(w.dialogs.last(), app::GenerationController::overwriteQuestion("1", QString::number(year)));
        QVERIFY(w.dialogs.last().startsWith("Já existe uma GRADE gerada com o Período/Semestre (1) e Ano ("));
        QVERIFY(w.dialogs.last().endsWith("<< SIM >>  para sobrescrever a GRADE!\r<< NÃO >> para Sair!"));
        QCOMPARE(w.database.database().connection().query("SELECT MODO FROM GERACAO_GRADE").text(0, "MODO"), before);

        w.dialogs.clear();
        w.dialogs.answer(true);
        w.window.action("gerarGradeGeminada")->trigger();
        QCOMPARE(w.dialogs.shown().first().kind, QStringLiteral("question"));
        QCOMPARE(w.dialogs.last(), kOnePending);
        QVERIFY(w.window.isVisible());
        QVERIFY(!w.window.waitWindow()->isVisible());
        QCOMPARE(timetableRows(w.database.database()), 6);

        // 26 lessons for 25 slots: one stays pending and is listed with its reason.
        w.window.topTabs()->setCurrentWidget(w.window.pendingPage());
        QCOMPARE(w.window.pendingPage()->grid()->model()->rowCount(), 1);
        QCOMPARE(pendingReasons(w.window), QStringList{"sem espaço livre na série para 1 aula"});
        w.window.topTabs()->setCurrentWidget(w.window.hoursPage());
        QCOMPARE(w.window.hoursPage()->wantedGrid()->model()->rowCount(), 3);
        QCOMPARE(w.window.hoursPage()->generatedGrid()->model()->rowCount(), 3);

        w.dialogs.clear();
        w.dialogs.answer(true);
        w.window.action("Distribuida1")->trigger();
        QCOMPARE(w.dialogs.last(), kOnePending);
        QCOMPARE(timetableRows(w.database.database()), 6);
        w.window.topTabs()->setCurrentWidget(w.window.hoursPage());
        w.window.topTabs()->setCurrentWidget(w.window.pendingPage());
        QCOMPARE(pendingReasons(w.window).size(), 1);
        QVERIFY(!pendingReasons(w.window).first().isEmpty());
    }

    // The closing message counts the lessons; pending ones open their list, a full timetable offers the class view.
    void outcome_countsLessonsAndOpensWhatFollows() {
        const QString placedAll = "Grade horária gerada com Sucesso!\r\n\r\n20 de 20 aulas alocadas.\r\n\r\nDeseja "
                                  "visualizar a grade das turmas?\r\n\r\n<< SIM >> para visualizar a grade\r<< NÃO >> "
                                  "para continuar";
        QCOMPARE(app::GenerationController::outcomeMessage({1, 4, 4, 20, 20, false}), placedAll);
        QVERIFY(app::GenerationController::outcomeMessage({1, 4, 0, 20, 0, false})
                    .startsWith("Nenhuma aula foi alocada na grade horária!\r\n\r\n0 de 20 aulas alocadas, 20 aulas "
                                "pendentes."));
        QVERIFY(app::GenerationController::outcomeMessage({1, 4, 3, 20, 18, true})
                    .contains("18 de 20 aulas alocadas, 2 aulas pendentes (busca interrompida)."));
        // What the generation proved: the most lessons that fit and the least cost possible, "ótima" when reached.
        QVERIFY(app::GenerationController::outcomeMessage({1, 4, 4, 20, 20, false, 20, 41, 41})
                    .contains("20 de 20 aulas alocadas.\r\nCusto da grade: 41; custo mínimo possível ≥ 41 (ótima)."));
        const QString short_ = app::GenerationController::outcomeMessage({1, 4, 3, 20, 18, false, 19, 50, 38});
        QVERIFY2(short_.contains("2 aulas pendentes; máximo possível: 19 aulas alocadas.\r\nCusto da grade: 50; "
                                 "custo mínimo possível ≥ 38."),
                 qPrintable(short_));

        const int year = QDate::currentDate().year();
        testsupport::MainWindowFixture w([&](TestDatabase& fixture) {
            // Nothing can be placed: the only teacher is unavailable in every slot of the shift.
            writeOverfullSchool(fixture.database(), year);
            fixture.database().connection().execute(
                "DELETE FROM SERIE_MODULO_DISCIPLINA WHERE DISCIPLINA <> 'MATEMATICA'");
            fixture.database().connection().execute(
                "INSERT INTO PROFESSOR_HOR_INV (COD, COD_TURNO_HORARIO, MATUTINO, VESPERTINO, NOTURNO, SEGUNDA, TERCA, "
                "QUARTA, QUINTA, SEXTA, CHECK_SEG, CHECK_TER, CHECK_QUA, CHECK_QUI, CHECK_SEX, TURNO) "
                "SELECT P.COD, H.COD_TURNO_HORARIO, 'S', 'N', 'N', H.SEGUNDA, H.TERCA, H.QUARTA, H.QUINTA, H.SEXTA, "
                "'S', 'S', 'S', 'S', 'S', 'MATUTINO' "
                "FROM SERIE_MODULO_HORARIOS H, PROFESSOR P WHERE P.PROFESSOR = 'ANA'");
        });
        w.window.show();
        w.window.action("gerarGradeGeminada")->trigger();
        QCOMPARE(w.dialogs.shown().size(), 1);
        QCOMPARE(w.dialogs.shown().first().kind, QStringLiteral("warning"));
        QVERIFY2(w.dialogs.last().startsWith("Nenhuma aula foi alocada na grade horária!\r\n\r\n0 de 5 aulas alocadas, "
                                             "5 aulas pendentes; máximo possível: 0 aulas alocadas."),
                 qPrintable(w.dialogs.last()));
        QVERIFY(!w.dialogs.last().contains("Sucesso"));
        QCOMPARE(w.window.topTabs()->currentWidget(), w.window.pendingPage());
        QVERIFY(w.window.pendingPage()->grid()->model()->rowCount() > 0);
    }

    void fullTimetable_offersTheClassView() {
        testsupport::MainWindowFixture w([&](TestDatabase& fixture) {
            SmallSchool::write(fixture.database().connection(), QDate::currentDate().year(),
                               {{"MATEMATICA", 5, "ANA"}, {"HISTORIA", 5, "BETO"}});
        });
        w.window.show();
        w.dialogs.answer(true);
        w.window.action("gerarGradeGeminada")->trigger();
        QCOMPARE(w.dialogs.shown().size(), 1);
        QCOMPARE(w.dialogs.shown().first().kind, QStringLiteral("question"));
        QVERIFY(w.dialogs.last().startsWith("Grade horária gerada com Sucesso!\r\n\r\n10 de 10 aulas alocadas."));
        QVERIFY(w.window.topTabs()->isTabVisible(4));
        QCOMPARE(w.window.topTabs()->currentIndex(), 4);
        QCOMPARE(w.window.topTabs()->tabText(4), QStringLiteral("Grade Completa das Turmas"));
    }

    void resultTabs_showTheNewRunWhileSelected() {
        testsupport::MainWindowFixture w(
            [&](TestDatabase& fixture) { writeOverfullSchool(fixture.database(), QDate::currentDate().year()); });
        w.window.show();
        // Generated from the selected result tabs: they show the new run without being selected again.
        w.window.topTabs()->setCurrentWidget(w.window.hoursPage());
        w.window.topTabs()->setCurrentWidget(w.window.pendingPage());
        QCOMPARE(w.window.pendingPage()->grid()->model()->rowCount(), 0);
        w.dialogs.answer(true);
        w.window.action("gerarGradeGeminada")->trigger();
        QCOMPARE(w.dialogs.last(), kOnePending);
        QCOMPARE(w.window.pendingPage()->grid()->model()->rowCount(), 1);
        QCOMPARE(w.window.hoursPage()->generatedGrid()->model()->rowCount(), 3);
    }

    // A termination signal during a run: nothing is stored and no message box is left waiting.
    void abortedGeneration_storesNothingAndShowsNothing() {
        testsupport::MainWindowFixture w(
            [&](TestDatabase& fixture) { writeOverfullSchool(fixture.database(), QDate::currentDate().year()); });
        w.window.show();
        w.dialogs.answer(true);
        w.window.action("gerarGradeGeminada")->trigger();
        const auto lastRun = [&w] {
            const db::ResultSet row = w.database.database().connection().query(
                "SELECT CAST(GERADA_EM AS VARCHAR(30)) AS EM, MODO FROM GERACAO_GRADE");
            return row.text(0, "MODO") + " " + row.text(0, "EM");
        };
        const QString before = lastRun();
        QVERIFY(before.startsWith("geminada "));
        w.dialogs.clear();
        w.dialogs.answer(true);
        QTimer::singleShot(0, &w.window, [&w] { w.window.abortGeneration(); });
        QVERIFY(!w.window.generate(generation::Mode::NaoGeminada));
        QCOMPARE(w.dialogs.shown().size(), 1); // the overwrite question only
        QCOMPARE(w.dialogs.shown().first().kind, QStringLiteral("question"));
        QCOMPARE(lastRun(), before);
        QVERIFY(!w.window.waitWindow()->isVisible());
    }
};

QTEST_MAIN(GenerationMenuTest)
#include "GenerationMenuTest.moc"
