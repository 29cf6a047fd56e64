#include <QCheckBox>
#include <QRadioButton>
#include <QTableView>

#include "app/GenerationController.hpp"
#include "registries/CourseTab.hpp"
#include "registries/MaskedLineEdit.hpp"
#include "registries/ShiftTab.hpp"

#include "RegistryWindow.hpp"

using namespace testsupport;

namespace {

struct Load {
    QString subject;
    QString abbreviation;
    int lessons;
    QString teacher;
};

// A small school: the morning shift with five slots Monday to Friday, one course, one series taking every
// slot-day, five subjects of five lessons, three teachers (one of them unavailable on Monday's first slot) and
// one class.
const QList<Load> kLoads = {{"MATEMÁTICA", "MAT", 5, "ANA"},
                            {"PORTUGUÊS", "POR", 5, "BETO D'AVILA"},
                            {"HISTÓRIA", "HIS", 5, "BETO D'AVILA"},
                            {"ARTES", "ART", 5, "ANA"},
                            {"QUÍMICA", "QUI", 5, "CAIO"}};
const QStringList kTeachers = {"ANA", "BETO D'AVILA", "CAIO"};

void enterShiftSlots(RegistryWindow& w) {
    auto* tab = w.open<registries::ShiftTab>(w.window.registryPages().shift);
    tab->shiftGrid()->selectRow(0); // MATUTINO, first by name
    tab->pages()->setCurrentIndex(1);
    for (const char* slot : {"0700", "0750", "0840", "0930", "1020"}) {
        const QTime start = QTime::fromString(slot, "HHmm");
        click(tab, "SpeedButton24");
        QTest::keyClicks(tab->startField(), slot);
        QTest::keyClicks(tab->endField(), start.addSecs(50 * 60).toString("HHmm"));
        click(tab, "SpeedButton1");
    }
}

void enterCourse(RegistryWindow& w) {
    auto* tab = w.open<QWidget>(w.window.registryPages().course);
    click(tab, "SpeedButton26");
    type(tab, "courseEdit", "ensino médio");
    type(tab, "abbreviationEdit", "em");
    click(tab, "SpeedButton4");
}

void enterSubjects(RegistryWindow& w) {
    auto* tab = w.subjects();
    for (const Load& load : kLoads) {
        click(tab, "SpeedButton34");
        type(tab, "subjectEdit", load.subject);
        type(tab, "subjectAbbreviationEdit", load.abbreviation);
        click(tab, "SpeedButton6");
    }
}

void enterSeries(RegistryWindow& w) {
    auto* tab = w.series();
    click(tab, "SpeedButton32");
    choose(field<QComboBox>(tab, "seriesCourseList"), "ENSINO MÉDIO");
    type(tab, "seriesNameEdit", "1º ANO");
    click(tab, "SpeedButton8");
    tab->pages()->setCurrentIndex(1);
    click(tab, "SpeedButton19");
    tab->hoursPage().grid().markAll()->click();
    click(tab, "SpeedButton8"); // Gravar
    tab->pages()->setCurrentIndex(2);
    for (int i = 0; i < kLoads.size(); ++i) {
        click(tab, "SpeedButton32");
        choose(field<QComboBox>(tab, "seriesSubjectList"), kLoads[i].subject);
        type(tab, "seriesLessonsEdit", QString::number(kLoads[i].lessons));
        click(tab, "seriesAllocateButton");
    }
    click(tab, "SpeedButton8"); // Gravar: the plan at once
}

void enterTeachers(RegistryWindow& w) {
    auto* tab = w.teachers();
    for (const QString& teacher : kTeachers) {
        int lessons = 0;
        for (const Load& load : kLoads)
            lessons += load.teacher == teacher ? load.lessons : 0;
        tab->pages()->setCurrentIndex(0);
        click(tab, "SpeedButton30");
        type(tab, "teacherNameEdit", teacher);
        field<QCheckBox>(tab, "morningShiftBox")->click();
        type(tab, "morningLessonsEdit", QString::number(lessons));
        click(tab, "SpeedButton10");
        tab->pages()->setCurrentIndex(1);
        for (const Load& load : kLoads) {
            if (load.teacher != teacher)
                continue;
            click(tab, "SpeedButton30");
            choose(tab->subjectsPage().subjectList(), load.subject);
            click(tab, "SpeedButton10");
        }
    }
    // CAIO cannot teach on Monday's first slot.
    tab->pages()->setCurrentIndex(0);
    tab->grid()->selectRow(2);
    tab->pages()->setCurrentIndex(2);
    click(tab, "SpeedButton20");
    auto& morning = tab->unavailablePage().grid().model(db::Shift::Morning);
    morning.setData(morning.index(0, 1), Qt::Checked, Qt::CheckStateRole);
    click(tab, "SpeedButton10");
}

void enterClass(RegistryWindow& w) {
    auto* tab = w.classes();
    click(tab, "SpeedButton28");
    choose(field<QComboBox>(tab, "DBLookupComboBox3"), "ENSINO MÉDIO");
    choose(field<QComboBox>(tab, "DBLookupComboBox4"), "1º ANO");
    type(tab, "classNameEdit", "regular");
    click(tab, "SpeedButton12");
    tab->pages()->setCurrentIndex(1);
    auto& loads = tab->teachersPage().model();
    for (int row = 0; row < loads.rowCount(); ++row) {
        const QString subject = loads.at(row).subject;
        QString teacher;
        for (const Load& load : kLoads)
            teacher = load.subject == subject ? load.teacher : teacher;
        tab->teachersPage().grid()->selectRow(row);
        click(tab, "SpeedButton21");
        choose(tab->teachersPage().teacherList(), teacher);
        click(tab, "SpeedButton47");
    }
    click(tab, "SpeedButton12"); // Gravar, once for the class
}

// The whole school, entered through the tabs only; every save answered with its success message.
void enterSchool(RegistryWindow& w) {
    enterShiftSlots(w);
    enterCourse(w);
    enterSubjects(w);
    enterSeries(w);
    enterTeachers(w);
    enterClass(w);
    QStringList unexpected;
    for (const QString& text : w.dialogs.texts()) {
        if (text != "Registro salvo com Sucesso!" && !text.startsWith("Aula alocada com sucesso!") &&
            !text.startsWith("Professor alocado com sucesso!"))
            unexpected << text;
    }
    QCOMPARE(unexpected, QStringList());
}

} // namespace

class SchoolEntryTest : public QObject {
    Q_OBJECT

private slots:
    void enteredThroughTheTabs_storesEveryRowATimetableNeeds() {
        RegistryWindow w;
        enterSchool(w);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(w.count("TURNO_HORARIO"), 5);
        QCOMPARE(w.count("SERIE_MODULO WHERE TURNO = 'MATUTINO'"), 1);
        QCOMPARE(w.count("SERIE_MODULO_HORARIOS WHERE CHECK_SEG = 'S' AND CHECK_SEX = 'S'"), 5);
        QCOMPARE(w.count("DISCIPLINAS_HORARIO"), 25);
        QCOMPARE(w.count("PROFESSOR_HOR_INV WHERE CHECK_SEG = 'S'"), 1);
        QCOMPARE(w.count("PROFESSOR_HOR_IND"), 15);
        QCOMPARE(w.count("PROFESSOR_DISCIPLINA"), 5);
        const auto loads = w.query("SELECT SMD.QTD_AULA, TP.* FROM SERIE_MODULO_DISCIPLINA SMD LEFT JOIN "
                                   "TURMA_PROFESSOR TP ON TP.COD_CARGA = SMD.COD_CARGA ORDER BY SMD.DISCIPLINA");
        QCOMPARE(loads.size(), 5);
        for (int row = 0; row < loads.size(); ++row) {
            QVERIFY(!loads.text(row, "NOME_PROFESSOR").isEmpty());
            QCOMPARE(loads.integer(row, "COD_TURMA"), 1);
            QCOMPARE(loads.integer(row, "QTD_AULA"), 5);
        }
        QCOMPARE(loads.text(1, "NOME_PROFESSOR"), QStringLiteral("BETO D'AVILA")); // HISTÓRIA
        const auto classes = w.query("SELECT * FROM TURMA");
        QCOMPARE(classes.size(), 1);
        QCOMPARE(classes.text(0, "SIGLA_CURSO"), QStringLiteral("EM"));
        QCOMPARE(classes.text(0, "TURNO"), QStringLiteral("MATUTINO"));
    }

    void enteredThroughTheTabs_generatesACompleteTimetable() {
        RegistryWindow w;
        enterSchool(w);
        if (QTest::currentTestFailed())
            return;
        w.window.show();
        w.dialogs.clear();
        w.dialogs.answer(true); // the class of the period counts as a timetable to overwrite
        w.window.action("gerarGradeGeminada")->trigger();
        QCOMPARE(w.dialogs.last(), app::GenerationController::outcomeMessage({1, 5, 5, 25, 25, false, 25, 0, 0}));
        QVERIFY(w.dialogs.last().contains("25 de 25 aulas alocadas"));
        QCOMPARE(w.count("GERAR_HORARIOS"), 5);
        QCOMPARE(w.count("GERAR_HORARIOS WHERE ALOCADA = 'N'"), 0);
        // Header and five slot rows; every one of the 25 slot-days holds a lesson with its teacher.
        const auto grid = w.query("SELECT * FROM CABECALHO WHERE HORARIO <> 'Horario' ORDER BY COD_AUTO");
        QCOMPARE(grid.size(), 5);
        int lessons = 0;
        for (int row = 0; row < grid.size(); ++row) {
            for (const char* day : {"SEG", "TER", "QUA", "QUI", "SEX"})
                lessons += grid.text(row, QString("PROF_") + day).isEmpty() ? 0 : 1;
        }
        QCOMPARE(lessons, 25);
        QCOMPARE(grid.text(0, "HORARIO"), QStringLiteral("07:00 - 07:50"));
        QVERIFY(grid.text(0, "PROF_SEG") != QStringLiteral("CAIO")); // unavailable there
    }
};

QTEST_MAIN(SchoolEntryTest)
#include "SchoolEntryTest.moc"
