#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTableView>

#include "RegistryWindow.hpp"

using namespace testsupport;

namespace {

const int kYear = QDate::currentDate().year();

// Morning: 5 slots. Course "D'CURSO" with the series "1º ANO" (morning, loads MATEMÁTICA 8 and ARTES 1), the series
// "SEM HORÁRIO" (no shift) and "SEM AULAS" (morning, no loads). ANA (morning limit 20) has loads of 12 lessons in
// "OUTRA" (morning) and 4 in "NOITE" (night), taught once these series have classes; she teaches both subjects.
struct ClassFixture : RegistryWindow {
    int course, series, otherSeries, nightSeries, math, art, ana, classKey;
    ClassFixture() {
        rows.timeSlots("MATUTINO", 5);
        rows.timeSlots("NOTURNO", 1, QTime(19, 0));
        course = rows.course("D'CURSO", "DC");
        series = rows.series(course, "1º ANO", "MATUTINO");
        rows.series(course, "SEM HORÁRIO");
        rows.series(course, "SEM AULAS", "MATUTINO");
        math = rows.subject("MATEMÁTICA", "MAT");
        art = rows.subject("ARTES", "ART");
        rows.load(series, math, 8);
        rows.load(series, art, 1);
        ana = rows.teacher("ANA D'AVILA", "MATUTINO", 20);
        rows.teaches(ana, math);
        rows.teaches(ana, art);
        otherSeries = rows.series(course, "OUTRA", "MATUTINO");
        rows.load(otherSeries, math, 12, ana);
        nightSeries = rows.series(course, "NOITE", "NOTURNO");
        rows.load(nightSeries, math, 4, ana);
        classKey = 0;
    }
    // The window shown and active, as the popup of a list needs.
    void showActive() {
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    registries::ClassTab* professorPage() {
        classKey = rows.schoolClass(series, "BACHAREL", 1, kYear);
        auto* tab = classes();
        field<QTabWidget>(tab, "PageControl9")->setCurrentIndex(1);
        return tab;
    }
    void selectLoad(registries::ClassTab* tab, const QString& subject) {
        auto& model = tab->teachersPage().model();
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.at(row).subject == subject)
                tab->teachersPage().grid()->selectRow(row);
        }
    }
    QStringList offered(registries::ClassTab* tab) {
        QStringList names;
        auto* list = tab->teachersPage().teacherList();
        for (int i = 0; i < list->count(); ++i)
            names << list->itemText(i);
        return names;
    }
    // Alterar on the load, focus on the teacher list (which refills it), the teacher chosen, Alocar.
    void allocate(registries::ClassTab* tab, const QString& subject, const QString& teacher, bool confirm) {
        selectLoad(tab, subject);
        click(tab, "SpeedButton21");
        tab->teachersPage().teacherList()->setFocus();
        choose(tab->teachersPage().teacherList(), teacher);
        click(tab, "SpeedButton47");
        if (confirm)
            click(tab, "SpeedButton12"); // Gravar: every allocation held at once
    }
    // The class's own teacher of the load.
    QString teacherOf(const QString& subject, int ofClass = 0) {
        return query("SELECT TP.NOME_PROFESSOR FROM TURMA_PROFESSOR TP JOIN SERIE_MODULO_DISCIPLINA SMD ON "
                     "SMD.COD_CARGA = TP.COD_CARGA WHERE TP.COD_TURMA = ? AND SMD.DISCIPLINA = ?",
                     {ofClass ? ofClass : classKey, subject})
            .text(0, "NOME_PROFESSOR");
    }
};

// Opens the list's popup and clicks the item with the mouse, as a user does; the popup closes and gives the focus
// back to the list.
void clickInPopup(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    QTest::mouseClick(list, Qt::LeftButton);
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    const QRect item = view->visualRect(view->model()->index(index, 0));
    QTest::mouseMove(view->viewport(), item.center());
    // A release right after the popup opened is taken as the end of the opening click; wait it out.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_VERIFY(!view->isVisible());
}

} // namespace

class ClassTabTest : public QObject {
    Q_OBJECT

private slots:
    void gravar_checksInOrder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("toSeriesTab");
        QTest::newRow("no name") << ""
                                 << "D'CURSO"
                                 << "1º ANO"
                                 << "Entre com o nome da turma." << false;
        QTest::newRow("no course") << "bacharel"
                                   << ""
                                   << ""
                                   << "Selecione o curso." << false;
        QTest::newRow("no series") << "bacharel"
                                   << "D'CURSO"
                                   << ""
                                   << "Selecione a Série / Período." << false;
        QTest::newRow("series without slots")
            << "bacharel"
            << "D'CURSO"
            << "SEM HORÁRIO"
            << "Cadastre primeiro os horários do curso na aba (SÉRIE / PERÍODO)." << true;
        QTest::newRow("series without loads")
            << "bacharel"
            << "D'CURSO"
            << "SEM AULAS"
            << "Cadastre primeiro as disciplinas do curso na aba (SÉRIE / PERÍODO)." << true;
        QTest::newRow("saved") << "bacharel"
                               << "D'CURSO"
                               << "1º ANO"
                               << "Registro salvo com Sucesso!" << false;
    }
    void gravar_checksInOrder() {
        QFETCH(QString, name);
        QFETCH(QString, course);
        QFETCH(QString, series);
        QFETCH(QString, message);
        QFETCH(bool, toSeriesTab);
        ClassFixture f;
        auto* tab = f.classes();
        click(tab, "SpeedButton28");
        if (!course.isEmpty())
            choose(field<QComboBox>(tab, "DBLookupComboBox3"), course);
        if (!series.isEmpty())
            choose(field<QComboBox>(tab, "DBLookupComboBox4"), series);
        type(tab, "classNameEdit", name);
        click(tab, "SpeedButton12");
        QCOMPARE(f.dialogs.texts(), QStringList{message});
        QCOMPARE(f.window.registryTabs()->currentWidget() == f.window.registryPages().series, toSeriesTab);
        const bool saved = message == "Registro salvo com Sucesso!";
        QCOMPARE(f.count("TURMA"), saved ? 1 : 0);
        QCOMPARE(tab->editor().isEditing(), !saved && !toSeriesTab);
        if (!saved)
            return;
        const auto stored = f.query("SELECT * FROM TURMA");
        QCOMPARE(stored.text(0, "NOME"), QStringLiteral("BACHAREL"));
        QCOMPARE(stored.integer(0, "COD_SERIE"), f.series);
        QCOMPARE(stored.text(0, "SERIE"), QStringLiteral("1º ANO"));
        QCOMPARE(stored.text(0, "CURSO"), QStringLiteral("D'CURSO"));
        QCOMPARE(stored.text(0, "TURNO"), QStringLiteral("MATUTINO"));
        QCOMPARE(stored.text(0, "SIGLA_CURSO"), QStringLiteral("DC"));
        QCOMPARE(stored.integer(0, "SEM_PER"), 1);
        QCOMPARE(stored.integer(0, "ANO"), kYear);
    }

    // Several classes share a series; the same name twice in one series and period is the same class twice.
    void gravar_refusesTheSameClassTwiceAndTakesASecondClassOfTheSeries() {
        ClassFixture f;
        f.rows.schoolClass(f.series, "BACHAREL", 1, kYear);
        f.rows.schoolClass(f.series, "OUTRO ANO", 1, kYear - 1);
        auto* tab = f.classes();
        QCOMPARE(tab->countLabel()->text(), QStringLiteral("Registros: 1")); // only the period's classes
        click(tab, "SpeedButton28");
        choose(field<QComboBox>(tab, "DBLookupComboBox3"), "D'CURSO");
        choose(field<QComboBox>(tab, "DBLookupComboBox4"), "1º ANO");
        type(tab, "classNameEdit", "bacharel");
        click(tab, "SpeedButton12");
        QCOMPARE(f.dialogs.texts(), QStringList{"A informação que está tentando GRAVAR já está cadastrada."});
        QCOMPARE(f.count("TURMA"), 2);
        QVERIFY(tab->editor().isEditing());
        QCOMPARE(field(tab, "classNameEdit")->text(), QStringLiteral("BACHAREL"));
        f.dialogs.clear();
        field(tab, "classNameEdit")->clear();
        type(tab, "classNameEdit", "técnico");
        click(tab, "SpeedButton12");
        QCOMPARE(f.dialogs.texts(), QStringList{"Registro salvo com Sucesso!"});
        QCOMPARE(f.count("TURMA WHERE COD_SERIE = ? AND ANO = ?", {f.series, kYear}), 2);
    }

    // Two classes of one series: each shows and keeps its own teachers.
    void professorPage_eachClassOfTheSeriesHasItsOwnTeachers() {
        ClassFixture f;
        const int beto = f.rows.teacher("BETO", "MATUTINO", 20);
        f.rows.teaches(beto, f.math);
        f.rows.teaches(beto, f.art);
        f.classKey = f.rows.schoolClass(f.series, "BACHAREL", 1, kYear);
        const int second = f.rows.schoolClass(f.series, "TÉCNICO", 1, kYear);
        auto* tab = f.classes();
        tab->pages()->setCurrentIndex(1); // the first class, BACHAREL
        f.allocate(tab, "MATEMÁTICA", "ANA D'AVILA", false);
        f.allocate(tab, "ARTES", "ANA D'AVILA", true);
        QCOMPARE(f.teacherOf("MATEMÁTICA"), QStringLiteral("ANA D'AVILA"));
        QVERIFY(f.teacherOf("MATEMÁTICA", second).isEmpty());
        tab->pages()->setCurrentIndex(0);
        tab->grid()->selectRow(1);
        tab->pages()->setCurrentIndex(1);
        QCOMPARE(field<QLabel>(tab, "classCaption")->text(), QStringLiteral("1º ANO - D'CURSO - MATUTINO (TÉCNICO)"));
        QVERIFY(tab->teachersPage().model().at(1).teacher.isEmpty());
        f.dialogs.clear();
        f.allocate(tab, "MATEMÁTICA", "BETO", false);
        f.allocate(tab, "ARTES", "BETO", true);
        QCOMPARE(f.dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        QCOMPARE(f.teacherOf("ARTES", second), QStringLiteral("BETO"));
        QCOMPARE(f.teacherOf("ARTES"), QStringLiteral("ANA D'AVILA"));
    }

    // Series of different courses often share their names ("1º ANO"): after a change of course the class takes
    // the series of the course chosen last.
    void gravar_afterAChangeOfCourseStoresTheSeriesOfTheNewCourse() {
        ClassFixture f;
        const int other = f.rows.course("OUTRO CURSO", "OC");
        const int otherSeries = f.rows.series(other, "1º ANO", "NOTURNO");
        f.rows.load(otherSeries, f.math, 1);
        auto* tab = f.classes();
        click(tab, "SpeedButton28");
        choose(field<QComboBox>(tab, "DBLookupComboBox3"), "D'CURSO");
        choose(field<QComboBox>(tab, "DBLookupComboBox4"), "1º ANO");
        choose(field<QComboBox>(tab, "DBLookupComboBox3"), "OUTRO CURSO");
        QCOMPARE(field<QComboBox>(tab, "DBLookupComboBox4")->currentText(), QStringLiteral("1º ANO"));
        type(tab, "classNameEdit", "bacharel");
        click(tab, "SpeedButton12");
        QCOMPARE(f.dialogs.texts(), QStringList{"Registro salvo com Sucesso!"});
        const auto stored = f.query("SELECT * FROM TURMA");
        QCOMPARE(stored.integer(0, "COD_CURSO"), other);
        QCOMPARE(stored.integer(0, "COD_SERIE"), otherSeries);
        QCOMPARE(stored.text(0, "TURNO"), QStringLiteral("NOTURNO"));
    }

    void teacherList_offersTeachersOfTheSubjectAndShiftOnly() {
        ClassFixture f;
        const int night = f.rows.teacher("BIA", "NOTURNO", 10);
        const int off = f.rows.teacher("CAIO", "MATUTINO", 10, true);
        const int artist = f.rows.teacher("DIEGO", "MATUTINO", 10);
        f.rows.teaches(night, f.math);
        f.rows.teaches(off, f.math);
        f.rows.teaches(artist, f.art);
        f.showActive();
        auto* tab = f.professorPage();
        QCOMPARE(field<QLabel>(tab, "classCaption")->text(), QStringLiteral("1º ANO - D'CURSO - MATUTINO (BACHAREL)"));
        f.selectLoad(tab, "MATEMÁTICA");
        QCOMPARE(f.offered(tab), (QStringList{"ANA D'AVILA", "BIA"})); // any shift until the list is entered
        click(tab, "SpeedButton21");
        QVERIFY(tab->teachersPage().teacherList()->hasFocus());
        QCOMPARE(f.offered(tab), QStringList{"ANA D'AVILA"});
        click(tab, "SpeedButton29");
        f.selectLoad(tab, "ARTES");
        click(tab, "SpeedButton21");
        QCOMPARE(f.offered(tab), (QStringList{"ANA D'AVILA", "DIEGO"}));
        click(tab, "SpeedButton29");

        // A load that already names a teacher switched off later keeps that teacher.
        f.database.database().connection().execute(
            "INSERT INTO TURMA_PROFESSOR (COD_TURMA, COD_CARGA, COD_PROFESSOR, NOME_PROFESSOR) SELECT ?, COD_CARGA, ?, "
            "'CAIO' FROM SERIE_MODULO_DISCIPLINA WHERE COD = ? AND DISCIPLINA = 'MATEMÁTICA'",
            {f.classKey, off, f.series});
        tab = f.classes();
        tab->pages()->setCurrentIndex(1);
        f.selectLoad(tab, "MATEMÁTICA");
        QCOMPARE(tab->teachersPage().model().at(1).teacher, QStringLiteral("CAIO"));
        f.allocate(tab, "ARTES", "DIEGO", true);
        QCOMPARE(f.dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        QCOMPARE(f.teacherOf("MATEMÁTICA"), QStringLiteral("CAIO"));
        QCOMPARE(f.teacherOf("ARTES"), QStringLiteral("DIEGO"));
    }

    // The list keeps the teacher picked with the mouse, and a row that has a teacher opens with it shown.
    void teacherList_mouseChoiceIsAllocated_changedRowOpensWithItsTeacher() {
        ClassFixture f;
        const int beto = f.rows.teacher("BETO", "MATUTINO", 20);
        f.rows.teaches(beto, f.math);
        f.rows.teaches(beto, f.art);
        f.showActive();
        auto* tab = f.professorPage();
        auto* list = tab->teachersPage().teacherList();
        for (const QString subject : {"MATEMÁTICA", "ARTES"}) {
            f.selectLoad(tab, subject);
            click(tab, "SpeedButton21");
            clickInPopup(list, "BETO");
            QCOMPARE(list->currentText(), QStringLiteral("BETO"));
            click(tab, "SpeedButton47");
        }
        click(tab, "SpeedButton12");
        QCOMPARE(f.dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        QCOMPARE(f.teacherOf("MATEMÁTICA"), QStringLiteral("BETO"));
        QCOMPARE(f.teacherOf("ARTES"), QStringLiteral("BETO"));

        // Changing an allocated row: the list opens on its teacher, and a new pick by mouse replaces it.
        f.selectLoad(tab, "ARTES");
        click(tab, "SpeedButton21");
        QCOMPARE(list->currentText(), QStringLiteral("BETO"));
        clickInPopup(list, "ANA D'AVILA");
        QCOMPARE(list->currentText(), QStringLiteral("ANA D'AVILA"));
        click(tab, "SpeedButton47");
        click(tab, "SpeedButton12");
        QCOMPARE(f.teacherOf("ARTES"), QStringLiteral("ANA D'AVILA"));

        // Enter allocates, Esc gives the row back its teacher.
        f.selectLoad(tab, "ARTES");
        click(tab, "SpeedButton21");
        choose(list, "BETO");
        QTest::keyClick(list, Qt::Key_Escape);
        QVERIFY(!shown(tab, "SpeedButton47"));
        QCOMPARE(tab->teachersPage().model().at(0).teacher, QStringLiteral("ANA D'AVILA"));
        click(tab, "SpeedButton21");
        choose(list, "BETO");
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(tab->teachersPage().model().at(0).teacher, QStringLiteral("BETO"));
        click(tab, "SpeedButton12");
        QCOMPARE(f.teacherOf("ARTES"), QStringLiteral("BETO"));
    }

    // Enter on an item of the list's popup picks it and Esc closes the popup: neither is taken by the form around
    // the list ("Gravar" on Enter, "Desfazer" on Esc), so a keyboard pick is taken the first time.
    void seriesList_enterAndEscInThePopupBelongToTheList() {
        ClassFixture f;
        f.showActive();
        auto* tab = f.classes();
        click(tab, "SpeedButton28");
        choose(field<QComboBox>(tab, "DBLookupComboBox3"), "D'CURSO");
        auto* list = field<QComboBox>(tab, "DBLookupComboBox4");
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        QAbstractItemView* view = list->view();
        auto pick = [&](const QString& text, Qt::Key key) {
            QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
            QTRY_VERIFY(view->isVisible());
            const int wanted = list->findText(text);
            for (int i = 0; i <= list->count() && view->currentIndex().row() != wanted; ++i)
                QTest::keyClick(view, view->currentIndex().row() < wanted ? Qt::Key_Down : Qt::Key_Up);
            QCOMPARE(view->currentIndex().row(), wanted);
            QTest::keyClick(view, key);
            QTRY_VERIFY(!view->isVisible());
        };
        for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
            pick("SEM AULAS", enter);
            QCOMPARE(list->currentText(), QStringLiteral("SEM AULAS"));
            pick("1º ANO", enter);
            QCOMPARE(list->currentText(), QStringLiteral("1º ANO"));
        }
        pick("OUTRA", Qt::Key_Escape);
        QCOMPARE(f.dialogs.texts(), QStringList());
        QVERIFY(tab->editor().isEditing());
        QCOMPARE(list->currentText(), QStringLiteral("1º ANO"));
        type(tab, "classNameEdit", "bacharel");
        click(tab, "SpeedButton12");
        QCOMPARE(f.dialogs.texts(), QStringList{"Registro salvo com Sucesso!"});
        const auto stored = f.query("SELECT * FROM TURMA");
        QCOMPARE(stored.integer(0, "COD_SERIE"), f.series);
        QCOMPARE(stored.text(0, "SERIE"), QStringLiteral("1º ANO"));
        QCOMPARE(stored.text(0, "TURNO"), QStringLiteral("MATUTINO"));
    }

    // The teacher column is chosen in place: the cell's list offers the subject's teachers of the shift; a pick is
    // held (in italics, no box) once the workload check passes, a refused one says why and changes nothing, and
    // Gravar saves every allocation at once.
    void teacherCell_chosenInPlace_heldUntilGravar() {
        ClassFixture f;
        const int beto = f.rows.teacher("BETO", "MATUTINO", 5);
        f.rows.teaches(beto, f.art);
        f.showActive();
        auto* tab = f.professorPage();
        QCOMPARE(field<QLabel>(tab, "classCaption")->text(), QStringLiteral("1º ANO - D'CURSO - MATUTINO (BACHAREL)"));
        f.rows.schoolClass(f.otherSeries, "OUTRA TURMA", 1, kYear); // ANA's 12 lessons there count
        const int sameSeries = f.rows.schoolClass(f.series, "TÉCNICO", 1, kYear);
        QTableView* grid = tab->teachersPage().grid();
        auto& model = tab->teachersPage().model();
        const auto pick = [&](const QString& subject, const QString& teacher, const QStringList& offered = {}) {
            int row = -1;
            for (int r = 0; r < model.rowCount(); ++r)
                row = model.at(r).subject == subject ? r : row;
            QVERIFY(row >= 0);
            const QModelIndex cell = model.index(row, registries::SeriesLoadModel::TeacherColumn);
            grid->setCurrentIndex(cell);
            grid->edit(cell);
            QComboBox* list = nullptr;
            for (QComboBox* open : grid->findChildren<QComboBox*>("teacherCellList"))
                list = open->isVisible() ? open : list;
            QVERIFY(list);
            QTRY_VERIFY(list->view()->isVisible()); // open with the cell: one click chooses
            if (!offered.isEmpty()) {
                QStringList names;
                for (int i = 0; i < list->count(); ++i)
                    names << list->itemText(i);
                QCOMPARE(names, offered);
            }
            const int index = list->findText(teacher);
            QVERIFY2(index >= 0, qPrintable(teacher));
            list->setCurrentIndex(index);
            emit list->activated(index);
            QCoreApplication::processEvents();
        };
        pick("ARTES", "BETO", {"ANA D'AVILA", "BETO"});
        QCOMPARE(model.at(0).teacher, QStringLiteral("BETO"));
        QVERIFY(model.isPending(0));
        QVERIFY(f.dialogs.texts().isEmpty());
        QVERIFY(shown(tab, "SpeedButton12"));
        QVERIFY(f.teacherOf("ARTES").isEmpty());
        pick("MATEMÁTICA", "ANA D'AVILA"); // 12 + 8 = 20, her limit
        pick("ARTES", "ANA D'AVILA");      // one more: refused
        QCOMPARE(f.dialogs.texts().size(), 1);
        QVERIFY(f.dialogs.texts().first().contains("Carga horária nas turmas:  21 hrs"));
        QCOMPARE(model.at(0).teacher, QStringLiteral("BETO"));
        f.dialogs.clear();
        click(tab, "SpeedButton12");
        QCOMPARE(f.dialogs.texts(), QStringList{"Registro salvo com Sucesso!"});
        QCOMPARE(f.teacherOf("ARTES"), QStringLiteral("BETO"));
        QCOMPARE(f.teacherOf("MATEMÁTICA"), QStringLiteral("ANA D'AVILA"));
        QVERIFY(!shown(tab, "SpeedButton12"));
        // Stored for this class only: the series' other class keeps its own (none).
        QVERIFY(f.teacherOf("ARTES", sameSeries).isEmpty());
        QVERIFY(f.teacherOf("MATEMÁTICA", sameSeries).isEmpty());
        QVERIFY(f.query("SELECT NOME_PROFESSOR FROM SERIE_MODULO_DISCIPLINA WHERE COD = ? AND DISCIPLINA = 'ARTES'",
                        {f.series})
                    .text(0, "NOME_PROFESSOR")
                    .isEmpty());
    }

    // ANA: limit 20, 12 lessons in a class of another morning series (her 4 night lessons, and those of a class of
    // another year, do not count).
    void workloadCheck_passesAtTheLimitAndFailsOneOver() {
        ClassFixture f;
        auto* tab = f.professorPage();
        f.rows.schoolClass(f.otherSeries, "OUTRA TURMA", 1, kYear);
        f.rows.schoolClass(f.otherSeries, "OUTRA TURMA", 1, kYear - 1);
        f.rows.schoolClass(f.nightSeries, "TURMA DA NOITE", 1, kYear);
        f.allocate(tab, "MATEMÁTICA", "ANA D'AVILA", false);
        QVERIFY(f.dialogs.texts().isEmpty()); // no box: the allocation is held until Gravar
        QCOMPARE(tab->teachersPage().model().at(1).teacher, QStringLiteral("ANA D'AVILA"));
        QVERIFY(f.teacherOf("MATEMÁTICA").isEmpty()); // held in the window

        f.dialogs.clear();
        f.allocate(tab, "ARTES", "ANA D'AVILA", false);
        QCOMPARE(
            f.dialogs.texts(),
            QStringList{"A carga horária distribuída entre uma ou mais turmas não pode ultrapassar a carga horária "
                        "professor.\r\n\r\nCarga horária no turno MATUTINO:  20 hrs\r\n\r\nCarga horária nas "
                        "turmas:  21 hrs\r\n\r\nSelecione outro professor ou aumente a carga horária do(a) ANA "
                        "D'AVILA"});
        QVERIFY(tab->teachersPage().model().at(0).teacher.isEmpty());
        QVERIFY(tab->teachersPage().model().at(0).teacherKey.isNull());
        QVERIFY(!shown(tab, "SpeedButton47") && shown(tab, "SpeedButton21"));
        QVERIFY(tab->pages()->isTabVisible(0));
    }

    void gravar_onlyWhenEveryLoadHasATeacher_excluirClearsThemAll() {
        ClassFixture f;
        f.rows.schoolClass(f.otherSeries, "OUTRA TURMA", 1, kYear - 1);
        const int beto = f.rows.teacher("BETO", "MATUTINO", 5);
        f.rows.teaches(beto, f.art);
        auto* tab = f.professorPage();
        f.allocate(tab, "MATEMÁTICA", "ANA D'AVILA", true);
        QCOMPARE(f.dialogs.texts(), (QStringList{"Todas as disciplinas devem ter um professor associado a ela."}));
        QVERIFY(f.teacherOf("MATEMÁTICA").isEmpty());

        f.dialogs.clear();
        f.allocate(tab, "ARTES", "BETO", true);
        QCOMPARE(f.dialogs.texts(), (QStringList{"Registro salvo com Sucesso!"}));
        QCOMPARE(f.teacherOf("MATEMÁTICA"), QStringLiteral("ANA D'AVILA"));
        QCOMPARE(f.teacherOf("ARTES"), QStringLiteral("BETO"));
        const auto stored =
            f.query("SELECT TP.* FROM TURMA_PROFESSOR TP JOIN SERIE_MODULO_DISCIPLINA SMD ON SMD.COD_CARGA = "
                    "TP.COD_CARGA WHERE SMD.COD = ? AND SMD.DISCIPLINA = 'ARTES'",
                    {f.series});
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.integer(0, "COD_PROFESSOR"), beto);
        QCOMPARE(stored.integer(0, "COD_TURMA"), f.classKey);

        // With teachers of its own the class can be neither changed nor deleted.
        f.dialogs.clear();
        tab->pages()->setCurrentIndex(0);
        click(tab, "SpeedButton21");
        click(tab, "SpeedButton39");
        emit tab->grid()->doubleClicked(tab->grid()->model()->index(0, 1));
        const QString refused =
            "Existe(m) disciplina(s) cadastradas para o professor.\r\n\r\nÉ necessário excluí-las primeiro!";
        QCOMPARE(f.dialogs.texts(), (QStringList{refused, refused, refused}));
        QVERIFY(!tab->editor().isEditing());
        QCOMPARE(f.count("TURMA WHERE ANO = ?", {kYear}), 1);

        f.dialogs.clear();
        tab->pages()->setCurrentIndex(1);
        f.dialogs.answer(true);
        click(tab, "SpeedButton39");
        QCOMPARE(f.dialogs.texts(),
                 (QStringList{"Não é possível excluir apenas um professor!\r\n\r\nDeseja excluir todos os professores "
                              "?\r\r<< SIM >> para apagar\r<< NÃO >> para cancelar",
                              "Registro apagado com Sucesso!"}));
        QCOMPARE(f.count("TURMA_PROFESSOR WHERE COD_TURMA = ?", {f.classKey}), 0);
        QCOMPARE(f.count("TURMA_PROFESSOR"), 1); // the class of another series keeps its teacher
        tab->pages()->setCurrentIndex(0);
        f.dialogs.answer(true);
        click(tab, "SpeedButton39");
        QCOMPARE(f.count("TURMA WHERE ANO = ?", {kYear}), 0);
    }
};

QTEST_MAIN(ClassTabTest)
#include "ClassTabTest.moc"
