#include <QListWidget>
#include <QTableWidget>
#include <QTest>

#include "app/MainWindow.hpp"
#include "db/GenerationService.hpp"
#include "db/TimetableEditStore.hpp"
#include "views/TimetableViewPage.hpp"
#include "views/ViewBlockWidget.hpp"

#include "support/MainWindowFixture.hpp"
#include "support/SmallSchool.hpp"
#include "support/TestDatabase.hpp"

using testsupport::TestDatabase;

namespace {

void generate(db::Database& database) {
    generation::GenerationOptions options;
    db::GenerationService service(database);
    service.store(service.compute(1, 2026, options), 1, 2026, generation::Mode::Geminada);
}

// The stored cells of a subject, as (slot row, day) read back from the database.
QList<QPair<int, int>> storedCells(db::Database& database, const QString& subject) {
    const auto stored = db::TimetableEditStore(database).load(1, 2026);
    generation::TimetableEditor editor(stored->snapshot, stored->mode, stored->cells, stored->reasons);
    QList<QPair<int, int>> cells;
    for (const auto& item : editor.state().items())
        if (QString::fromStdString(item.disciplina) == subject)
            for (const auto& cell : item.cells)
                cells.append({cell.row, cell.day});
    std::sort(cells.begin(), cells.end());
    return cells;
}

QPoint centre(QTableWidget* grid, int row, int day) {
    return grid->visualItemRect(grid->item(row, day + 1)).center();
}

} // namespace

class TimetableEditViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::MainWindowFixture> m_fixture;
    reports::TimetableViewPage* m_page = nullptr;

    QTableWidget* grid() const { return m_page->blocks().at(0)->grid(); }
    // The slot row and day of the first cell that shows the subject.
    QPair<int, int> firstCell(const QString& subject) const {
        for (int row = 0; row < grid()->rowCount(); ++row)
            for (int day = 0; day < 7; ++day)
                if (grid()->item(row, day + 1)->text().startsWith(subject))
                    return {row, day};
        return {-1, -1};
    }

private slots:
    void init() {
        m_fixture = std::make_unique<testsupport::MainWindowFixture>([](TestDatabase& fixture) {
            testsupport::SmallSchool::write(fixture.database().connection(), 2026,
                                            {{"MATEMATICA", 4, "ANA"}, {"HISTORIA", 3, "BETO"}, {"FISICA", 2, "ANA"}});
            fixture.database().connection().execute(QStringLiteral("UPDATE PERIODO_ANO SET ANO = 2026"));
            generate(fixture.database());
        });
        app::MainWindow& window = m_fixture->window;
        window.show();
        window.action(QStringLiteral("GradeCompleta1"))->trigger();
        m_page = window.topTabs()->findChild<reports::TimetableViewPage*>(QStringLiteral("individualViewPage"));
        QVERIFY(m_page && m_page->sidePanel());
    }
    void cleanup() { m_fixture.reset(); }

    // A click holds the lesson: its cells light up, every cell of the class says whether it may go there.
    void click_holdsTheLessonAndShowsWhereItMayGo() {
        const auto [row, day] = firstCell(QStringLiteral("FISICA"));
        QVERIFY(row >= 0);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(grid(), row, day));
        const QColor held = grid()->item(row, day + 1)->background().color();
        QCOMPARE(held, QColor(255, 214, 102));
        QCOMPARE(grid()->item(row + 1, day + 1)->background().color(), held); // the block's second lesson
        // Sunday is no school day of the series: red with the reason.
        QCOMPARE(grid()->item(0, 0 + 1)->toolTip(), QStringLiteral("horário não letivo da série"));
        QCOMPARE(grid()->item(0, 1)->background().color(), QColor(245, 190, 190));
        int green = 0;
        for (int r = 0; r < grid()->rowCount(); ++r)
            for (int d = 0; d < 7; ++d)
                green += grid()->item(r, d + 1)->toolTip().startsWith(QStringLiteral("Pode ir para cá")) ? 1 : 0;
        QVERIFY(green > 0);
        // Esc lets go without closing the view.
        QTest::keyClick(grid(), Qt::Key_Escape);
        QCOMPARE(m_fixture->window.topTabs()->currentWidget(), m_page);
        QVERIFY(!grid()->item(row, day + 1)->background().style());
    }

    // Keyboard: Enter holds, arrows choose, Enter drops; the edit is stored; Ctrl+Z and Ctrl+Y undo and redo it.
    void keyboard_movesAndUndoRedoStore() {
        const QList<QPair<int, int>> before = storedCells(m_fixture->database.database(), QStringLiteral("FISICA"));
        const auto [row, day] = firstCell(QStringLiteral("FISICA"));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(grid(), row, day));
        // Walk the cursor to the first green cell, then drop.
        int target = -1;
        for (int r = 0; r < grid()->rowCount() && target < 0; ++r)
            for (int d = 1; d < 6 && target < 0; ++d)
                if (grid()->item(r, d + 1)->toolTip() == QStringLiteral("Pode ir para cá"))
                    target = r * 7 + d;
        QVERIFY(target >= 0);
        for (int r = row; r < target / 7; ++r)
            QTest::keyClick(grid(), Qt::Key_Down);
        for (int r = row; r > target / 7; --r)
            QTest::keyClick(grid(), Qt::Key_Up);
        for (int d = day; d < target % 7; ++d)
            QTest::keyClick(grid(), Qt::Key_Right);
        for (int d = day; d > target % 7; --d)
            QTest::keyClick(grid(), Qt::Key_Left);
        QTest::keyClick(grid(), Qt::Key_Return);
        const QList<QPair<int, int>> moved = storedCells(m_fixture->database.database(), QStringLiteral("FISICA"));
        QCOMPARE(moved.first(), qMakePair(target / 7, target % 7));
        QVERIFY(grid()->item(target / 7, target % 7 + 1)->text().startsWith(QStringLiteral("FISICA")));

        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(storedCells(m_fixture->database.database(), QStringLiteral("FISICA")), before);
        QTest::keyClick(grid(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(storedCells(m_fixture->database.database(), QStringLiteral("FISICA")), moved);
    }

    // Each opening of the view replaces the last one's keys: from the second opening on, Ctrl+Z and Ctrl+Y still
    // undo and redo (two keys of one sequence on the page would be ambiguous, and Qt would run neither). Esc with
    // nothing held leaves the view open.
    void reopenedView_keepsUndoRedoKeys() {
        m_fixture->window.action(QStringLiteral("GradeCompleta1"))->trigger();
        m_fixture->window.action(QStringLiteral("GradeCompleta1"))->trigger();
        const QList<QPair<int, int>> before = storedCells(m_fixture->database.database(), QStringLiteral("FISICA"));
        const auto [row, day] = firstCell(QStringLiteral("FISICA"));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(grid(), row, day));
        QTest::keyClick(grid(), Qt::Key_Delete);
        QVERIFY(storedCells(m_fixture->database.database(), QStringLiteral("FISICA")).isEmpty());
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(storedCells(m_fixture->database.database(), QStringLiteral("FISICA")), before);
        QTest::keyClick(grid(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(storedCells(m_fixture->database.database(), QStringLiteral("FISICA")).isEmpty());
        QTest::keyClick(grid(), Qt::Key_Escape);
        QTest::keyClick(grid(), Qt::Key_Escape);
        QCOMPARE(m_fixture->window.topTabs()->currentWidget(), m_page);
    }

    // Lock with F shows a pin; removing puts the subject in the panel's pending list, from which it is placed back.
    void lockRemoveAndPlaceFromThePendingPanel() {
        auto [row, day] = firstCell(QStringLiteral("HISTORIA"));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(grid(), row, day));
        QTest::keyClick(grid(), Qt::Key_F);
        QVERIFY(grid()->item(row, day + 1)->data(reports::ViewBlockWidget::lockedRole).toBool());
        QCOMPARE(
            m_fixture->database.database().connection().query("SELECT COUNT(*) AS N FROM AULA_FIXADA").integer(0, "N"),
            3);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(grid(), row, day));
        QTest::keyClick(grid(), Qt::Key_Delete); // refused: locked
        QVERIFY(grid()->item(row, day + 1)->text().startsWith(QStringLiteral("HISTORIA")));
        QTest::keyClick(grid(), Qt::Key_F);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(grid(), row, day));
        QTest::keyClick(grid(), Qt::Key_Delete);
        auto* pending = m_page->sidePanel()->findChild<QListWidget*>(QStringLiteral("pendingList"));
        QCOMPARE(pending->count(), 1);
        QVERIFY(pending->item(0)->text().contains(QStringLiteral("HISTORIA (3 aulas): retirada manualmente")));
        QVERIFY(storedCells(m_fixture->database.database(), QStringLiteral("HISTORIA")).isEmpty());

        pending->itemClicked(pending->item(0));
        QCOMPARE(grid()->item(row, day + 1)->toolTip(), QStringLiteral("Pode ir para cá"));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(grid(), row, day));
        QCOMPARE(pending->count(), 0);
        QCOMPARE(storedCells(m_fixture->database.database(), QStringLiteral("HISTORIA")).size(), 3);
    }

    // Another user's generation since the view opened: the edit is refused with a message and the view reloads.
    void editAfterAnotherUsersChange_isRefusedAndReloads() {
        {
            db::Database other(m_fixture->database.connect());
            generate(other);
            db::TimetableEditStore(other).load(1, 2026); // a reading changes nothing
        }
        const auto [row, day] = firstCell(QStringLiteral("FISICA"));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(grid(), row, day));
        QTest::keyClick(grid(), Qt::Key_Delete);
        QVERIFY2(m_fixture->dialogs.last().contains(QStringLiteral("outro usuário")),
                 qPrintable(m_fixture->dialogs.last()));
        QVERIFY(!storedCells(m_fixture->database.database(), QStringLiteral("FISICA")).isEmpty());
        // The reloaded view edits on.
        const auto [again, onDay] = firstCell(QStringLiteral("FISICA"));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(grid(), again, onDay));
        QTest::keyClick(grid(), Qt::Key_Delete);
        QVERIFY(storedCells(m_fixture->database.database(), QStringLiteral("FISICA")).isEmpty());
    }
};

QTEST_MAIN(TimetableEditViewTest)
#include "TimetableEditViewTest.moc"
