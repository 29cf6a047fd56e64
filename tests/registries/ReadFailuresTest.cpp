// A database that cannot be read from a tab: the user is told, the window keeps what it showed and the program
// goes on.
#include <QAbstractItemModel>
#include <QTableView>
#include <QTest>

#include "RegistryWindow.hpp"

using namespace testsupport;

namespace {

const QString kReadFailed = QStringLiteral("Não foi possível ler o banco de dados: ");

} // namespace

class ReadFailuresTest : public QObject {
    Q_OBJECT

private slots:
    // Each tab that reads a table on opening, with that table made unreadable.
    void openingATab_unreadableTable_saysSoAndKeepsTheRows_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("tab");
        QTest::newRow("courses") << "ALTER TABLE CURSOS DROP SIGLA"
                                 << "course";
        QTest::newRow("shift slots, before subjects") << "DROP TABLE TURNO_HORARIO"
                                                      << "subject";
        QTest::newRow("shift slots, before teachers") << "DROP TABLE TURNO_HORARIO"
                                                      << "teacher";
        QTest::newRow("series") << "ALTER TABLE SERIE_MODULO DROP TURNO"
                                << "series";
        QTest::newRow("courses, before classes") << "ALTER TABLE CURSOS DROP SIGLA"
                                                 << "class";
    }
    void openingATab_unreadableTable_saysSoAndKeepsTheRows() {
        QFETCH(QString, damage);
        QFETCH(QString, tab);
        RegistryWindow w;
        w.rows.timeSlots("MATUTINO", 1);
        const int course = w.rows.course("INFORMÁTICA");
        w.rows.schoolClass(w.rows.series(course, "1º ANO", "MATUTINO"), "A", 1, 2026);
        const QHash<QString, QWidget*> tabs = {{"course", w.window.registryPages().course},
                                               {"subject", w.window.registryPages().subject},
                                               {"teacher", w.window.registryPages().teacher},
                                               {"series", w.window.registryPages().series},
                                               {"class", w.window.registryPages().schoolClass}};
        QWidget* page = tabs.value(tab);
        w.open<QWidget>(page);
        auto* grid = page->findChild<QTableView*>();
        QVERIFY(grid);
        const int shown = grid->model()->rowCount();
        w.dialogs.clear();

        w.database.database().connection().execute(damage);
        w.open<QWidget>(page);
        QCOMPARE(w.dialogs.texts().size(), 1);
        QVERIFY2(w.dialogs.last().startsWith(kReadFailed), qPrintable(w.dialogs.last()));
        QCOMPARE(grid->model()->rowCount(), shown);
    }
};

QTEST_MAIN(ReadFailuresTest)
#include "ReadFailuresTest.moc"
