#include "registries/AvailabilityGrid.hpp"

#include <QAbstractItemModelTester>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "app/MainWindow.hpp"

#include "RegistryWindow.hpp"

using db::Shift;
using registries::AvailabilityGrid;

namespace {

// Morning: two slots, Monday to Friday. Afternoon and night: no slots. One series and one subject as owners.
struct Fixture : testsupport::MainWindowFixture {
    db::Connection& connection = database.database().connection();

    Fixture() {
        for (const char* start : {"08:00", "07:00"})
            connection.execute("INSERT INTO TURNO_HORARIO (COD, HORA_INICIAL, HORA_FINAL, COD_AUTO) "
                               "SELECT COD, ?, DATEADD(50 MINUTE TO CAST(? AS TIME)), 0 FROM TURNO "
                               "WHERE NOME = 'MATUTINO'",
                               {start, start});
        connection.execute("INSERT INTO CURSOS (COD, CURSO) VALUES (0, 'INFORMATICA')");
        connection.execute(
            "INSERT INTO SERIE_MODULO (COD, NOME, CURSO, COD_CURSO) VALUES (0, '1 ANO', 'INFORMATICA', 1)");
        connection.execute("INSERT INTO DISCIPLINAS (COD, DISCIPLINA) VALUES (0, 'FISICA')");
    }
    std::unique_ptr<AvailabilityGrid> grid(const registries::AvailabilitySetup& setup, int owner) {
        auto made = std::make_unique<AvailabilityGrid>(window.context(), setup, window.registryPages().series);
        made->createAvailabilityRows(owner);
        made->setOwner(owner);
        made->enter();
        return made;
    }
    db::ResultSet rows(const QString& sql) { return connection.query(sql); }
};

} // namespace

class AvailabilityGridTest : public QObject {
    Q_OBJECT

private slots:
    void createRows_onePerSlotOfEachShiftWithItsDaysTexts() {
        Fixture f;
        auto grid = f.grid(AvailabilityGrid::series(), 1);
        QAbstractItemModelTester tester(&grid->model(Shift::Morning));
        const auto rows = f.rows("SELECT * FROM SERIE_MODULO_HORARIOS");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.text(0, "TURNO"), QStringLiteral("MATUTINO"));
        QCOMPARE(rows.text(0, "MATUTINO"), QStringLiteral("S"));
        QVERIFY(rows.value(0, "VESPERTINO").isNull());
        QCOMPARE(rows.integer(0, "COD"), 1);
        QCOMPARE(grid->model(Shift::Morning).dayText(0, 1), QStringLiteral("07:00 - 07:50")); // in start order
        QCOMPARE(grid->model(Shift::Morning).dayText(1, 5), QStringLiteral("08:00 - 08:50"));
        QVERIFY(grid->model(Shift::Morning).dayText(0, 0).isEmpty());
        QCOMPARE(grid->model(Shift::Morning).mark(0, 1), QStringLiteral("N"));
        QCOMPARE(grid->model(Shift::Afternoon).rowCount(), 0);

        auto teacher = f.grid(AvailabilityGrid::teacherUndesirable(), 7);
        QCOMPARE(f.rows("SELECT * FROM PROFESSOR_HOR_IND WHERE COD = 7").size(), 2);
    }

    void show_hidesDaysWithoutTimesAndAlterarNeedsRows() {
        Fixture f;
        auto grid = f.grid(AvailabilityGrid::subject(), 1);
        QTableView* morning = grid->view(Shift::Morning);
        QVERIFY(morning->isColumnHidden(0) && morning->isColumnHidden(6));
        for (int day = 1; day <= 5; ++day)
            QVERIFY(!morning->isColumnHidden(day));
        QVERIFY(!morning->isEnabled());
        grid->subTabs()->setCurrentIndex(1);
        QCOMPARE(grid->subTabs()->currentIndex(), 1); // no marks anywhere: every sub-tab can be chosen
        for (int day = 0; day < 7; ++day)
            QVERIFY(grid->view(Shift::Afternoon)->isColumnHidden(day));
        QVERIFY(!grid->alter());
        QCOMPARE(f.dialogs.last(), QStringLiteral("Não existe registro para ser alterado."));
        QVERIFY(!grid->isEditing());
    }

    void marcarTodos_marksTheVisibleDaysUntilGravarStoresThem() {
        Fixture f;
        f.connection.execute("INSERT INTO SERIE_MODULO_DISCIPLINA (COD, DISCIPLINA, COD_DISCIPLINA, QTD_AULA) "
                             "VALUES (9, 'X', 1, 1)");
        auto grid = f.grid(AvailabilityGrid::series(), 1);
        f.connection.execute("UPDATE SERIE_MODULO_HORARIOS SET CHECK_DOM = 'X'");
        grid->showAvailabilityGrid();
        QCOMPARE(grid->model(Shift::Morning).data(grid->model(Shift::Morning).index(0, 0), Qt::CheckStateRole),
                 QVariant(Qt::PartiallyChecked));
        QVERIFY(!grid->markAll()->isEnabled());
        QVERIFY(grid->alter());
        QVERIFY(!grid->subTabs()->isTabVisible(1));
        QVERIFY(!f.window.registryTabs()->isTabVisible(1)); // the institution tab
        grid->markAll()->click();
        // Marked on screen only, still in editing: nothing is stored, no box, until Gravar.
        QVERIFY(grid->isEditing());
        QVERIFY(f.dialogs.shown().isEmpty());
        QCOMPARE(AvailabilityGrid::countMarkedSlots(f.database.database(), 1), 0);
        QCOMPARE(grid->model(Shift::Morning).mark(0, 1), QStringLiteral("S"));
        QVERIFY(grid->save());
        const auto rows = f.rows("SELECT * FROM SERIE_MODULO_HORARIOS");
        for (int row = 0; row < rows.size(); ++row) {
            for (const char* day : {"CHECK_SEG", "CHECK_TER", "CHECK_QUA", "CHECK_QUI", "CHECK_SEX"})
                QCOMPARE(rows.text(row, day), QStringLiteral("S"));
            QCOMPARE(rows.text(row, "CHECK_DOM"), QStringLiteral("X"));
            QCOMPARE(rows.text(row, "CHECK_SAB"), QStringLiteral("N"));
        }
        QCOMPARE(f.dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        QVERIFY(!grid->isEditing() && !grid->markAll()->isEnabled() && !grid->markAll()->isChecked());
        QVERIFY(f.window.registryTabs()->isTabVisible(1));
        QCOMPARE(f.rows("SELECT TURNO FROM SERIE_MODULO").text(0, "TURNO"), QStringLiteral("MATUTINO"));
        QCOMPARE(AvailabilityGrid::countMarkedSlots(f.database.database(), 1), 10);
    }

    void gravar_writesTheTickedMarksAndDesfazerDropsThemAll() {
        Fixture f;
        auto grid = f.grid(AvailabilityGrid::teacherUnavailable(), 1);
        auto& morning = grid->model(Shift::Morning);
        QVERIFY(!morning.setData(morning.index(0, 1), Qt::Checked, Qt::CheckStateRole)); // read only until Alterar
        QVERIFY(grid->alter());
        QVERIFY(morning.setData(morning.index(0, 1), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(morning.setData(morning.index(1, 3), Qt::Checked, Qt::CheckStateRole));
        grid->undo();
        QCOMPARE(morning.mark(0, 1), QStringLiteral("N"));
        QCOMPARE(morning.mark(1, 3), QStringLiteral("N"));
        QVERIFY(grid->alter());
        morning.setData(morning.index(1, 3), Qt::Checked, Qt::CheckStateRole);
        QVERIFY(grid->save());
        QCOMPARE(f.dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        const auto rows = f.rows("SELECT SEGUNDA, CHECK_SEG, CHECK_QUA FROM PROFESSOR_HOR_INV");
        for (int row = 0; row < rows.size(); ++row) {
            const bool second = rows.text(row, "SEGUNDA") == QLatin1String("08:00 - 08:50");
            QCOMPARE(rows.text(row, "CHECK_QUA"), second ? QStringLiteral("S") : QStringLiteral("N"));
            QCOMPARE(rows.text(row, "CHECK_SEG"), QStringLiteral("N"));
        }
        grid->subTabs()->setCurrentIndex(2); // teacher grids keep the chosen sub-tab
        QCOMPARE(grid->subTabs()->currentIndex(), 2);
    }

    void selectMarkedShift_prefersMorningThenAfternoonThenNight() {
        Fixture f;
        auto grid = f.grid(AvailabilityGrid::subject(), 1);
        QCOMPARE(grid->selectMarkedShift(), std::nullopt);
        QCOMPARE(grid->activeShift(), Shift::Morning);
        const auto addRow = [&](const QString& shift, const QString& mark) {
            f.connection.execute("INSERT INTO DISCIPLINAS_HORARIO (COD, " + shift +
                                     ", TURNO, CHECK_SAB) "
                                     "VALUES (1, 'S', ?, ?)",
                                 {shift, mark});
        };
        addRow("NOTURNO", "S");
        QCOMPARE(grid->selectMarkedShift(), std::optional(Shift::Night));
        addRow("VESPERTINO", "S");
        QCOMPARE(grid->selectMarkedShift(), std::optional(Shift::Afternoon));
        QCOMPARE(grid->activeShift(), Shift::Afternoon);
        grid->subTabs()->setCurrentIndex(0); // choosing another shift returns to the marked one
        QCOMPARE(grid->activeShift(), Shift::Afternoon);
        f.connection.execute("UPDATE DISCIPLINAS_HORARIO SET CHECK_SEG = 'S' WHERE MATUTINO = 'S'");
        QCOMPARE(grid->selectMarkedShift(), std::optional(Shift::Morning));
    }

    void countMarkedSlots_addsEveryMarkOfTheSeries() {
        Fixture f;
        auto grid = f.grid(AvailabilityGrid::series(), 1);
        QCOMPARE(AvailabilityGrid::countMarkedSlots(f.database.database(), 1), 0);
        f.connection.execute("UPDATE SERIE_MODULO_HORARIOS SET CHECK_SEG = 'S', CHECK_SEX = 'S', CHECK_DOM = 'X'");
        f.connection.execute("INSERT INTO SERIE_MODULO_HORARIOS (COD, NOTURNO, TURNO, CHECK_SAB) "
                             "VALUES (1, 'S', 'NOTURNO', 'S')");
        f.connection.execute("INSERT INTO SERIE_MODULO_HORARIOS (COD, NOTURNO, TURNO, CHECK_SAB) "
                             "VALUES (2, 'S', 'NOTURNO', 'S')"); // another series
        QCOMPARE(AvailabilityGrid::countMarkedSlots(f.database.database(), 1), 5);
    }
};

QTEST_MAIN(AvailabilityGridTest)
#include "AvailabilityGridTest.moc"
