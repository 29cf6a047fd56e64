#include <QTabWidget>
#include <QTest>

#include "app/GenerationController.hpp"
#include "app/MainWindow.hpp"
#include "app/ResultPages.hpp"
#include "app/WaitWindow.hpp"

#include "support/RecordingDialogs.hpp"
#include "support/SmallSchool.hpp"
#include "support/TestDatabase.hpp"

using testsupport::RecordingDialogs;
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

} // namespace

class GenerationMenuTest : public QObject {
    Q_OBJECT

private slots:
    void withoutClasses_saysSoAndChangesNothing() {
        TestDatabase fixture;
        RecordingDialogs dialogs;
        db::Settings settings(fixture.folder());
        app::MainWindow window(fixture.database(), settings, dialogs);
        window.action("Germinada1")->trigger();
        QCOMPARE(dialogs.texts(), QStringList{"Não existem turmas cadastradas para a geração do horário!"});
        QCOMPARE(timetableRows(fixture.database()), 0);
    }

    void overwriteQuestion_askedOnlyWhenATimetableIsStored() {
        TestDatabase fixture;
        const int year = QDate::currentDate().year();
        writeOverfullSchool(fixture.database(), year);
        RecordingDialogs dialogs;
        db::Settings settings(fixture.folder());
        app::MainWindow window(fixture.database(), settings, dialogs);
        window.show();

        // Nothing generated yet for the period and year: no question, the run goes ahead.
        window.action("Germinada1")->trigger();
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.last(), QStringLiteral("Grade horária gerada com Sucesso!"));
        QCOMPARE(timetableRows(fixture.database()), 6);
        const int firstRun =
            fixture.database().connection().query("SELECT COUNT(*) AS N FROM GERACAO_GRADE").integer(0, "N");
        QCOMPARE(firstRun, 1);

        // Now one exists: the question comes first, and No keeps the stored timetable untouched.
        dialogs.clear();
        const QString before = fixture.database().connection().query("SELECT MODO FROM GERACAO_GRADE").text(0, "MODO");
        window.action("NOGerminada1")->trigger();
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().kind, QStringLiteral("question"));
        QCOMPARE(dialogs.last(), app::GenerationController::overwriteQuestion("1", QString::number(year)));
        QVERIFY(dialogs.last().startsWith("Já existe uma GRADE gerada com o Período/Semestre (1) e Ano ("));
        QVERIFY(dialogs.last().endsWith("<< SIM >>  para sobrescrever a GRADE!\r<< NÃO >> para Sair!"));
        QCOMPARE(fixture.database().connection().query("SELECT MODO FROM GERACAO_GRADE").text(0, "MODO"), before);

        dialogs.clear();
        dialogs.answer(true);
        window.action("Germinada1")->trigger();
        QCOMPARE(dialogs.shown().first().kind, QStringLiteral("question"));
        QCOMPARE(dialogs.last(), QStringLiteral("Grade horária gerada com Sucesso!"));
        QVERIFY(window.isVisible());
        QVERIFY(!window.waitWindow()->isVisible());
        QCOMPARE(timetableRows(fixture.database()), 6);

        // 26 lessons for 25 slots: one stays pending and is listed with its reason.
        window.topTabs()->setCurrentWidget(window.pendingPage());
        QCOMPARE(window.pendingPage()->grid()->model()->rowCount(), 1);
        QCOMPARE(pendingReasons(window), QStringList{"sem espaço livre na série para 1 aula"});
        window.topTabs()->setCurrentWidget(window.hoursPage());
        QCOMPARE(window.hoursPage()->wantedGrid()->model()->rowCount(), 3);
        QCOMPARE(window.hoursPage()->generatedGrid()->model()->rowCount(), 3);

        dialogs.clear();
        dialogs.answer(true);
        window.action("Distribuida1")->trigger();
        QCOMPARE(dialogs.last(), QStringLiteral("Grade horária gerada com Sucesso!"));
        QCOMPARE(timetableRows(fixture.database()), 6);
        window.topTabs()->setCurrentWidget(window.hoursPage());
        window.topTabs()->setCurrentWidget(window.pendingPage());
        QCOMPARE(pendingReasons(window).size(), 1);
        QVERIFY(!pendingReasons(window).first().isEmpty());
    }

    void resultTabs_showTheNewRunWhileSelected() {
        TestDatabase fixture;
        writeOverfullSchool(fixture.database(), QDate::currentDate().year());
        RecordingDialogs dialogs;
        db::Settings settings(fixture.folder());
        app::MainWindow window(fixture.database(), settings, dialogs);
        window.show();
        // Generated from the selected result tabs: they show the new run without being selected again.
        window.topTabs()->setCurrentWidget(window.hoursPage());
        window.topTabs()->setCurrentWidget(window.pendingPage());
        QCOMPARE(window.pendingPage()->grid()->model()->rowCount(), 0);
        dialogs.answer(true);
        window.action("Germinada1")->trigger();
        QCOMPARE(dialogs.last(), QStringLiteral("Grade horária gerada com Sucesso!"));
        QCOMPARE(window.pendingPage()->grid()->model()->rowCount(), 1);
        QCOMPARE(window.hoursPage()->generatedGrid()->model()->rowCount(), 3);
    }
};

QTEST_MAIN(GenerationMenuTest)
#include "GenerationMenuTest.moc"
