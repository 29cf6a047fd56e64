// Development tool: opens the class view of a generated database, holds a lesson and saves pictures of the
// window: the held lesson with the colours of its class, the cursor on a red cell with its reason, a lock.
//   zavonte-edit-shots GRADE.FDB OUTPUT_FOLDER [CLASS_INDEX]
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include "app/MainWindow.hpp"
#include "app/QtTranslations.hpp"
#include "views/TimetableViewPage.hpp"
#include "views/ViewBlockWidget.hpp"

#include "support/RecordingDialogs.hpp"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    app::installQtTranslations(application);
    if (argc < 3) {
        qWarning("usage: zavonte-edit-shots GRADE.FDB OUTPUT_FOLDER [CLASS_INDEX]");
        return 2;
    }
    const int block = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 0;
    db::DatabaseOpener::prepareEmbeddedLocks();
    db::Database database(db::Connection::open({QString::fromLocal8Bit(argv[1]), "SYSDBA", ""}));
    db::Settings settings(QFileInfo(QString::fromLocal8Bit(argv[1])).absolutePath());
    testsupport::RecordingDialogs dialogs;
    app::MainWindow window(database, settings, dialogs);
    window.show();
    window.action(QStringLiteral("GradeCompleta1"))->trigger();
    QTest::qWait(400);
    auto* page = window.findChild<reports::TimetableViewPage*>(QStringLiteral("individualViewPage"));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    window.grab().save(out.filePath(QStringLiteral("edit-0-view.png")));
    QTableWidget* grid = page->blocks().at(block)->grid();
    page->scrollArea()->ensureWidgetVisible(page->blocks().at(block), 0, 0);
    // The first lesson of the block's Monday.
    int row = 0;
    while (row < grid->rowCount() && grid->item(row, 2)->text().isEmpty())
        ++row;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 2)).center());
    QTest::qWait(200);
    window.grab().save(out.filePath(QStringLiteral("edit-1-held.png")));
    // The keyboard's cell on the first red cell of a school day, with its reason in the panel.
    int target = -1;
    for (int r = 0; r < grid->rowCount() && target < 0; ++r)
        for (int d = 2; d < 7 && target < 0; ++d)
            if (grid->item(r, d)->background().color() == QColor(245, 190, 190))
                target = r * 8 + d;
    if (target >= 0) {
        for (int r = row; r < target / 8; ++r)
            QTest::keyClick(grid, Qt::Key_Down);
        for (int d = 2; d < target % 8; ++d)
            QTest::keyClick(grid, Qt::Key_Right);
        const QRect cell = grid->visualItemRect(grid->item(target / 8, target % 8));
        QToolTip::showText(grid->viewport()->mapToGlobal(cell.center()), grid->item(target / 8, target % 8)->toolTip(),
                           grid->viewport());
        QTest::qWait(300);
        window.grab().save(out.filePath(QStringLiteral("edit-2-refused.png")));
    }
    QTest::keyClick(grid, Qt::Key_Escape);
    // Lock the lesson: a pin in its cells.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 2)).center());
    QTest::keyClick(grid, Qt::Key_F);
    QTest::qWait(200);
    window.grab().save(out.filePath(QStringLiteral("edit-3-locked.png")));
    // And free it again, so that the database is left as it was found but for the undo history.
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QTest::qWait(100);
    return 0;
}
