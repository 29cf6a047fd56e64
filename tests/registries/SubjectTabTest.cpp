#include <QTableView>

#include "RegistryWindow.hpp"

using namespace testsupport;

class SubjectTabTest : public QObject {
    Q_OBJECT

private slots:
    void gravar_checksNameThenAbbreviation_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("abbreviation");
        QTest::addColumn<QString>("message");
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "Entre com o nome da disciplina.";
        QTest::newRow("no abbreviation") << "química"
                                         << ""
                                         << "Entre com a sigla.";
        QTest::newRow("no name") << ""
                                 << "qui"
                                 << "Entre com o nome da disciplina.";
    }
    void gravar_checksNameThenAbbreviation() {
        QFETCH(QString, name);
        QFETCH(QString, abbreviation);
        QFETCH(QString, message);
        RegistryWindow w;
        w.rows.timeSlots("MATUTINO", 2);
        auto* tab = w.subjects();
        click(tab, "SpeedButton34");
        type(tab, "subjectEdit", name);
        type(tab, "subjectAbbreviationEdit", abbreviation);
        click(tab, "SpeedButton6");
        QCOMPARE(w.dialogs.texts(), QStringList{message});
        // Refused: still editing, with what was typed.
        QVERIFY(tab->editor().isEditing());
        QCOMPARE(field(tab, "subjectEdit")->text(), name.toUpper());
        QCOMPARE(field(tab, "subjectAbbreviationEdit")->text(), abbreviation.toUpper());
        QCOMPARE(w.count("DISCIPLINAS"), 0);
    }

    void gravar_newSubjectGetsAGridRowPerSlotOfEveryShift() {
        RegistryWindow w;
        w.rows.timeSlots("MATUTINO", 3);
        w.rows.timeSlots("NOTURNO", 2, QTime(19, 0));
        auto* tab = w.subjects();
        click(tab, "SpeedButton34");
        QCOMPARE(tab->keyField()->text(), QStringLiteral("000000001"));
        type(tab, "subjectEdit", "língua d'oeste");
        type(tab, "subjectAbbreviationEdit", "ldo");
        click(tab, "SpeedButton6");
        QCOMPARE(w.dialogs.texts(), QStringList{"Registro salvo com Sucesso!"});
        const auto stored = w.query("SELECT COD, DISCIPLINA, SIGLA FROM DISCIPLINAS");
        QCOMPARE(stored.text(0, "DISCIPLINA"), QStringLiteral("LÍNGUA D'OESTE"));
        QCOMPARE(stored.text(0, "SIGLA"), QStringLiteral("LDO"));
        QCOMPARE(w.count("DISCIPLINAS_HORARIO WHERE COD = 1 AND TURNO = 'MATUTINO'"), 3);
        QCOMPARE(w.count("DISCIPLINAS_HORARIO WHERE COD = 1 AND TURNO = 'NOTURNO'"), 2);
        QCOMPARE(w.count("DISCIPLINAS_HORARIO WHERE TURNO = 'VESPERTINO'"), 0);

        // A change of the subject adds no rows.
        click(tab, "SpeedButton18");
        type(tab, "subjectAbbreviationEdit", "lo");
        click(tab, "SpeedButton6");
        QCOMPARE(w.count("DISCIPLINAS_HORARIO"), 5);
        QCOMPARE(w.query("SELECT SIGLA FROM DISCIPLINAS").text(0, "SIGLA"), QStringLiteral("LO"));

        // Its grid page shows the subject's own rows, header with its name.
        tab->pages()->setCurrentIndex(1);
        QCOMPARE(tab->pages()->currentIndex(), 1);
        QCOMPARE(tab->hoursPage().grid().header()->text(), QStringLiteral("LÍNGUA D'OESTE"));
        QCOMPARE(tab->hoursPage().grid().model(db::Shift::Morning).rowCount(), 3);
        QVERIFY(shown(tab, "SpeedButton18"));
        QVERIFY(!shown(tab, "SpeedButton34") && !shown(tab, "SpeedButton42"));
    }

    // The subject and its grid rows are one write: a failure there is reported once, nothing is stored and the
    // fields keep what was typed for another Gravar.
    void gravar_gridRowsFailing_storesNeitherAndKeepsEditing() {
        RegistryWindow w;
        w.rows.timeSlots("MATUTINO", 1);
        auto& connection = w.database.database().connection();
        connection.execute("CREATE EXCEPTION NO_GRID 'no grid'");
        connection.execute(
            "CREATE TRIGGER NO_GRID_ROWS FOR DISCIPLINAS_HORARIO BEFORE INSERT AS BEGIN EXCEPTION NO_GRID; END");
        auto* tab = w.subjects();
        click(tab, "SpeedButton34");
        type(tab, "subjectEdit", "artes");
        type(tab, "subjectAbbreviationEdit", "art");
        click(tab, "SpeedButton6");
        QCOMPARE(w.dialogs.texts(), QStringList{"Não foi possível efetuar a gravação do registro!"});
        QCOMPARE(w.count("DISCIPLINAS"), 0);
        QCOMPARE(w.count("DISCIPLINAS_HORARIO"), 0);
        QVERIFY(tab->editor().isEditing());
        QCOMPARE(field(tab, "subjectEdit")->text(), QStringLiteral("ARTES"));

        w.database.database().connection().execute("DROP TRIGGER NO_GRID_ROWS");
        click(tab, "SpeedButton6");
        QCOMPARE(w.dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        QCOMPARE(w.count("DISCIPLINAS"), 1);
        QCOMPARE(w.count("DISCIPLINAS_HORARIO"), 1);
    }

    void horarios_withoutASubjectStaysOnDados() {
        RegistryWindow w;
        w.rows.timeSlots("MATUTINO", 1);
        auto* tab = w.subjects();
        tab->pages()->setCurrentIndex(1);
        QCOMPARE(w.dialogs.texts(), QStringList{"Cadastre primeiro uma Disciplina."});
        QCOMPARE(tab->pages()->currentIndex(), 0);
        // While a subject is entered, its page tab is not offered at all.
        click(tab, "SpeedButton34");
        QVERIFY(!tab->pages()->isTabVisible(1));
        click(tab, "SpeedButton35");
        QVERIFY(tab->pages()->isTabVisible(1));
    }

    void entering_withoutTimeSlotsOpensTheShiftTab() {
        RegistryWindow w;
        w.subjects();
        QCOMPARE(w.dialogs.texts(), QStringList{"Cadastre primeiro os horários dos turnos na aba (TURNO)."});
        QCOMPARE(w.window.registryTabs()->currentWidget(), w.window.registryPages().shift);
    }

    // No test is made for loads or teachers that use the subject: they keep their copies.
    void excluir_deletesTheSubjectRowOnly() {
        RegistryWindow w;
        w.rows.timeSlots("MATUTINO", 1);
        const int subject = w.rows.subject("ARTES", "ART");
        w.rows.load(w.rows.series(w.rows.course("C"), "S"), subject, 2);
        auto* tab = w.subjects();
        w.dialogs.answer(true);
        click(tab, "SpeedButton42");
        QCOMPARE(w.dialogs.texts(), (QStringList{"Deseja apagar o registro ARTES ?\r\r<< SIM >> para apagar\r<< NÃO >> "
                                                 "para cancelar",
                                                 "Registro apagado com Sucesso!"}));
        QCOMPARE(w.count("DISCIPLINAS"), 0);
        QCOMPARE(w.query("SELECT DISCIPLINA FROM SERIE_MODULO_DISCIPLINA").text(0, "DISCIPLINA"),
                 QStringLiteral("ARTES"));
        QCOMPARE(tab->countLabel()->text(), QStringLiteral("Registros: 0"));
    }
};

QTEST_MAIN(SubjectTabTest)
#include "SubjectTabTest.moc"
