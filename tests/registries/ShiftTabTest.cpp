#include "registries/ShiftTab.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "app/MainWindow.hpp"
#include "registries/MaskedLineEdit.hpp"
#include "schoolfile/ShiftCapacity.hpp"

#include "RegistryWindow.hpp"

using registries::ShiftTab;
using testsupport::TestDatabase;

namespace {

struct Fixture : testsupport::MainWindowFixture {
    ShiftTab* tab = nullptr;

    Fixture() {
        window.registryTabs()->setCurrentWidget(window.registryPages().shift);
        tab = static_cast<ShiftTab*>(window.registryPages().shift);
    }
    db::ResultSet rows(const QString& sql) { return database.database().connection().query(sql); }
    void click(const char* name) { tab->findChild<QToolButton*>(QString::fromLatin1(name))->click(); }
    // Selects the shift of that name and its page "Horários".
    void openSlots(const QString& shift) {
        for (int row = 0; row < tab->shifts().model().rowCount(); ++row) {
            if (tab->shifts().model().value(row, "NOME").toString() == shift)
                tab->shiftGrid()->selectRow(row);
        }
        tab->pages()->setCurrentIndex(1);
    }
    void addSlot(const QString& start, const QString& end) {
        click("SpeedButton24");
        QTest::keyClicks(tab->startField(), start);
        QTest::keyClicks(tab->endField(), end);
        click("SpeedButton1");
    }
};

} // namespace

class ShiftTabTest : public QObject {
    Q_OBJECT

private slots:
    void slotGravar_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("stored");
        const QString missing = "Entre com o horário inicial e final.";
        const QString saved = "Registro salvo com Sucesso!";
        QTest::newRow("untouched masks") << ""
                                         << "" << missing << 1;
        QTest::newRow("only the start") << "1900"
                                        << "" << missing << 1;
        QTest::newRow("end before start") << "2100"
                                          << "2010"
                                          << "O horário final (20:10) deve ser depois do horário inicial (21:00)." << 1;
        QTest::newRow("ends as it starts")
            << "2100"
            << "2100"
            << "O horário final (21:00) deve ser depois do horário inicial (21:00)." << 1;
        const QString overlap = "O horário %1 coincide com o horário 19:00 - 19:50, já cadastrado neste turno.";
        QTest::newRow("identical to the stored slot") << "1900"
                                                      << "1950" << overlap.arg("19:00 - 19:50") << 1;
        QTest::newRow("overlaps its end") << "1940"
                                          << "2030" << overlap.arg("19:40 - 20:30") << 1;
        QTest::newRow("around it") << "1830"
                                   << "2030" << overlap.arg("18:30 - 20:30") << 1;
        QTest::newRow("right after it") << "1950"
                                        << "2040" << saved << 2;
        QTest::newRow("no time of day") << "2599"
                                        << "1950"
                                        << "O horário inicial não é uma hora válida (00:00 a 23:59)." << 1;
    }
    void slotGravar() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, message);
        QFETCH(int, stored);
        Fixture f;
        f.openSlots("NOTURNO");
        f.addSlot("1900", "1950");
        QCOMPARE(f.dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        f.addSlot(start, end);
        QCOMPARE(f.dialogs.last(), message);
        QCOMPARE(f.rows("SELECT COUNT(*) AS N FROM TURNO_HORARIO").integer(0, "N"), stored);
        QCOMPARE(f.tab->slotEditor().isEditing(), stored == 1);
        QCOMPARE(f.tab->pages()->currentIndex(), 1);
    }

    // A slot that overlaps a slot of another shift is saved (full-day schools have them), with a warning naming both;
    // one that only touches it is saved without one.
    void slotGravar_overlappingAnotherShift_savesAndWarns() {
        Fixture f;
        f.openSlots("MATUTINO");
        f.addSlot("0700", "0750");
        f.openSlots("VESPERTINO");
        f.dialogs.clear();
        f.addSlot("0730", "0820");
        QCOMPARE(f.dialogs.texts(),
                 (QStringList{"Registro salvo com Sucesso!",
                              "O horário 07:30 - 08:20 coincide com o horário 07:00 - 07:50 do turno MATUTINO. O "
                              "horário foi salvo; um professor não terá aulas nos dois no mesmo dia."}));
        f.dialogs.clear();
        f.addSlot("0820", "0910");
        QCOMPARE(f.dialogs.texts(), QStringList{"Registro salvo com Sucesso!"});
        QCOMPARE(f.rows("SELECT COUNT(*) AS N FROM TURNO_HORARIO").integer(0, "N"), 3);
    }

    // A slot changed keeps its own times without counting as an overlap with itself.
    void slotAlterar_isNoOverlapWithItself() {
        Fixture f;
        f.window.show();
        QApplication::setActiveWindow(&f.window);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.openSlots("NOTURNO");
        f.addSlot("1900", "1950");
        f.addSlot("2000", "2050");
        f.dialogs.clear();
        f.tab->slotGrid()->selectRow(0);
        f.click("SpeedButton14");
        f.tab->endField()->clear();
        QTest::keyClicks(f.tab->endField(), "1955");
        QTest::keyClick(f.tab->endField(), Qt::Key_Return); // Enter saves
        QCOMPARE(f.dialogs.texts(), QStringList{"Registro salvo com Sucesso!"});
        QCOMPARE(f.rows("SELECT COUNT(*) AS N FROM TURNO_HORARIO").integer(0, "N"), 2);
        QCOMPARE(f.rows("SELECT HORA_FINAL FROM TURNO_HORARIO ORDER BY HORA_INICIAL").value(0, "HORA_FINAL").toTime(),
                 QTime(19, 55));
        // Esc drops a new slot.
        f.click("SpeedButton24");
        QTest::keyClicks(f.tab->startField(), "2100");
        QTest::keyClick(f.tab->startField(), Qt::Key_Escape);
        QVERIFY(!f.tab->slotEditor().isEditing());
        QCOMPARE(f.rows("SELECT COUNT(*) AS N FROM TURNO_HORARIO").integer(0, "N"), 2);
    }

    void slotNovo_keysTheSlotToTheShiftAndExcluirNamesItsStartTime() {
        Fixture f;
        f.openSlots("NOTURNO");
        QCOMPARE(f.tab->findChild<QLabel*>("slotHeader")->text(), QStringLiteral("NOTURNO"));
        QVERIFY(!f.tab->startField()->isEnabled());
        f.click("SpeedButton24");
        QVERIFY(f.tab->startField()->isEnabled());
        QVERIFY(!f.tab->pages()->isTabVisible(0));
        QCOMPARE(f.tab->startField()->displayText(), QStringLiteral("  :  "));
        QTest::keyClicks(f.tab->startField(), "1900");
        QTest::keyClicks(f.tab->endField(), "1950");
        f.click("SpeedButton1");
        const auto slot = f.rows("SELECT T.NOME, TH.HORA_INICIAL FROM TURNO_HORARIO TH, TURNO T WHERE T.COD = TH.COD");
        QCOMPARE(slot.text(0, "NOME"), QStringLiteral("NOTURNO"));
        QCOMPARE(slot.value(0, "HORA_INICIAL").toTime(), QTime(19, 0));
        QVERIFY(f.tab->pages()->isTabVisible(0));
        QCOMPARE(f.tab->slotGrid()->model()->index(0, 1).data().toString(), QStringLiteral("19:00"));

        f.click("SpeedButton37");
        QCOMPARE(f.dialogs.last(), "Deseja apagar o registro " + ShiftTab::longTime(QTime(19, 0)) +
                                       " ?\r\r<< SIM >> para apagar\r<< NÃO >> para cancelar");
        QVERIFY(ShiftTab::longTime(QTime(19, 0)).startsWith("19:00"));
        f.dialogs.answer(true);
        f.click("SpeedButton37");
        QCOMPARE(f.dialogs.last(), QStringLiteral("Registro apagado com Sucesso!"));
        QCOMPARE(f.rows("SELECT * FROM TURNO_HORARIO").size(), 0);
        f.click("SpeedButton37");
        QCOMPARE(f.dialogs.last(), QStringLiteral("Não existe registro para ser apagado."));
    }

    void shiftAlterar_editsOnlyTheDaysAndHidesTheSlotPage() {
        Fixture f;
        QVERIFY(f.tab->findChild<QToolButton*>("SpeedButton24")->isHidden()); // no Novo on "Dados"
        QVERIFY(f.tab->findChild<QToolButton*>("SpeedButton37")->isHidden());
        f.tab->shiftGrid()->selectRow(0); // MATUTINO, first by name
        f.click("SpeedButton14");
        QVERIFY(!f.tab->pages()->isTabVisible(1));
        QVERIFY(!f.tab->shiftGrid()->isVisibleTo(f.tab));
        f.tab->findChild<QCheckBox*>("sabadoCheck")->setChecked(true);
        f.click("SpeedButton1");
        QCOMPARE(f.dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        QCOMPARE(f.rows("SELECT SABADO FROM TURNO WHERE NOME = 'MATUTINO'").text(0, "SABADO"), QStringLiteral("S"));
        QCOMPARE(f.rows("SELECT COUNT(*) AS N FROM TURNO").integer(0, "N"), 3);
        QVERIFY(f.tab->pages()->isTabVisible(1));
    }

    void slotPage_needsAShift() {
        Fixture f;
        f.database.database().connection().execute("DELETE FROM TURNO");
        f.tab->load();
        f.tab->pages()->setCurrentIndex(1);
        QCOMPARE(f.dialogs.last(), QStringLiteral("Cadastre primeiro um turno."));
        QCOMPARE(f.tab->pages()->currentIndex(), 0);
    }

    void capacity_isSlotsTimesFlaggedDays() {
        TestDatabase fixture;
        auto& connection = fixture.database().connection();
        const auto slot = [&](const QString& shift, const QString& start) {
            connection.execute("INSERT INTO TURNO_HORARIO (COD, HORA_INICIAL, HORA_FINAL, COD_AUTO) "
                               "SELECT COD, ?, ?, 0 FROM TURNO WHERE NOME = ?",
                               {start, start, shift});
        };
        for (const char* start : {"19:00", "19:50", "20:50", "21:40"})
            slot("NOTURNO", start);
        slot("MATUTINO", "07:00");
        connection.execute("UPDATE TURNO SET SEGUNDA = 'N', TERCA = 'N', QUARTA = 'N', QUINTA = 'N', SEXTA = 'N' "
                           "WHERE NOME = 'MATUTINO'");
        const db::ShiftCapacity capacity = db::ShiftCapacity::read(connection);
        QCOMPARE(capacity.night, 20);
        QCOMPARE(capacity.morning, 0);   // slots, but no day flagged
        QCOMPARE(capacity.afternoon, 0); // days, but no slot
    }
};

QTEST_MAIN(ShiftTabTest)
#include "ShiftTabTest.moc"
