#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include "app/MainWindow.hpp"
#include "app/TimetableViewMode.hpp"
#include "app/WaitWindow.hpp"
#include "db/TimetableStore.hpp"
#include "reports/ViewBlockBuilder.hpp"
#include "views/TimetableViewPage.hpp"
#include "views/ViewBlockWidget.hpp"

#include "TimetableSample.hpp"
#include "support/MainWindowFixture.hpp"
#include "support/TestDatabase.hpp"

using reports::ViewBlock;
using reports::ViewBlockBuilder;
using testsupport::TestDatabase;
using testsupport::TimetableSample;

namespace {

const QString period = QString::number(TimetableSample::period);
const QString year = QString::number(TimetableSample::year);

ViewBlock::GridRow row(const QStringList& cells) {
    ViewBlock::GridRow grid;
    for (int i = 0; i < 8; ++i)
        grid[i] = cells.value(i);
    return grid;
}

const QStringList hiddenInView = {"CadastrarUsuarios1", "VisualizarGrade1", "Diversos1"};
// The generation and the reports stay usable beside a view.
const QStringList keptInView = {"Sair1", "Grade1", "Relatorios1"};

} // namespace

class TimetableViewsTest : public QObject {
    Q_OBJECT

private slots:
    // A day that is "Não Letivo" in every row of a class is not shown; a day with a free slot is.
    void classBlock_showsOnlyTheDaysTheClassHas() {
        ViewBlock block;
        block.title = "6º ANO - TURMA 6º A (MATUTINO)";
        block.height = 400;
        block.rows = {row({"07:00 - 07:50", "Não Letivo", "MAT (ANA)", "", "", "", "", "Não Letivo"}),
                      row({"07:50 - 08:40", "Não Letivo", "", "Não Letivo", "", "", "", "Não Letivo"})};
        reports::ViewBlockWidget widget(block);
        QTableWidget* grid = widget.grid();
        QList<int> hidden;
        for (int column = 0; column < grid->columnCount(); ++column) {
            if (grid->isColumnHidden(column))
                hidden << column;
        }
        QCOMPARE(hidden, (QList<int>{1, 7}));
        QStringList captions;
        for (auto* label : widget.findChild<QWidget*>(QStringLiteral("headerLine"))->findChildren<QLabel*>())
            captions << label->text() + "@" + QString::number(label->x());
        QCOMPARE(captions,
                 (QStringList{"Horário@0", "Segunda@78", "Terça@218", "Quarta@348", "Quinta@478", "Sexta@613"}));
    }

    // Each class's block names the class itself, kept beside its series in the generated rows.
    void complete_blockTitleNamesTheClass() {
        TestDatabase fixture;
        auto connection = fixture.connect();
        TimetableSample(*connection).classTimetables();
        connection->execute("UPDATE CABECALHO SET NIVEL_CURSO = '6º A' WHERE SERIE_PERIODO = '1º ANO'");
        const QList<ViewBlock> blocks = ViewBlockBuilder::complete(db::TimetableStore(*connection).view(period, year));
        QCOMPARE(blocks[0].title, QStringLiteral("1º ANO - TURMA 6º A (MATUTINO)"));
        QCOMPARE(blocks[1].title, QStringLiteral("2º ANO (MATUTINO)"));
        // A class that is a series of its own, of the same name (as an XHSTT instance gives them): its name once,
        // one line however long.
        const QString name = QStringLiteral("ENSINO MÉDIO INTEGRADO EM INFORMÁTICA 1A");
        connection->execute(
            QStringLiteral("UPDATE CABECALHO SET NIVEL_CURSO = ?, SERIE_PERIODO = ? WHERE SERIE_PERIODO = '2º ANO'"),
            {name, name});
        QCOMPARE(ViewBlockBuilder::complete(db::TimetableStore(*connection).view(period, year))[1].title,
                 name + QStringLiteral(" (MATUTINO)"));
    }

    void complete_oneBlockPerClassWithWordedCells() {
        TestDatabase fixture;
        auto connection = fixture.connect();
        TimetableSample(*connection).classTimetables();
        db::TimetableStore store(*connection);
        const QList<ViewBlock> blocks = ViewBlockBuilder::complete(store.view(period, year));
        QCOMPARE(blocks.size(), 2);
        QCOMPARE(blocks[0].title, QStringLiteral("1º ANO (MATUTINO)"));
        QCOMPARE(blocks[0].height, 400);
        QCOMPARE(blocks[0].rows.size(), 2);
        QCOMPARE(blocks[0].rows[0], row({"07:00 - 07:50", "Não Letivo", "MATEMÁTICA (JOÃO SILVA)", "PORTUGUÊS (MARIA)",
                                         "", "", "", "Não Letivo"}));
        QCOMPARE(blocks[0].rows[1], row({"07:50 - 08:40", "Não Letivo", "", "", "", "", "HISTÓRIA (ANA SOUZA)", ""}));
        QCOMPARE(blocks[1].title, QStringLiteral("2º ANO (MATUTINO)"));
        QCOMPARE(blocks[1].rows, QList<ViewBlock::GridRow>{row({"07:00 - 07:50", "", "", "", "QUÍMICA (ANA SOUZA)"})});
    }

    void individual_blocksByShiftThenTeacherWithTheirHours() {
        TestDatabase fixture;
        auto connection = fixture.connect();
        TimetableSample sample(*connection);
        sample.classTimetables();
        sample.teacherTimetables();
        db::TimetableStore store(*connection);
        const db::TimetableView timetable = store.view(period, year);
        QVERIFY(timetable.teachers ==
                (std::vector<std::string>{"  MARIA  ", "ANA PAULA SOUZA", "JOÃO CARLOS DA SILVA"}));
        const QList<ViewBlock> blocks = ViewBlockBuilder::individual(timetable);
        QStringList titles;
        for (const ViewBlock& block : blocks)
            titles << block.title;
        QCOMPARE(titles, (QStringList{"PROF.: ANA PAULA SOUZA - TURNO (MATUTINO) - CARGA HORÁRIA: 0 Horas",
                                      "PROF.: JOÃO CARLOS DA SILVA - TURNO (MATUTINO) - CARGA HORÁRIA: 12 Horas",
                                      "PROF.: JOÃO CARLOS DA SILVA - TURNO (NOTURNO) - CARGA HORÁRIA: 4 Horas"}));
        QCOMPARE(blocks[0].height, 160); // 80 per row, title row included
        QCOMPARE(blocks[1].rows, QList<ViewBlock::GridRow>{row({"07:00 - 07:50", "", "MATEMÁTICA (1º ANO) - EM"})});
        QCOMPARE(blocks[2].rows,
                 QList<ViewBlock::GridRow>{row({"19:00 - 19:50", "", "", "", "FÍSICA (3º ANO) - EJA"})});
        // Every teacher's block shows the days on which some teacher has a lesson: Segunda, Quarta and Sexta here.
        for (const ViewBlock& block : blocks)
            QCOMPARE(block.days, (QList<int>{2, 4, 6}));
        reports::ViewBlockWidget widget(blocks[1]);
        QStringList shown;
        for (int column = 0; column < 8; ++column)
            if (!widget.grid()->isColumnHidden(column))
                shown << reports::ViewBlockWidget::captions().at(column).first;
        QCOMPARE(shown, (QStringList{"Horário", "Segunda", "Quarta", "Sexta"}));
    }

    // A class of five slots shows all five rows (pins of the last one included) without a scroll bar of its own,
    // and its days share the width the page gives it; narrower, the columns keep their least width.
    void classBlock_showsEveryRowAndUsesTheWidth() {
        ViewBlock block;
        block.title = "6º ANO - TURMA 6º A (MATUTINO)";
        block.height = 400;
        for (int slot = 0; slot < 5; ++slot)
            block.rows.append(row(
                {QString("0%1:00 - 0%1:50").arg(7 + slot), "Não Letivo", "MAT (ANA)", "", "", "", "", "Não Letivo"}));
        reports::ViewBlockWidget widget(block);
        widget.resize(1100, widget.height());
        widget.show();
        QTableWidget* grid = widget.grid();
        // Each slot's time on one line of its column, as the cell draws it (a pixel in from either side).
        const QFontMetrics metrics(grid->font());
        const int textWidth = grid->columnWidth(0) - reports::ViewBlockWidget::gridLineWidth - 2;
        const auto lines = [&metrics](int width, const QString& text) {
            return metrics.boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, text).height();
        };
        for (const ViewBlock::GridRow& shown : block.rows)
            QVERIFY2(lines(textWidth, shown[0]) == lines(10000, shown[0]),
                     qPrintable(shown[0] + QStringLiteral(" in ") + QString::number(textWidth)));
        QVERIFY(widget.height() >= 2 * reports::ViewBlockWidget::lineHeight + 5 * (80 + 2));
        QVERIFY2(grid->visualItemRect(grid->item(4, 2)).bottom() < grid->viewport()->height(),
                 qPrintable(QString::number(grid->viewport()->height())));
        QVERIFY(!grid->verticalScrollBar()->isVisible());
        int used = 0;
        for (int column = 0; column < 8; ++column)
            used += grid->isColumnHidden(column) ? 0 : grid->columnWidth(column);
        QVERIFY2(used > 1100 - 10 && used <= 1100, qPrintable(QString::number(used)));
        // The captions stay over their columns.
        const QList<QLabel*> labels = widget.findChild<QWidget*>(QStringLiteral("headerLine"))->findChildren<QLabel*>();
        QCOMPARE(labels.at(2)->text(), QStringLiteral("Terça"));
        QVERIFY(labels.at(2)->x() >= grid->columnViewportPosition(3));
        QVERIFY(labels.at(2)->x() < grid->columnViewportPosition(4));
        widget.resize(400, widget.height());
        QCOMPARE(grid->columnWidth(2), 130 + 2);
        QVERIFY(widget.width() >= 37 + 5 * 132);
    }

    void viewMode_reducesMenuFillsScreenAndStaysBesideOtherTabs() {
        testsupport::MainWindowFixture w([&](TestDatabase& fixture) {
            TimetableSample(fixture.database().connection()).classTimetables();
            fixture.database().connection().execute(QStringLiteral("UPDATE PERIODO_ANO SET ANO = ?"), {year});
        });
        w.window.show();
        const QSize normalSize = w.window.size();
        QTabWidget* tabs = w.window.topTabs();
        auto* page = tabs->findChild<reports::TimetableViewPage*>(QStringLiteral("individualViewPage"));
        QVERIFY(page);

        w.window.action("GradeCompleta1")->trigger();
        QVERIFY(w.dialogs.shown().isEmpty());
        for (const QString& name : hiddenInView)
            QVERIFY2(!w.window.action(name)->isVisible(), qPrintable(name));
        for (const QString& name : keptInView)
            QVERIFY2(w.window.action(name)->isVisible(), qPrintable(name));
        QVERIFY(w.window.isVisible());
        QVERIFY(w.window.isMaximized());
        QCOMPARE(tabs->tabText(tabs->indexOf(page)), QStringLiteral("Grade Completa das Turmas"));
        QVERIFY(w.window.action("FecharVisualizacao1")->isVisible());
        QVERIFY(tabs->isTabVisible(tabs->indexOf(page)));
        QCOMPARE(tabs->currentWidget(), page);

        const QList<reports::ViewBlockWidget*> blocks = page->blocks();
        QCOMPARE(blocks.size(), 2);
        QCOMPARE(blocks[0]->title(), QStringLiteral("1º ANO (MATUTINO)"));
        QCOMPARE(blocks[0]->height(), 400);
        QTableWidget* grid = blocks[0]->grid();
        QCOMPARE(grid->columnCount(), 8);
        QCOMPARE(grid->rowCount(), 2);
        QVERIFY(grid->wordWrap());
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("MATEMÁTICA (JOÃO SILVA)"));
        // Cell sizes plus the two-pixel grid line drawn inside each section.
        QVERIFY(grid->columnWidth(0) >= 35 + 2);  // as wide as its times need on one line, at least this
        QVERIFY(grid->columnWidth(2) >= 130 + 2); // the days share the page's width, at least this wide
        QCOMPARE(grid->rowHeight(1), 80 + 2);
        QVERIFY(grid->isColumnHidden(1)); // Sunday is "Não Letivo" in every row of this class
        QStringList captions;
        for (auto* label : blocks[0]->findChild<QWidget*>(QStringLiteral("headerLine"))->findChildren<QLabel*>())
            captions << label->text() + "@" + QString::number(label->x());
        QCOMPARE(captions.first(), QStringLiteral("Horário@0"));
        QCOMPARE(captions.at(1), QStringLiteral("Segunda@78"));
        QVERIFY(!captions.join(' ').contains("Domingo"));

        // A second view replaces the first one's content.
        w.window.action("GradeCompleta1")->trigger();
        QCOMPARE(page->blocks().size(), 2);

        // Another tab is visited beside the view, with the whole menu; the view waits on its tab.
        tabs->setCurrentIndex(0);
        for (const QString& name : hiddenInView)
            QVERIFY(w.window.action(name)->isVisible());
        QVERIFY(tabs->isTabVisible(tabs->indexOf(page)));
        QVERIFY(w.window.action("FecharVisualizacao1")->isVisible());
        QCOMPARE(page->blocks().size(), 2);
        tabs->setCurrentWidget(page);
        for (const QString& name : hiddenInView)
            QVERIFY(!w.window.action(name)->isVisible());

        // The view tab's own button ends it.
        auto* closeButton = tabs->tabBar()->tabButton(tabs->indexOf(page), QTabBar::RightSide);
        QVERIFY(closeButton);
        QTest::mouseClick(closeButton, Qt::LeftButton);
        QCOMPARE(tabs->currentIndex(), 0);
        for (const QString& name : hiddenInView)
            QVERIFY(w.window.action(name)->isVisible());
        QVERIFY(!tabs->isTabVisible(tabs->indexOf(page)));
        QVERIFY(!w.window.isMaximized());
        QCOMPARE(w.window.size(), normalSize);
        QVERIFY(!w.window.action("FecharVisualizacao1")->isVisible());
    }

    // Esc never ends the view (it only lets go of a held lesson); the menu entry "Fechar visualização" does.
    void viewMode_escKeepsItTheMenuEntryEndsIt() {
        testsupport::MainWindowFixture w([&](TestDatabase& fixture) {
            {
                TimetableSample sample(fixture.database().connection());
                sample.classTimetables();
                sample.teacherTimetables();
            }
            fixture.database().connection().execute(QStringLiteral("UPDATE PERIODO_ANO SET ANO = ?"), {year});
        });
        w.window.show();
        QApplication::setActiveWindow(&w.window);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        const QSize normalSize = w.window.size();
        QTabWidget* tabs = w.window.topTabs();
        auto* page = tabs->findChild<reports::TimetableViewPage*>(QStringLiteral("individualViewPage"));

        w.window.action("GradeIndividual1")->trigger();
        QCOMPARE(tabs->currentWidget(), page);
        QCOMPARE(tabs->tabText(tabs->indexOf(page)), QStringLiteral("Grade Individual dos Professores"));
        QApplication::setActiveWindow(&w.window);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused && (focused == page || page->isAncestorOf(focused)));
        QTest::keyClick(focused, Qt::Key_Escape);
        QTest::keyClick(focused, Qt::Key_Escape);
        QCOMPARE(tabs->currentWidget(), page);
        QVERIFY(w.window.isMaximized());
        w.window.action("FecharVisualizacao1")->trigger();
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(!tabs->isTabVisible(tabs->indexOf(page)));
        QCOMPARE(w.window.size(), normalSize);

        w.window.action("GradeCompleta1")->trigger();
        QCOMPARE(tabs->currentWidget(), page);
        w.window.action("FecharVisualizacao1")->trigger();
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(!w.window.action("FecharVisualizacao1")->isVisible());
        for (const QString& name : hiddenInView)
            QVERIFY(w.window.action(name)->isVisible());
        QVERIFY(w.dialogs.shown().isEmpty());

        // An entry hidden before the view (as a profile hides "2 - Cadastrar Usuários") stays hidden after it.
        w.window.action("CadastrarUsuarios1")->setVisible(false);
        w.window.action("GradeCompleta1")->trigger();
        w.window.action("FecharVisualizacao1")->trigger();
        QVERIFY(!w.window.action("CadastrarUsuarios1")->isVisible());
        QVERIFY(w.window.action("Grade1")->isVisible());
    }

    void failedRead_bringsTheWindowBackAsItWas() {
        testsupport::MainWindowFixture w([&](TestDatabase& fixture) {
            auto connection = fixture.connect();
            TimetableSample sample(*connection);
            sample.classTimetables();
            sample.teacherTimetables();
            connection->execute(QStringLiteral("UPDATE PERIODO_ANO SET ANO = ?"), {year});
        });
        w.window.show();
        const QSize normalSize = w.window.size();
        // The teacher hours are read only after the window has gone behind the wait window.
        w.database.connect()->execute(QStringLiteral("DROP TABLE CONTAB_HORAS_PROF"));

        w.window.action("GradeIndividual1")->trigger();
        QCOMPARE(w.dialogs.shown().size(), 1);
        QCOMPARE(w.dialogs.shown().first().kind, QStringLiteral("warning"));
        QVERIFY(w.window.isVisible());
        QVERIFY(!w.window.waitWindow()->isVisible());
        QVERIFY(!w.window.isMaximized());
        QCOMPARE(w.window.size(), normalSize);
        QVERIFY(!w.window.topTabs()->isTabVisible(4));
        for (const QString& name : hiddenInView)
            QVERIFY(w.window.action(name)->isVisible());
    }

    void nothingGenerated_showsTheMessageInsteadOfAnEmptyView_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("complete") << "GradeCompleta1";
        QTest::newRow("individual") << "GradeIndividual1";
    }
    void nothingGenerated_showsTheMessageInsteadOfAnEmptyView() {
        QFETCH(QString, action);
        testsupport::MainWindowFixture w([&](TestDatabase& fixture) {
            db::Connection& connection = fixture.database().connection();
            // A class with a teacher is registered, and another period has a timetable; this one has none.
            connection.execute("INSERT INTO TURMA (COD, COD_CURSO, CURSO, COD_SERIE, SERIE, NOME, TURNO, SEM_PER, ANO) "
                               "VALUES (0, 1, 'ENSINO MÉDIO', 1, '1º ANO', 'A', 'MATUTINO', ?, ?)",
                               {TimetableSample::period, TimetableSample::year});
            connection.execute("INSERT INTO SERIE_MODULO_DISCIPLINA (COD, DISCIPLINA, COD_DISCIPLINA, QTD_AULA, "
                               "NOME_PROFESSOR) VALUES (1, 'MATEMÁTICA', 1, 4, 'JOÃO SILVA')");
            TimetableSample(connection).classTitle("1º ANO", "MATUTINO", TimetableSample::period + 1);
            connection.execute(QStringLiteral("UPDATE PERIODO_ANO SET ANO = ?"), {year});
        });
        w.window.show();
        const Qt::WindowStates before = w.window.windowState();
        w.window.action(action)->trigger();
        QCOMPARE(w.dialogs.texts(), QStringList{"Ainda não existe GRADE pra exibição!"});
        QCOMPARE(w.dialogs.shown().first().kind, QStringLiteral("warning"));
        QCOMPARE(w.dialogs.shown().first().caption, QStringLiteral("Atenção!"));
        QVERIFY(!w.window.topTabs()->isTabVisible(4));
        QCOMPARE(w.window.windowState(), before); // the view's mode was not entered
        for (const QString& name : hiddenInView)
            QVERIFY(w.window.action(name)->isVisible());
    }
};

QTEST_MAIN(TimetableViewsTest)
#include "TimetableViewsTest.moc"
