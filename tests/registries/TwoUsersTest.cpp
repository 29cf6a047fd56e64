#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "registries/RegistryTab.hpp"

#include "support/MainWindowFixture.hpp"

using registries::RegistryTab;

namespace {

// One secretary: a main window on a connection of its own, on the course tab.
struct User : testsupport::MainWindowUser {
    explicit User(testsupport::TestDatabase& fixture)
        : MainWindowUser(fixture) {
        window.registryTabs()->setCurrentWidget(window.registryPages().course);
    }
    RegistryTab* course() { return static_cast<RegistryTab*>(window.registryPages().course); }
    void click(const char* name) { course()->findChild<QToolButton*>(QString::fromLatin1(name))->click(); }
    void type(const QString& text) { QTest::keyClicks(course()->findChild<QLineEdit*>("courseEdit"), text); }
};

} // namespace

// Two users inserting into one table at once: each sees the key predicted by "Novo", and each row is stored
// under the key the database gives it, with the grid on the stored row.
class TwoUsersTest : public QObject {
    Q_OBJECT

private slots:
    void interleavedInserts_storeBothRowsUnderTheirOwnKeys() {
        testsupport::TestDatabase fixture;
        User ana(fixture);
        User beto(fixture);
        ana.click("SpeedButton26");
        beto.click("SpeedButton26");
        QCOMPARE(ana.course()->keyField()->text(), QStringLiteral("000000001"));
        QCOMPARE(beto.course()->keyField()->text(), QStringLiteral("000000001"));
        ana.type("direito");
        beto.type("medicina");
        ana.click("SpeedButton4");
        beto.click("SpeedButton4");
        QCOMPARE(ana.dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        QCOMPARE(beto.dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));

        const auto rows = fixture.connect()->query("SELECT COD, CURSO FROM CURSOS ORDER BY COD");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.text(0, "CURSO"), QStringLiteral("DIREITO"));
        QCOMPARE(rows.text(1, "CURSO"), QStringLiteral("MEDICINA"));
        QCOMPARE(rows.integer(1, "COD"), 2);
        QCOMPARE(beto.course()->keyField()->text(), QStringLiteral("000000002"));
        QCOMPARE(beto.course()->findChild<QLineEdit*>("courseEdit")->text(), QStringLiteral("MEDICINA"));
    }
};

QTEST_MAIN(TwoUsersTest)
#include "TwoUsersTest.moc"
