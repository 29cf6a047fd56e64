#include "app/MainWindow.hpp"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include "registries/PeriodYearTab.hpp"

#include "support/MainWindowFixture.hpp"
#include "support/TestDatabase.hpp"

using testsupport::TestDatabase;

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void layout_tabsMenusAndCaption() {
        testsupport::MainWindowFixture w;
        const QString year = QString::number(QDate::currentDate().year());
        QCOMPARE(w.window.windowTitle(), "Período/Semestre (1) / Ano (" + year + ")");
        QTabWidget* top = w.window.topTabs();
        QCOMPARE(top->tabText(0), QStringLiteral("Cadastros"));
        QCOMPARE(top->tabText(1), QStringLiteral("Disciplinas Pendentes"));
        QCOMPARE(top->tabText(2), QStringLiteral("Carga horária desejada Vs Gerada"));
        QVERIFY(!top->isTabVisible(3));
        QVERIFY(!top->isTabVisible(4));
        QStringList registryCaptions;
        for (int i = 0; i < w.window.registryTabs()->count(); ++i)
            registryCaptions << w.window.registryTabs()->tabText(i);
        QCOMPARE(registryCaptions,
                 (QStringList{"(1) Período / Ano grade", "(2) Instituição ", "(3) Turno", "(4) Disciplina", "(5) Curso",
                              "(6) Série / Período", "(7) Professor", "(8) Turma", "(9) Salas", "(10) Reuniões"}));
        QCOMPARE(w.window.registryTabs()->currentWidget(), w.window.registryPages().institution);
        QCOMPARE(w.window.action("gerarGradeGeminada")->text(), QStringLiteral("3.&1 Gerar grade GEMINADA"));
        QCOMPARE(w.window.action("gerarGradeNaoGeminada")->text(), QStringLiteral("3.&2 Gerar grade NÃO GEMINADA"));
        QCOMPARE(w.window.action("Distribuida1")->text(), QStringLiteral("3.&3 Gerar grade DISTRIBUÍDA"));
        QCOMPARE(w.window.action("Calculadora1")->text(), QStringLiteral("6.&4 Calculadora"));
        QVERIFY(w.window.action("gerarGradeGeminada")->statusTip().contains("num só bloco"));
        QVERIFY(w.window.action("gerarGradeNaoGeminada")->statusTip().contains("segunda e na quarta"));
        QVERIFY(w.window.action("Distribuida1")->statusTip().contains("dias diferentes"));
    }

    // A first start, without a size kept from an earlier session, fills the screen; a kept size opens as it was left.
    void geometry_firstStartMaximised_keptSizeRestored() {
        QSettings().remove(app::MainWindow::geometryKey());
        QByteArray kept;
        {
            testsupport::MainWindowFixture w;
            QVERIFY(w.window.windowState() & Qt::WindowMaximized);
            w.window.setWindowState(Qt::WindowNoState);
            w.window.resize(900, 600);
            kept = w.window.saveGeometry();
        }
        QSettings().setValue(app::MainWindow::geometryKey(), kept);
        {
            testsupport::MainWindowFixture w;
            QVERIFY(!(w.window.windowState() & Qt::WindowMaximized));
            QCOMPARE(w.window.size(), QSize(900, 600));
        }
        QSettings().remove(app::MainWindow::geometryKey());
    }

    // Every menu and entry can be reached from the keyboard: one mnemonic each, none twice in one menu.
    void menus_everyEntryHasItsOwnMnemonic() {
        testsupport::MainWindowFixture w;
        QList<QList<QAction*>> menus{w.window.menuBar()->actions()};
        for (QAction* top : w.window.menuBar()->actions()) {
            if (top->menu())
                menus << top->menu()->actions();
        }
        for (const QList<QAction*>& entries : menus) {
            QSet<QChar> keys;
            for (QAction* entry : entries) {
                const QString text = entry->text();
                const qsizetype at = text.indexOf(u'&');
                QVERIFY2(at >= 0 && at + 1 < text.size(), qPrintable(text));
                const QChar key = text.at(at + 1).toLower();
                QVERIFY2(!keys.contains(key), qPrintable(text));
                keys.insert(key);
            }
        }
        // Alt+3 opens "3 - Grade".
        w.window.show();
        QApplication::setActiveWindow(&w.window);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QMenu* grade = w.window.action("Grade1")->menu();
        QTest::keyClick(&w.window, Qt::Key_3, Qt::AltModifier);
        QTRY_VERIFY(grade->isVisible());
        QTest::keyClick(grade, Qt::Key_Escape);
        QTRY_VERIFY(!grade->isVisible());
    }

    void leave_asksAndEndsOnlyOnYes() {
        testsupport::MainWindowFixture w;
        w.window.show();
        QSignalSpy left(&w.window, &app::MainWindow::leaveConfirmed);
        w.window.action("Sair1")->trigger();
        QCOMPARE(w.dialogs.last(), QStringLiteral("Deseja sair da aplicação?"));
        QCOMPARE(w.dialogs.shown().last().kind, QStringLiteral("question"));
        QCOMPARE(left.count(), 0);
        QVERIFY(w.window.isVisible());
        w.window.close(); // the window's close button does not end the program either
        QVERIFY(w.window.isVisible());
        w.dialogs.answer(true);
        w.window.action("Sair1")->trigger();
        QCOMPARE(left.count(), 1);
        QVERIFY(!w.window.isVisible());
    }

    void editingState_hidesMenusAndOtherTabsUntilLeft() {
        testsupport::MainWindowFixture w;
        const QStringList hidden = {"CadastrarUsuarios1", "Grade1", "VisualizarGrade1", "Relatorios1", "Diversos1"};
        QWidget* course = w.window.registryPages().course;
        w.window.context().editing.enter(course);
        for (const QString& name : hidden)
            QVERIFY2(!w.window.action(name)->isVisible(), qPrintable(name));
        QVERIFY(w.window.action("Sair1")->isVisible());
        for (int i = 0; i < w.window.registryTabs()->count(); ++i)
            QCOMPARE(w.window.registryTabs()->isTabVisible(i), w.window.registryTabs()->widget(i) == course);
        QVERIFY(!w.window.topTabs()->isTabVisible(1));
        QVERIFY(!w.window.topTabs()->isTabVisible(2));
        w.window.context().editing.leave();
        for (const QString& name : hidden)
            QVERIFY(w.window.action(name)->isVisible());
        for (int i = 0; i < w.window.registryTabs()->count(); ++i)
            QVERIFY(w.window.registryTabs()->isTabVisible(i));
        QVERIFY(w.window.topTabs()->isTabVisible(1));
        QVERIFY(!w.window.topTabs()->isTabVisible(3));
    }

    void periodTab_choiceIsReadAtOnceAndStoredOnlyByTheButton() {
        testsupport::MainWindowFixture w;
        registries::PeriodYearTab* tab = w.window.periodTab();
        const QString year = QString::number(QDate::currentDate().year());
        QCOMPARE(registries::PeriodYearTab::yearItems(2026).first(), QStringLiteral("2012"));
        QCOMPARE(registries::PeriodYearTab::yearItems(2026).last(), QStringLiteral("2027"));

        tab->periodList()->setCurrentText("2");
        tab->yearList()->setCurrentText("2015");
        QCOMPARE(w.window.context().periodSelection.period(), QStringLiteral("2"));
        QCOMPARE(w.window.context().periodSelection.year(), QStringLiteral("2015"));
        QCOMPARE(w.window.windowTitle(), QStringLiteral("Período/Semestre (2) / Ano (2015)"));
        w.window.registryTabs()->setCurrentWidget(tab); // opening the tab drops the unsaved choice
        QCOMPARE(tab->period(), QStringLiteral("1"));
        QCOMPARE(tab->year(), year);

        w.database.database().connection().execute("INSERT INTO PERIODO_ANO (CODIGO, PERIODO, ANO, PADRAO) "
                                                   "VALUES (2, 3, 2013, 'N')");
        tab->periodList()->setCurrentText("4");
        tab->yearList()->setCurrentText("2019");
        tab->storeSelection();
        QVERIFY(w.dialogs.last().startsWith("O Período/Semestre e Ano foram gravados com Sucesso!\r\n\r\n"));
        const auto rows = w.database.database().connection().query("SELECT * FROM PERIODO_ANO");
        QCOMPARE(rows.size(), 2);
        for (int row = 0; row < rows.size(); ++row) {
            QCOMPARE(rows.integer(row, "PERIODO"), 4);
            QCOMPARE(rows.integer(row, "ANO"), 2019);
            QCOMPARE(rows.text(row, "PADRAO"), QStringLiteral("S"));
        }
        QCOMPARE(w.window.windowTitle(), QStringLiteral("Período/Semestre (4) / Ano (2019)"));
    }

    void periodTab_emptyTableAndEmptyLists() {
        testsupport::MainWindowFixture w(
            [&](TestDatabase& fixture) { fixture.database().connection().execute("DELETE FROM PERIODO_ANO"); });
        QCOMPARE(w.window.windowTitle(), QStringLiteral("Período/Semestre () / Ano ()"));
        registries::PeriodYearTab* tab = w.window.periodTab();
        tab->storeSelection();
        QCOMPARE(w.dialogs.last(), QStringLiteral("Selecione o Período / Semestre."));
        tab->periodList()->setCurrentText("1");
        tab->storeSelection();
        QCOMPARE(w.dialogs.last(), QStringLiteral("Selecione o Ano."));
        tab->yearList()->setCurrentText("2020");
        tab->storeSelection(); // both statements change no row and succeed
        QVERIFY(w.dialogs.last().startsWith("O Período/Semestre e Ano foram gravados com Sucesso!"));
        QCOMPARE(w.database.database().connection().query("SELECT * FROM PERIODO_ANO").size(), 0);
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
