#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include "RegistryWindow.hpp"

using namespace testsupport;

namespace {

// Morning: 5 slots, Monday to Friday. A course and six subjects.
struct SeriesFixture : RegistryWindow {
    SeriesFixture() {
        rows.timeSlots("MATUTINO", 5);
        rows.course("TÉCNICO D'ÁGUA", "TDA");
        for (const char* subject : {"ARTES", "BIOLOGIA", "FÍSICA", "HISTÓRIA", "MATEMÁTICA", "QUÍMICA"})
            rows.subject(subject, QString(subject).left(3));
    }

    // A new series through "Dados", its whole morning grid marked through "Horários".
    registries::SeriesTab* seriesWithMarkedMorning() {
        auto* tab = series();
        click(tab, "SpeedButton32");
        choose(field<QComboBox>(tab, "seriesCourseList"), "TÉCNICO D'ÁGUA");
        type(tab, "seriesNameEdit", "1º ANO");
        click(tab, "SpeedButton8");
        tab->pages()->setCurrentIndex(1);
        click(tab, "SpeedButton19");
        tab->hoursPage().grid().markAll()->click();
        click(tab, "SpeedButton8"); // Gravar
        dialogs.clear();
        return tab;
    }
    void allocate(registries::SeriesTab* tab, const QString& subject, const QString& lessons, bool confirm) {
        click(tab, "SpeedButton32");
        choose(field<QComboBox>(tab, "seriesSubjectList"), subject);
        type(tab, "seriesLessonsEdit", lessons);
        click(tab, "seriesAllocateButton");
        if (confirm)
            click(tab, "SpeedButton8"); // Gravar: the whole plan at once
    }
    void selectLoad(registries::SeriesTab* tab, const QString& subject) {
        auto& model = tab->loadsPage().model();
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.at(row).subject == subject)
                field<QTableView>(tab, "seriesLoadsGrid")->selectRow(row);
        }
    }
    void change(registries::SeriesTab* tab, const QString& subject, const QString& lessons, bool confirm) {
        auto& model = tab->loadsPage().model();
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.at(row).subject == subject)
                field<QTableView>(tab, "seriesLoadsGrid")->selectRow(row);
        }
        click(tab, "SpeedButton19");
        type(tab, "seriesLessonsEdit", lessons);
        click(tab, "seriesAllocateButton");
        if (confirm)
            click(tab, "SpeedButton8");
    }
};

} // namespace

class SeriesTabTest : public QObject {
    Q_OBJECT

private slots:
    void dados_newSeriesGetsItsGridAndTheGridSetsItsShift() {
        SeriesFixture f;
        auto* tab = f.seriesWithMarkedMorning();
        QCOMPARE(f.count("SERIE_MODULO_HORARIOS WHERE COD = 1"), 5);
        QCOMPARE(f.count("SERIE_MODULO_HORARIOS WHERE COD = 1 AND CHECK_SEG = 'S' AND CHECK_SEX = 'S'"), 5);
        QCOMPARE(f.count("SERIE_MODULO_HORARIOS WHERE CHECK_DOM = 'S' OR CHECK_SAB = 'S'"), 0);
        const auto series = f.query("SELECT * FROM SERIE_MODULO");
        QCOMPARE(series.text(0, "NOME"), QStringLiteral("1º ANO"));
        QCOMPARE(series.text(0, "CURSO"), QStringLiteral("TÉCNICO D'ÁGUA"));
        QCOMPARE(series.integer(0, "COD_CURSO"), 1);
        QCOMPARE(series.text(0, "TURNO"), QStringLiteral("MATUTINO"));
        // A later change of the series keeps the shift the grid wrote.
        tab->pages()->setCurrentIndex(0);
        click(tab, "SpeedButton19");
        type(tab, "seriesNameEdit", "1º ANO B");
        click(tab, "SpeedButton8");
        QCOMPARE(f.query("SELECT TURNO FROM SERIE_MODULO").text(0, "TURNO"), QStringLiteral("MATUTINO"));
    }

    // Tab goes round the fields of the row in screen order, never off to the tabs above the form.
    void dados_tabStaysInTheFormInScreenOrder() {
        SeriesFixture f;
        f.window.show();
        QApplication::setActiveWindow(&f.window);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        auto* tab = f.series();
        click(tab, "SpeedButton32");
        auto* course = field<QComboBox>(tab, "seriesCourseList");
        auto* name = field(tab, "seriesNameEdit");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), course);
        QTest::keyClick(course, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), name);
        QTest::keyClick(name, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), course);
    }

    void dados_checksNameThenCourse() {
        SeriesFixture f;
        auto* tab = f.series();
        click(tab, "SpeedButton32");
        click(tab, "SpeedButton8");
        type(tab, "seriesNameEdit", "2º ANO");
        click(tab, "SpeedButton8");
        QCOMPARE(f.dialogs.texts(), (QStringList{"Entre com o nome da Série / Período.", "Selecione o curso."}));
        QCOMPARE(f.count("SERIE_MODULO"), 0);
        QVERIFY(tab->editor().isEditing());
    }

    // 25 marked slot-days: 5 + 5 + 5 + 5 + 4 is refused, one more lesson makes the plan and all six are written.
    void loads_savedOnlyWhenTheirTotalMatchesTheGrid() {
        SeriesFixture f;
        auto* tab = f.seriesWithMarkedMorning();
        tab->pages()->setCurrentIndex(2);
        QCOMPARE(field<QLabel>(tab, "seriesLoadsHeader")->text(), QStringLiteral("1º ANO - TÉCNICO D'ÁGUA (MATUTINO)"));
        QCOMPARE(field<QLabel>(tab, "seriesTotalLabel")->text(),
                 QStringLiteral("Série / Período deve ser igual a 25 !"));
        f.allocate(tab, "ARTES", "5", false);
        QVERIFY(f.dialogs.texts().isEmpty()); // no box after a load: it is held, in italics
        f.allocate(tab, "BIOLOGIA", "5", false);
        f.allocate(tab, "FÍSICA", "5", false);
        f.allocate(tab, "HISTÓRIA", "5", false);
        f.dialogs.clear();
        f.allocate(tab, "MATEMÁTICA", "4", true);
        QCOMPARE(f.dialogs.texts(),
                 (QStringList{"A soma total da carga horária para esta Série / Período deve ser igual a 25 !\r\n\r\n"
                              "Soma atual: 24 (faltam 1).\r\n\r\nNada foi gravado: as disciplinas pendentes "
                              "continuam na lista até a soma fechar."}));
        QCOMPARE(f.count("SERIE_MODULO_DISCIPLINA"), 0);
        QCOMPARE(tab->loadsPage().model().rowCount(), 5);

        f.dialogs.clear();
        f.allocate(tab, "QUÍMICA", "1", true);
        QCOMPARE(f.dialogs.texts(), (QStringList{"Registro salvo com Sucesso!"}));
        const auto stored = f.query("SELECT * FROM SERIE_MODULO_DISCIPLINA ORDER BY DISCIPLINA");
        QCOMPARE(stored.size(), 6);
        QCOMPARE(stored.text(2, "DISCIPLINA"), QStringLiteral("FÍSICA"));
        QCOMPARE(stored.text(2, "SIGLA_DISC"), QStringLiteral("FÍS"));
        QCOMPARE(stored.integer(4, "QTD_AULA"), 4);
        QCOMPARE(stored.integer(0, "SEM_PER"), 1);
        QCOMPARE(stored.integer(0, "ANO"), QDate::currentDate().year());
        QVERIFY(stored.value(0, "NOME_PROFESSOR").isNull());

        // Changed loads are written as one plan too: 4 + 2 instead of 5 + 1.
        f.dialogs.clear();
        f.change(tab, "ARTES", "4", false);
        QCOMPARE(
            f.query("SELECT QTD_AULA FROM SERIE_MODULO_DISCIPLINA WHERE DISCIPLINA = 'ARTES'").integer(0, "QTD_AULA"),
            5);
        f.change(tab, "QUÍMICA", "2", true);
        QCOMPARE(f.dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        QCOMPARE(
            f.query("SELECT QTD_AULA FROM SERIE_MODULO_DISCIPLINA WHERE DISCIPLINA = 'ARTES'").integer(0, "QTD_AULA"),
            4);
        QCOMPARE(f.query("SELECT SUM(QTD_AULA) AS S FROM SERIE_MODULO_DISCIPLINA").integer(0, "S"), 25);
        QCOMPARE(f.count("SERIE_MODULO_DISCIPLINA"), 6);

        // The grid cannot change while the series has loads.
        f.dialogs.clear();
        tab->pages()->setCurrentIndex(1);
        click(tab, "SpeedButton19");
        QCOMPARE(
            f.dialogs.texts(),
            QStringList{"Você já possui disciplina(s) cadastrada(s) para este turno.\r\n\r\nÉ necessário excluí-las "
                        "para alterar a carga horária ( 1º ANO - TÉCNICO D'ÁGUA )"});
        QVERIFY(!tab->hoursPage().grid().isEditing());
        QVERIFY(!tab->hoursPage().grid().markAll()->isEnabled());

        // Deleting takes one load; the others stay stored.
        f.dialogs.clear();
        tab->pages()->setCurrentIndex(2);
        f.selectLoad(tab, "ARTES");
        f.dialogs.answer(true);
        click(tab, "SpeedButton41");
        QCOMPARE(f.dialogs.texts(),
                 (QStringList{"Deseja apagar a disciplina ARTES de 1º ANO - TÉCNICO D'ÁGUA (MATUTINO) ?\r\r<< SIM >> "
                              "para apagar\r<< NÃO >> para cancelar",
                              "Registro apagado com Sucesso!"}));
        QCOMPARE(f.count("SERIE_MODULO_DISCIPLINA"), 5);
        QCOMPARE(f.count("SERIE_MODULO_DISCIPLINA WHERE DISCIPLINA = 'ARTES'"), 0);
        QCOMPARE(tab->loadsPage().model().rowCount(), 5);
    }

    // The lessons and doubles of a load are typed in place in the grid: a change is held (in italics, with the
    // running sum, no box) until Gravar saves the plan once; a 0 is refused with its message and changes nothing.
    void loads_lessonsTypedInTheGridAndSavedOnce() {
        SeriesFixture f;
        auto* tab = f.seriesWithMarkedMorning();
        tab->pages()->setCurrentIndex(2);
        for (const char* subject : {"ARTES", "BIOLOGIA", "FÍSICA", "HISTÓRIA"})
            f.allocate(tab, subject, "5", false);
        f.allocate(tab, "MATEMÁTICA", "5", true);
        QCOMPARE(f.dialogs.texts(), QStringList{"Registro salvo com Sucesso!"});
        f.dialogs.clear();
        f.window.show();
        QApplication::setActiveWindow(&f.window);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        auto* grid = field<QTableView>(tab, "seriesLoadsGrid");
        auto& model = tab->loadsPage().model();
        const auto typeIn = [&](int row, int column, const QString& text) {
            const QModelIndex cell = model.index(row, column);
            grid->setCurrentIndex(cell);
            grid->edit(cell);
            QLineEdit* edit = nullptr;
            for (QLineEdit* open : grid->findChildren<QLineEdit*>("seriesNumberCell"))
                edit = open->isVisible() ? open : edit;
            QVERIFY(edit);
            edit->selectAll();
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
            // The view closes the editor, then the page takes the number: each after the event before it.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        };
        typeIn(0, registries::SeriesLoadModel::LessonsColumn, "4"); // ARTES
        QCOMPARE(model.at(0).lessons, 4);
        QVERIFY(model.isPending(0));
        QVERIFY(f.dialogs.texts().isEmpty());
        QVERIFY(field<QLabel>(tab, "seriesPendingLabel")->text().contains("Soma atual: 24 de 25"));
        QVERIFY(shown(tab, "SpeedButton8"));
        QCOMPARE(
            f.query("SELECT QTD_AULA FROM SERIE_MODULO_DISCIPLINA WHERE DISCIPLINA = 'ARTES'").integer(0, "QTD_AULA"),
            5);
        typeIn(0, registries::SeriesLoadModel::LessonsColumn, "0");
        QCOMPARE(f.dialogs.texts(), QStringList{"Entre com uma quantidade maior do que zero."});
        QCOMPARE(model.at(0).lessons, 4);
        f.dialogs.clear();
        typeIn(1, registries::SeriesLoadModel::LessonsColumn, "6"); // BIOLOGIA
        typeIn(1, registries::SeriesLoadModel::DoublesColumn, "2");
        QVERIFY(f.dialogs.texts().isEmpty());
        click(tab, "SpeedButton8");
        QCOMPARE(f.dialogs.texts(), QStringList{"Registro salvo com Sucesso!"});
        const auto stored = f.query("SELECT DISCIPLINA, QTD_AULA, AULAS_DUPLAS FROM SERIE_MODULO_DISCIPLINA ORDER BY "
                                    "DISCIPLINA");
        QCOMPARE(stored.integer(0, "QTD_AULA"), 4);
        QCOMPARE(stored.integer(1, "QTD_AULA"), 6);
        QCOMPARE(stored.integer(1, "AULAS_DUPLAS"), 2);
        QVERIFY(!model.hasPending());
    }

    // A total that does not match says the current sum and that nothing was saved; the loads stay, shown as
    // pending, and can be saved from the bar once the sum closes. A subject is taken once per series.
    void loads_mismatchSaysTheTotal_pendingStayMarked_subjectOnlyOnce() {
        SeriesFixture f;
        auto* tab = f.seriesWithMarkedMorning();
        tab->pages()->setCurrentIndex(2);
        auto& model = tab->loadsPage().model();
        f.allocate(tab, "ARTES", "20", true);
        QCOMPARE(f.dialogs.texts(),
                 (QStringList{"A soma total da carga horária para esta Série / Período deve ser igual a "
                              "25 !\r\n\r\nSoma atual: 20 (faltam 5).\r\n\r\nNada foi gravado: as "
                              "disciplinas pendentes continuam na lista até a soma fechar."}));
        QCOMPARE(f.count("SERIE_MODULO_DISCIPLINA"), 0);
        QCOMPARE(model.rowCount(), 1);
        QVERIFY(model.isPending(0));
        QVERIFY(model.data(model.index(0, 0), Qt::FontRole).value<QFont>().italic());
        QVERIFY(field<QLabel>(tab, "seriesPendingLabel")->text().contains("Soma atual: 20 de 25"));

        f.dialogs.clear();
        f.allocate(tab, "ARTES", "5", false);
        QCOMPARE(f.dialogs.texts(),
                 QStringList{"A disciplina ARTES já está nesta Série / Período. Para mudar a quantidade de aulas, "
                             "selecione-a na lista e clique em Alterar."});
        click(tab, "SpeedButton33"); // Desfazer drops the refused entry
        QCOMPARE(model.rowCount(), 1);

        f.dialogs.clear();
        f.allocate(tab, "FÍSICA", "5", false);
        QVERIFY(shown(tab, "SpeedButton8"));
        click(tab, "SpeedButton8"); // Gravar, now that the sum closes
        QCOMPARE(f.dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        QCOMPARE(f.count("SERIE_MODULO_DISCIPLINA"), 2);
        QVERIFY(!model.isPending(0) && !model.isPending(1));
        QVERIFY(!field<QLabel>(tab, "seriesPendingLabel")->isVisibleTo(tab));
        QVERIFY(!model.data(model.index(0, 0), Qt::FontRole).isValid());
    }

    // GEMINADA puts a subject's lessons in one block of consecutive marked slots on one day: a load longer than the
    // longest such run is said under the grid, and the load is still held and saved (the other modes place it).
    void loads_longerThanADaysRunAreSaidForGeminada() {
        SeriesFixture f;
        auto* tab = f.seriesWithMarkedMorning();
        tab->pages()->setCurrentIndex(2);
        auto* warning = field<QLabel>(tab, "seriesGeminadaLabel");
        f.allocate(tab, "MATEMÁTICA", "6", false);
        QVERIFY(warning->isVisibleTo(tab));
        QCOMPARE(warning->text(),
                 QStringLiteral("Atenção: no modo GEMINADA, MATEMÁTICA (6 aulas) não poderá ser colocada: as aulas de "
                                "uma disciplina ficam num só bloco de horários seguidos num dia, e esta Série / "
                                "Período tem no máximo 5 horário(s) seguido(s) marcado(s) num dia."));
        f.allocate(tab, "ARTES", "5", false);
        QVERIFY(!warning->text().contains("ARTES"));
        f.change(tab, "MATEMÁTICA", "5", false);
        QVERIFY(!warning->isVisibleTo(tab));
        QCOMPARE(f.dialogs.texts().filter("GEMINADA"), QStringList()); // said under the grid, never in a box

        // The third slot unmarked on every day: the longest run is two slots (the fourth and the fifth).
        f.allocate(tab, "FÍSICA", "3", false);
        QCOMPARE(f.database.database().connection().execute(
                     "UPDATE SERIE_MODULO_HORARIOS SET CHECK_SEG = 'N', CHECK_TER = 'N', CHECK_QUA = 'N', CHECK_QUI = "
                     "'N', CHECK_SEX = 'N' WHERE SEGUNDA STARTING WITH '08:40'"),
                 quint64(1));
        tab->pages()->setCurrentIndex(0);
        tab->pages()->setCurrentIndex(2);
        QVERIFY(warning->isVisibleTo(tab));
        QVERIFY2(warning->text().contains("ARTES (5 aulas), FÍSICA (3 aulas) e MATEMÁTICA (5 aulas) não poderão ser "
                                          "colocadas") &&
                     warning->text().contains("no máximo 2 horário(s)"),
                 qPrintable(warning->text()));
    }

    void alocar_needsASubjectAndLessonsAboveZero_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("lessons");
        QTest::addColumn<QString>("message");
        QTest::newRow("no subject") << ""
                                    << "3"
                                    << "Selecione uma disciplina.";
        QTest::newRow("no lessons") << "ARTES"
                                    << ""
                                    << "Entre com uma quantidade maior do que zero.";
        QTest::newRow("zero lessons") << "ARTES"
                                      << "0"
                                      << "Entre com uma quantidade maior do que zero.";
    }
    void alocar_needsASubjectAndLessonsAboveZero() {
        QFETCH(QString, subject);
        QFETCH(QString, lessons);
        QFETCH(QString, message);
        SeriesFixture f;
        auto* tab = f.seriesWithMarkedMorning();
        tab->pages()->setCurrentIndex(2);
        click(tab, "SpeedButton32");
        if (!subject.isEmpty())
            choose(field<QComboBox>(tab, "seriesSubjectList"), subject);
        type(tab, "seriesLessonsEdit", lessons);
        click(tab, "seriesAllocateButton");
        QCOMPARE(f.dialogs.texts(), QStringList{message});
        QCOMPARE(tab->loadsPage().model().rowCount(), 0);
        QVERIFY(shown(tab, "seriesAllocateButton")); // still editing, nothing lost
        QCOMPARE(field(tab, "seriesLessonsEdit")->text(), lessons);
    }

    // A load of 5 lessons allows 2 doubles; 3 are refused with the doubles field focused, nothing lost.
    void doubles_storedWithTheLoadWithinWhatItsLessonsAllow() {
        SeriesFixture f;
        auto* tab = f.seriesWithMarkedMorning();
        tab->pages()->setCurrentIndex(2);
        click(tab, "SpeedButton32");
        choose(field<QComboBox>(tab, "seriesSubjectList"), "ARTES");
        type(tab, "seriesLessonsEdit", "5");
        type(tab, "seriesDoublesEdit", "3");
        click(tab, "seriesAllocateButton");
        QCOMPARE(f.dialogs.texts(),
                 QStringList{"3 aulas duplas precisam de 6 aulas; a carga tem 5 (no máximo 2 aulas duplas)."});
        QCOMPARE(tab->loadsPage().model().rowCount(), 0);
        QVERIFY(shown(tab, "seriesAllocateButton"));
        QCOMPARE(field(tab, "seriesDoublesEdit")->text(), QStringLiteral("3"));
        type(tab, "seriesDoublesEdit", "2");
        click(tab, "seriesAllocateButton");
        for (const char* subject : {"BIOLOGIA", "FÍSICA", "HISTÓRIA"}) {
            click(tab, "SpeedButton32");
            choose(field<QComboBox>(tab, "seriesSubjectList"), subject);
            type(tab, "seriesLessonsEdit", "5");
            click(tab, "seriesAllocateButton");
        }
        f.allocate(tab, "MATEMÁTICA", "5", true);
        QCOMPARE(f.dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        const auto stored = f.query("SELECT DISCIPLINA, AULAS_DUPLAS FROM SERIE_MODULO_DISCIPLINA ORDER BY DISCIPLINA");
        QCOMPARE(stored.size(), 5);
        QCOMPARE(stored.integer(0, "AULAS_DUPLAS"), 2);
        QCOMPARE(stored.integer(1, "AULAS_DUPLAS"), 0);
        const auto& model = tab->loadsPage().model();
        QCOMPARE(model.headerData(registries::SeriesLoadModel::DoublesColumn, Qt::Horizontal).toString(),
                 QStringLiteral("Aulas duplas"));
        QCOMPARE(model.data(model.index(0, registries::SeriesLoadModel::DoublesColumn)).toInt(), 2);

        // Alterar shows the doubles; a change of them alone is written as a change of the plan.
        field<QTableView>(tab, "seriesLoadsGrid")->selectRow(0);
        click(tab, "SpeedButton19");
        QCOMPARE(field(tab, "seriesDoublesEdit")->text(), QStringLiteral("2"));
        type(tab, "seriesDoublesEdit", "1");
        click(tab, "seriesAllocateButton");
        click(tab, "SpeedButton8");
        QCOMPARE(f.query("SELECT AULAS_DUPLAS FROM SERIE_MODULO_DISCIPLINA WHERE DISCIPLINA = 'ARTES'")
                     .integer(0, "AULAS_DUPLAS"),
                 1);
    }

    // A load may ask for a kind of room instead of its subject's, or for one room, not both; a kind no room has yet
    // is saved with a notice at Gravar. "Sala" shows what was asked for, Alterar shows it back.
    void rooms_aLoadAsksForAKindOrOneRoom() {
        SeriesFixture f;
        auto& connection = f.database.database().connection();
        connection.execute("INSERT INTO SALA (COD, NOME, TIPO, CAPACIDADE) VALUES (0, 'LAB 1', 'LABORATÓRIO', 1)");
        connection.execute("INSERT INTO SALA (COD, NOME, TIPO, CAPACIDADE) VALUES (0, 'QUADRA', 'QUADRA', 2)");
        const int lab = f.query("SELECT COD FROM SALA WHERE NOME = 'LAB 1'").integer(0, "COD");
        auto* tab = f.seriesWithMarkedMorning();
        tab->pages()->setCurrentIndex(2);
        auto* kind = field<QComboBox>(tab, "seriesRoomKindBox");
        auto* room = field<QComboBox>(tab, "seriesRoomBox");
        auto allocate = [&](const QString& subject, const QString& kindText, const QString& roomName) {
            click(tab, "SpeedButton32");
            choose(field<QComboBox>(tab, "seriesSubjectList"), subject);
            type(tab, "seriesLessonsEdit", "5");
            kind->setCurrentText(kindText);
            if (!roomName.isEmpty())
                choose(room, roomName);
            click(tab, "seriesAllocateButton");
        };
        allocate("ARTES", "QUADRA", "LAB 1");
        QCOMPARE(f.dialogs.texts(), QStringList{"Escolha um tipo de sala ou uma sala, não os dois: a sala escolhida já "
                                                "diz onde são as aulas."});
        QCOMPARE(tab->loadsPage().model().rowCount(), 0);
        f.dialogs.clear();
        kind->setCurrentText(QString());
        click(tab, "seriesAllocateButton");
        allocate("BIOLOGIA", "quadra", {});
        allocate("FÍSICA", "AUDITÓRIO", {});
        allocate("HISTÓRIA", {}, {});
        allocate("MATEMÁTICA", {}, {});
        QVERIFY(f.dialogs.texts().isEmpty());
        click(tab, "SpeedButton8");
        QCOMPARE(f.dialogs.texts(),
                 (QStringList{"Registro salvo com Sucesso!",
                              "FÍSICA: Nenhuma sala do tipo AUDITÓRIO está cadastrada ainda. Cadastre uma na aba "
                              "(SALAS) antes de gerar a grade: até lá as aulas que pedem esse tipo de sala ficam "
                              "pendentes."}));
        QCOMPARE(f.count("SERIE_MODULO_DISCIPLINA"), 5);

        f.dialogs.clear();
        f.selectLoad(tab, "FÍSICA");
        click(tab, "SpeedButton19");
        QCOMPARE(kind->currentText(), QStringLiteral("AUDITÓRIO"));
        kind->setCurrentText(QString());
        click(tab, "seriesAllocateButton");
        click(tab, "SpeedButton8");
        QCOMPARE(f.dialogs.texts(), QStringList{"Registro salvo com Sucesso!"});
        const auto stored =
            f.query("SELECT DISCIPLINA, TIPO_SALA, COD_SALA FROM SERIE_MODULO_DISCIPLINA ORDER BY DISCIPLINA");
        QCOMPARE(stored.value(0, "COD_SALA").toInt(), lab);
        QVERIFY(stored.value(0, "TIPO_SALA").isNull());
        QCOMPARE(stored.text(1, "TIPO_SALA"), QStringLiteral("QUADRA"));
        QVERIFY(stored.value(1, "COD_SALA").isNull());
        QVERIFY(stored.value(2, "TIPO_SALA").isNull() && stored.value(2, "COD_SALA").isNull());
        const auto& model = tab->loadsPage().model();
        QCOMPARE(model.headerData(registries::SeriesLoadModel::RoomColumn, Qt::Horizontal).toString(),
                 QStringLiteral("Sala"));
        QCOMPARE(model.data(model.index(0, registries::SeriesLoadModel::RoomColumn)).toString(),
                 QStringLiteral("LAB 1"));
        QCOMPARE(model.data(model.index(1, registries::SeriesLoadModel::RoomColumn)).toString(),
                 QStringLiteral("QUADRA"));

        // The room taken off again is written as a change of the plan.
        f.selectLoad(tab, "ARTES");
        click(tab, "SpeedButton19");
        QCOMPARE(room->currentText(), QStringLiteral("LAB 1"));
        room->setCurrentIndex(0);
        click(tab, "seriesAllocateButton");
        click(tab, "SpeedButton8");
        QVERIFY(f.query("SELECT COD_SALA FROM SERIE_MODULO_DISCIPLINA WHERE DISCIPLINA = 'ARTES'")
                    .value(0, "COD_SALA")
                    .isNull());
    }

    void pendingLoads_stayWithTheirSeriesUntilTheTabIsEnteredAgain() {
        SeriesFixture f;
        auto* tab = f.seriesWithMarkedMorning();
        tab->pages()->setCurrentIndex(2);
        f.allocate(tab, "ARTES", "5", false);
        tab->pages()->setCurrentIndex(0);
        tab->grid()->selectRow(0);
        tab->pages()->setCurrentIndex(2);
        QCOMPARE(tab->loadsPage().model().rowCount(), 1);
        tab = f.series();
        tab->pages()->setCurrentIndex(2);
        QCOMPARE(tab->loadsPage().model().rowCount(), 0);
    }
};

QTEST_MAIN(SeriesTabTest)
#include "SeriesTabTest.moc"
