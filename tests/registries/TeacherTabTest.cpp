#include <QApplication>
#include <QCheckBox>
#include <QTableView>

#include "db/SnapshotLoader.hpp"

#include "RegistryWindow.hpp"

using namespace testsupport;

namespace {

const QString kShiftMissing = "É necessário selecionar pelo menos um turno.";

QString maximumMessage(int morning, int afternoon, int night) {
    return "A quantidade máxima de aulas que um Professor pode ministrar na instituição conforme cadastrado na aba "
           "TURNO é:\r\n\r\nTurno Matutino: " +
           QString::number(morning) + "\r\n\r\nTurno Vespertino: " + QString::number(afternoon) +
           "\r\n\r\nTurno Noturno: " + QString::number(night);
}

} // namespace

class TeacherTabTest : public QObject {
    Q_OBJECT

private slots:
    // Tab walks the form as it reads: the name, then each shift's box and its lessons, then the next shift; the
    // lessons typed that way are saved.
    void tabOrder_goesThroughEachShiftsLessons() {
        RegistryWindow w;
        w.rows.timeSlots("MATUTINO", 5);
        w.rows.timeSlots("VESPERTINO", 2, QTime(13, 0));
        auto* tab = w.teachers();
        w.window.show();
        QApplication::setActiveWindow(&w.window);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        click(tab, "SpeedButton30");
        type(tab, "teacherNameEdit", "ana");
        field(tab, "teacherNameEdit")->setFocus();
        const QStringList order = {"morningShiftBox",      "morningLessonsEdit", "afternoonShiftBox",
                                   "afternoonLessonsEdit", "nightShiftBox",      "nightLessonsEdit"};
        for (const QString& next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
        // Ticking a shift with the keyboard takes the cursor to its lessons.
        field<QCheckBox>(tab, "morningShiftBox")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("morningLessonsEdit"));
        QTest::keyClicks(QApplication::focusWidget(), "20");
        click(tab, "SpeedButton10");
        QCOMPARE(w.query("SELECT MAT_AULA FROM PROFESSOR").integer(0, "MAT_AULA"), 20);
    }

    // Morning: 5 slots Monday to Friday (25); afternoon: 2 slots (10); night: no slots (0).
    void gravar_shiftAndMaximumChecks_data() {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QStringList>("lessons"); // morning, afternoon, night
        QTest::addColumn<QString>("message");
        const QString saved = "Registro salvo com Sucesso!";
        QTest::newRow("morning at the maximum") << QStringList{"morning"} << QStringList{"25", "", ""} << saved;
        QTest::newRow("morning one over")
            << QStringList{"morning"} << QStringList{"26", "", ""} << maximumMessage(25, 10, 0);
        QTest::newRow("two shifts within")
            << QStringList{"morning", "afternoon"} << QStringList{"20", "10", ""} << saved;
        QTest::newRow("afternoon over, morning fine")
            << QStringList{"morning", "afternoon"} << QStringList{"20", "11", ""} << maximumMessage(25, 10, 0);
        QTest::newRow("unticked shift with lessons")
            << QStringList{"afternoon"} << QStringList{"4", "5", ""} << kShiftMissing;
        QTest::newRow("ticked shift without lessons")
            << QStringList{"morning"} << QStringList{"", "", ""} << kShiftMissing;
        QTest::newRow("no shift ticked") << QStringList{} << QStringList{"", "", ""} << kShiftMissing;
        QTest::newRow("night without slots")
            << QStringList{"night"} << QStringList{"", "", "1"} << maximumMessage(25, 10, 0);
    }
    void gravar_shiftAndMaximumChecks() {
        QFETCH(QStringList, ticked);
        QFETCH(QStringList, lessons);
        QFETCH(QString, message);
        RegistryWindow w;
        w.rows.timeSlots("MATUTINO", 5);
        w.rows.timeSlots("VESPERTINO", 2, QTime(13, 0));
        auto* tab = w.teachers();
        QCOMPARE(field<QLabel>(tab, "morningCapacityLabel")->text(),
                 QStringLiteral("Carga horária máxima permitida: 25"));
        QCOMPARE(field<QLabel>(tab, "afternoonCapacityLabel")->text(),
                 QStringLiteral("Carga horária máxima permitida: 10"));
        QCOMPARE(field<QLabel>(tab, "nightCapacityLabel")->text(), QStringLiteral("Carga horária máxima permitida: 0"));
        click(tab, "SpeedButton30");
        type(tab, "teacherNameEdit", "maria d'avila");
        const QStringList shifts = {"morning", "afternoon", "night"};
        for (int i = 0; i < 3; ++i) {
            if (ticked.contains(shifts[i]))
                field<QCheckBox>(tab, qPrintable(shifts[i] + "ShiftBox"))->click();
            type(tab, qPrintable(shifts[i] + "LessonsEdit"), lessons[i]);
        }
        click(tab, "SpeedButton10");
        QCOMPARE(w.dialogs.texts(), QStringList{message});
        const bool saved = message == "Registro salvo com Sucesso!";
        QCOMPARE(w.count("PROFESSOR"), saved ? 1 : 0);
        QCOMPARE(tab->editor().isEditing(), !saved);
        if (!saved) {
            QCOMPARE(field(tab, "teacherNameEdit")->text(), QStringLiteral("MARIA D'AVILA"));
            return;
        }
        const auto stored = w.query("SELECT * FROM PROFESSOR");
        QCOMPARE(stored.text(0, "PROFESSOR"), QStringLiteral("MARIA D'AVILA"));
        QCOMPARE(stored.text(0, "MATUTINO"), QStringLiteral("S"));
        QCOMPARE(stored.text(0, "NOTURNO"), QStringLiteral("N"));
        QCOMPARE(stored.text(0, "DESATIVADO"), QStringLiteral("N"));
        QCOMPARE(stored.integer(0, "MAT_AULA"), lessons[0].toInt());
        // Both grids get a row per slot of every shift, whatever shifts the teacher works.
        QCOMPARE(w.count("PROFESSOR_HOR_INV WHERE COD = 1"), 7);
        QCOMPARE(w.count("PROFESSOR_HOR_IND WHERE COD = 1"), 7);
    }

    void subjects_duplicateRefused_replicateAllAddsTheRest() {
        RegistryWindow w;
        w.rows.timeSlots("MATUTINO", 1);
        const int teacher = w.rows.teacher("ANA D'AVILA", "MATUTINO", 5);
        const int art = w.rows.subject("ARTES", "ART");
        w.rows.subject("BIOLOGIA", "BIO");
        w.rows.subject("CIÊNCIAS D'ÁGUA", "CDA");
        auto* tab = w.teachers();
        auto& page = tab->subjectsPage();
        tab->pages()->setCurrentIndex(1);
        QCOMPARE(field<QLabel>(tab, "teacherSubjectsHeader")->text(), QStringLiteral("PROFESSOR(A) ANA D'AVILA"));
        QVERIFY(shown(tab, "SpeedButton30") && !shown(tab, "SpeedButton10"));

        click(tab, "SpeedButton30");
        QVERIFY(!tab->pages()->isTabVisible(0) && !tab->pages()->isTabVisible(2));
        click(tab, "SpeedButton10");
        QCOMPARE(w.dialogs.last(), QStringLiteral("Selecione uma disciplina."));
        choose(page.subjectList(), "ARTES");
        click(tab, "SpeedButton10");
        QCOMPARE(w.dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        QCOMPARE(w.count("PROFESSOR_DISCIPLINA WHERE COD = ? AND COD_DISCIPLINA = ?", {teacher, art}), 1);

        click(tab, "SpeedButton30");
        choose(page.subjectList(), "ARTES");
        click(tab, "SpeedButton10");
        QCOMPARE(w.dialogs.last(), QStringLiteral("A informação que está tentando GRAVAR já está cadastrada."));
        QCOMPARE(w.count("PROFESSOR_DISCIPLINA"), 1);
        QVERIFY(page.subjectList()->isEnabled()); // still open for another choice

        page.replicateBox()->click();
        QCOMPARE(w.dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        QCOMPARE(w.count("PROFESSOR_DISCIPLINA WHERE COD = ?", {teacher}), 3);
        QCOMPARE(page.grid()->model()->rowCount(), 3);
        QCOMPARE(page.grid()->model()->index(1, 0).data().toString(), QStringLiteral("BIOLOGIA"));
        QVERIFY(!page.replicateBox()->isEnabled() && tab->pages()->isTabVisible(0));

        // Everything taught already: nothing added, still the success message.
        w.dialogs.clear();
        click(tab, "SpeedButton30");
        page.replicateBox()->click();
        QCOMPARE(w.dialogs.texts(), QStringList{"Registro salvo com Sucesso!"});
        QCOMPARE(w.count("PROFESSOR_DISCIPLINA"), 3);

        w.dialogs.answer(true);
        click(tab, "SpeedButton40");
        QCOMPARE(w.dialogs.shown().at(1).text,
                 QStringLiteral("Deseja apagar o registro ARTES ?\r\r<< SIM >> para apagar\r<< NÃO >> para cancelar"));
        QCOMPARE(w.count("PROFESSOR_DISCIPLINA"), 2);
    }

    // "Disciplinas" chooses its teacher itself: the page, its saves and "Dados" follow the choice.
    void subjects_teacherChosenOnThePage() {
        RegistryWindow w;
        w.rows.timeSlots("MATUTINO", 1);
        const int ana = w.rows.teacher("ANA", "MATUTINO", 5);
        const int bia = w.rows.teacher("BIA", "MATUTINO", 5);
        w.rows.subject("ARTES", "ART");
        w.rows.subject("BIOLOGIA", "BIO");
        auto* tab = w.teachers();
        auto& page = tab->subjectsPage();
        tab->pages()->setCurrentIndex(1);
        click(tab, "SpeedButton30");
        choose(page.subjectList(), "ARTES");
        click(tab, "SpeedButton10");
        QCOMPARE(page.teacherList()->currentText(), QStringLiteral("ANA"));
        QCOMPARE(page.teacherList()->count(), 2);

        choose(page.teacherList(), "BIA");
        QCOMPARE(tab->pages()->currentIndex(), 1);
        QCOMPARE(field<QLabel>(tab, "teacherSubjectsHeader")->text(), QStringLiteral("PROFESSOR(A) BIA"));
        QCOMPARE(page.grid()->model()->rowCount(), 0);
        click(tab, "SpeedButton30");
        QVERIFY(!page.teacherList()->isEnabled()); // no other teacher while a subject is being added
        choose(page.subjectList(), "BIOLOGIA");
        click(tab, "SpeedButton10");
        QVERIFY(page.teacherList()->isEnabled());
        QCOMPARE(w.count("PROFESSOR_DISCIPLINA WHERE COD = ?", {bia}), 1);
        QCOMPARE(w.count("PROFESSOR_DISCIPLINA WHERE COD = ?", {ana}), 1);
        QCOMPARE(tab->editor().currentName(), QStringLiteral("BIA"));

        choose(page.teacherList(), "ANA");
        QCOMPARE(page.grid()->model()->rowCount(), 1);
        QCOMPARE(page.grid()->model()->index(0, 0).data().toString(), QStringLiteral("ARTES"));
        tab->pages()->setCurrentIndex(0);
        QCOMPARE(tab->editor().currentName(), QStringLiteral("ANA"));
    }

    void excluir_refusedWhileAClassNamesTheTeacher() {
        RegistryWindow w;
        w.rows.timeSlots("MATUTINO", 1);
        const int teacher = w.rows.teacher("JOÃO D'AVILA", "MATUTINO", 5);
        const int series = w.rows.series(w.rows.course("C"), "S", "MATUTINO");
        w.rows.load(series, w.rows.subject("ARTES", "ART"), 2, teacher);
        w.rows.schoolClass(series, "A", 1, 2026);
        auto* tab = w.teachers();
        click(tab, "SpeedButton40");
        QCOMPARE(w.dialogs.texts(), QStringList{"Professor já se encontra alocado para uma da(s) turma(s)\r\n\r\nÉ "
                                                "necessário excluí-lo primeiro."});
        QCOMPARE(w.count("PROFESSOR"), 1);

        w.database.database().connection().execute("DELETE FROM TURMA_PROFESSOR");
        w.dialogs.clear();
        w.dialogs.answer(true);
        click(tab, "SpeedButton40");
        QCOMPARE(w.dialogs.last(), QStringLiteral("Registro apagado com Sucesso!"));
        QCOMPARE(w.count("PROFESSOR"), 0);
    }

    void pages_needASavedTeacher_andAllAreShown() {
        RegistryWindow w;
        w.rows.timeSlots("MATUTINO", 2);
        auto* tab = w.teachers();
        QCOMPARE(tab->pages()->count(), 5);
        for (int page = 0; page < 5; ++page)
            QVERIFY(tab->pages()->isTabVisible(page));
        QCOMPARE(tab->pages()->tabText(3), QStringLiteral("Horários Indesejáveis"));
        QCOMPARE(tab->pages()->tabText(4), QStringLiteral("Semana"));
        tab->pages()->setCurrentIndex(2);
        QCOMPARE(w.dialogs.texts(), QStringList{"Cadastre primeiro um professor."});
        QCOMPARE(tab->pages()->currentIndex(), 0);

        w.rows.teacher("ANA", "MATUTINO", 5);
        tab = w.teachers();
        click(tab, "SpeedButton30");
        type(tab, "teacherNameEdit", "BIA");
        field<QCheckBox>(tab, "morningShiftBox")->click();
        type(tab, "morningLessonsEdit", "3");
        click(tab, "SpeedButton10");
        tab->pages()->setCurrentIndex(2);
        QCOMPARE(tab->unavailablePage().grid().header()->text(), QStringLiteral("PROFESSOR(A) BIA"));
        QCOMPARE(tab->unavailablePage().grid().model(db::Shift::Morning).rowCount(), 2);
        click(tab, "SpeedButton20");
        QVERIFY(!tab->pages()->isTabVisible(0) && !tab->pages()->isTabVisible(1) && !tab->pages()->isTabVisible(3));
        click(tab, "SpeedButton31");
        QVERIFY(tab->pages()->isTabVisible(0) && tab->pages()->isTabVisible(3) && tab->pages()->isTabVisible(4));
        // The teacher's grid keeps the shift sub-tab chosen, also after another page was shown.
        tab->unavailablePage().grid().subTabs()->setCurrentIndex(2);
        tab->pages()->setCurrentIndex(1);
        tab->pages()->setCurrentIndex(2);
        QCOMPARE(tab->unavailablePage().grid().subTabs()->currentIndex(), 2);
    }

    // The morning runs Monday to Friday; ANA works only in the morning.
    void week_savesTheDaysLimitsAndRefusesWishesThatCannotHold_data() {
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored"); // DIAS_MIN/DIAS_MAX after the save, "-" for empty
        const QString saved = "Registro salvo com Sucesso!";
        QTest::newRow("both limits") << "2"
                                     << "3" << saved << "2/3";
        QTest::newRow("equal limits") << "4"
                                      << "4" << saved << "4/4";
        QTest::newRow("maximum only") << ""
                                      << "2" << saved << "-/2";
        QTest::newRow("no limit") << ""
                                  << "" << saved << "-/-";
        QTest::newRow("minimum above the maximum") << "4"
                                                   << "2"
                                                   << "O mínimo de dias (4) é maior que o máximo (2)."
                                                   << "1/5";
        QTest::newRow("minimum above the shift's days")
            << "6"
            << ""
            << "O mínimo de dias (6) é maior que os 5 dias em que os turnos do professor têm aulas."
            << "1/5";
    }
    void week_savesTheDaysLimitsAndRefusesWishesThatCannotHold() {
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        RegistryWindow w;
        w.rows.timeSlots("MATUTINO", 2);
        w.rows.teacher("ANA", "MATUTINO", 5);
        w.query("UPDATE PROFESSOR SET DIAS_MIN = 1, DIAS_MAX = 5");
        auto* tab = w.teachers();
        tab->pages()->setCurrentIndex(4);
        QCOMPARE(tab->weekPage().minimumEdit()->text(), QStringLiteral("1"));
        QVERIFY(!tab->weekPage().minimumEdit()->isEnabled());
        QCOMPARE(field<QLabel>(tab, "teacherWeekHeader")->text(), QStringLiteral("PROFESSOR(A) ANA"));
        click(tab, "SpeedButton20");
        QVERIFY(tab->weekPage().minimumEdit()->isEnabled() && !tab->pages()->isTabVisible(0));
        type(tab, "teacherMinDaysEdit", minimum);
        type(tab, "teacherMaxDaysEdit", maximum);
        w.dialogs.clear();
        click(tab, "SpeedButton10");
        QCOMPARE(w.dialogs.texts(), QStringList{message});
        const auto row = w.query("SELECT DIAS_MIN, DIAS_MAX FROM PROFESSOR");
        const auto text = [&](const char* column) {
            const QVariant value = row.value(0, QString::fromLatin1(column));
            return value.isNull() ? QStringLiteral("-") : value.toString();
        };
        QCOMPARE(text("DIAS_MIN") + "/" + text("DIAS_MAX"), stored);
        const bool refused = message != QLatin1String("Registro salvo com Sucesso!");
        QCOMPARE(tab->weekPage().minimumEdit()->isEnabled(), refused); // a refusal keeps the edit open
        if (refused) {
            click(tab, "SpeedButton31");
            QCOMPARE(tab->weekPage().minimumEdit()->text(), QStringLiteral("1"));
        }
    }

    void undesirablePage_marksReachTheGeneration() {
        RegistryWindow w;
        w.rows.timeSlots("MATUTINO", 2);
        w.rows.teacher("ANA", "MATUTINO", 5);
        auto* tab = w.teachers();
        click(tab, "SpeedButton30");
        type(tab, "teacherNameEdit", "BIA");
        field<QCheckBox>(tab, "morningShiftBox")->click();
        type(tab, "morningLessonsEdit", "3");
        click(tab, "SpeedButton10");
        tab->pages()->setCurrentIndex(3);
        QCOMPARE(tab->pages()->currentIndex(), 3);
        click(tab, "SpeedButton20");
        auto& morning = tab->undesirablePage().grid().model(db::Shift::Morning);
        QVERIFY(morning.setData(morning.index(1, 5), Qt::Checked, Qt::CheckStateRole));
        click(tab, "SpeedButton10");
        QCOMPARE(w.dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        QCOMPARE(w.count("PROFESSOR_HOR_IND WHERE CHECK_SEX = 'S'"), 1);
        QCOMPARE(w.count("PROFESSOR_HOR_INV WHERE CHECK_SEX = 'S'"), 0);
        const generation::Snapshot snapshot = db::SnapshotLoader(w.database.database().connection()).load(1, 2026);
        int marks = 0;
        QCOMPARE(snapshot.professores[1].professor, std::string("BIA"));
        for (const generation::AvailabilityRow& row : snapshot.professores[1].horariosIndesejaveis)
            marks += row.check[generation::Sexta] == "S" ? 1 : 0;
        QCOMPARE(marks, 1);
    }
};

QTEST_MAIN(TeacherTabTest)
#include "TeacherTabTest.moc"
