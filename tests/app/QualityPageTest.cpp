#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/MainWindow.hpp"
#include "app/ResultPages.hpp"

#include "support/CliRun.hpp"
#include "support/MainWindowFixture.hpp"
#include "support/TestDatabase.hpp"

class QualityPageTest : public QObject {
    Q_OBJECT

private slots:
    // BrazilInstance1 with the archive's optimal solution: 4 idle slots, 3 days off, 2 missing doubles, cost 41.
    void qualityTab_andReport_showEachTeachersWeekAndTheCost() {
        const QString path = QStringLiteral(ZAVONTE_SHARED_DATA "/xhstt-brazil/BrazilInstance1.xml");
        if (!QFile::exists(path))
            QSKIP("the shared data folder is not beside the repository");
        testsupport::CliRun run{};
        testsupport::MainWindowFixture w([&](testsupport::TestDatabase& fixture) {
            run = testsupport::runCli({QStringLiteral("import"), fixture.path(), path, QStringLiteral("--solution"),
                                       QStringLiteral("LectioIntegerProgramming")});
        });
        QVERIFY2(run.status == 0, qPrintable(run.err));
        app::QualityPage* page = w.window.qualityPage();
        QCOMPARE(w.window.topTabs()->tabText(w.window.topTabs()->indexOf(page)), QStringLiteral("Qualidade da grade"));
        w.window.topTabs()->setCurrentWidget(page);

        const QAbstractItemModel* model = page->grid()->model();
        QCOMPARE(model->rowCount(), 8);
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Dias desejados"));
        int costColumn = -1;
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->headerData(column, Qt::Horizontal).toString() == QStringLiteral("Custo"))
                costColumn = column;
        QCOMPARE(costColumn, model->columnCount() - 1);
        int cost = 0;
        for (int row = 0; row < model->rowCount(); ++row)
            cost += model->index(row, costColumn).data().toInt();
        QCOMPARE(cost, 41);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("T1"));
        QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("até 2"));
        const QString totals = page->totalsLabel()->text();
        QVERIFY2(totals.contains(QStringLiteral(
                     "Totais: 75 aulas, 3 dias fora do desejado, 4 janelas, 2 aulas duplas faltando (de ")),
                 qPrintable(totals));
        QVERIFY2(totals.contains(QStringLiteral("Custo da grade: 41 = 4 janelas × 3 + 3 dias fora × 9 + 2 duplas "
                                                "faltando × 1 + 0 aulas em horários indesejáveis × 0")),
                 qPrintable(totals));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("qualidade.pdf"));
        QVERIFY(page->saveReport(pdf));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            return;
        QProcess text;
        text.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains(QStringLiteral("Qualidade da grade")), qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("Custo da grade: 41")), qPrintable(printed));
        QVERIFY(printed.contains(QStringLiteral("até 2")));
    }

    void qualityTab_withoutTimetable_saysSo() {
        testsupport::MainWindowFixture w;
        w.window.topTabs()->setCurrentWidget(w.window.qualityPage());
        QCOMPARE(w.window.qualityPage()->grid()->model()->rowCount(), 0);
        QVERIFY(w.window.qualityPage()->totalsLabel()->text().startsWith(QStringLiteral("Não há grade gerada")));
        QVERIFY(!w.window.qualityPage()->saveReport(QStringLiteral("/nonexistent/x.pdf")));
    }
};

QTEST_MAIN(QualityPageTest)
#include "QualityPageTest.moc"
