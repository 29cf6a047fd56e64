// "(10) Reuniões" driven as a user does: a meeting with its participants and slots, what Gravar refuses, and the
// chosen teachers of "Professores".
#include "registries/MeetingTab.hpp"

#include <QLineEdit>
#include <QListWidget>

#include "registries/ChoiceComboBox.hpp"
#include "registries/KeyComboBox.hpp"
#include "rules/Registries.hpp"

#include "RegistryWindow.hpp"

using namespace testsupport;

namespace {

registries::MeetingTab* meetings(RegistryWindow& w) {
    return w.open<registries::MeetingTab>(w.window.registryPages().meeting);
}

void addMeeting(RegistryWindow& w, const QString& name, const QString& participants, const QString& needed,
                const QString& course = {}) {
    auto* tab = meetings(w);
    click(tab, "meetingNewButton");
    type(tab, "meetingNameEdit", name);
    field<registries::ChoiceComboBox>(tab, "meetingParticipantsBox")->setChoice(participants);
    auto* courses = field<registries::KeyComboBox>(tab, "meetingCourseBox");
    courses->setCurrentIndex(courses->findText(course));
    type(tab, "meetingNeededEdit", needed);
    click(tab, "meetingSaveButton");
}

} // namespace

class MeetingTabTest : public QObject {
    Q_OBJECT

private slots:
    // The tab comes after the rooms; a meeting is stored in capitals with its grid of slots.
    void gravar_storesTheMeetingWithItsGrid() {
        RegistryWindow w;
        QTabWidget* tabs = w.window.registryTabs();
        const int index = tabs->indexOf(w.window.registryPages().meeting);
        QCOMPARE(tabs->tabText(index), QStringLiteral("(10) Reuniões"));
        QCOMPARE(tabs->widget(index - 1), w.window.registryPages().room);
        w.rows.timeSlots("MATUTINO", 2);
        w.rows.course("ENSINO MÉDIO");
        addMeeting(w, "atpc", "CURSO", "1", "ENSINO MÉDIO");
        QCOMPARE(w.dialogs.texts(), QStringList{"Registro salvo com Sucesso!"});
        const auto stored = w.query("SELECT COD, NOME, PARTICIPANTES, COD_CURSO, HORARIOS_NECESSARIOS FROM REUNIAO");
        QCOMPARE(stored.text(0, "NOME"), QStringLiteral("ATPC"));
        QCOMPARE(stored.text(0, "PARTICIPANTES"), QStringLiteral("CURSO"));
        QCOMPARE(stored.integer(0, "COD_CURSO"), 1);
        QCOMPARE(stored.integer(0, "HORARIOS_NECESSARIOS"), 1);
        QCOMPARE(w.count("REUNIAO_HORARIO WHERE COD = ?", {stored.value(0, "COD")}), 2);
    }

    // What Gravar refuses, with its message; nothing is stored.
    void gravar_refusals() {
        const struct {
            const char* participants;
            const char* needed;
            const char* course;
            const char* message;
        } cases[] = {
            {"CURSO", "", "", "Escolha o curso cujos professores participam da reunião."},
            {"TODOS", "0", "",
             "Horários necessários: digite de 1 a 20 (quantos dos horários marcados a geração escolhe), ou deixe em "
             "branco para uma reunião em todos os horários marcados."},
        };
        for (const auto& c : cases) {
            RegistryWindow w;
            w.rows.timeSlots("MATUTINO", 1);
            addMeeting(w, "HTPC", c.participants, c.needed, c.course);
            QCOMPARE(w.dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
            QCOMPARE(w.count("REUNIAO"), 0);
        }
    }

    // A course whose teachers meet is kept while the meeting names it.
    void courseOfAMeeting_isNotDeleted() {
        RegistryWindow w;
        w.rows.timeSlots("MATUTINO", 1);
        const int course = w.rows.course("ENSINO MÉDIO");
        addMeeting(w, "ATPC", "CURSO", "", "ENSINO MÉDIO");
        const rules::Registry& courses = rules::courseRegistry();
        const rules::Record row = courses.record({course, QStringLiteral("ENSINO MÉDIO"), QStringLiteral("C")});
        for (const rules::Outcome& outcome :
             {courses.mayRemove(w.database.database(), row), courses.remove(w.database.database(), row)})
            QCOMPARE(outcome.message, QStringLiteral("O curso ENSINO MÉDIO não pode ser apagado: os professores dele "
                                                     "participam da reunião ATPC. Mude os participantes da reunião "
                                                     "primeiro."));
        QCOMPARE(w.count("CURSOS"), 1);
    }

    // "Professores" stores the teachers ticked; a meeting of chosen teachers with none ticked is refused.
    void teachersPage_storesTheChosen() {
        RegistryWindow w;
        w.rows.timeSlots("MATUTINO", 1);
        const int ana = w.rows.teacher("ANA", "MATUTINO", 10);
        w.rows.teacher("BETO", "MATUTINO", 10);
        addMeeting(w, "CONSELHO", "ESCOLHIDOS", "");
        w.dialogs.clear();
        auto* tab = meetings(w);
        tab->pages()->setCurrentIndex(2);
        QCOMPARE(tab->pages()->tabText(2), QStringLiteral("Professores"));
        click(tab, "meetingChangeButton");
        click(tab, "meetingSaveButton");
        QCOMPARE(w.dialogs.texts(), QStringList{"Escolha pelo menos um professor para a reunião CONSELHO."});
        QListWidget* list = tab->teachersPage().list();
        QCOMPARE(list->count(), 2);
        list->item(0)->setCheckState(Qt::Checked);
        w.dialogs.clear();
        click(tab, "meetingSaveButton");
        QCOMPARE(w.dialogs.texts(), QStringList{"Registro salvo com Sucesso!"});
        QCOMPARE(w.query("SELECT COD_PROFESSOR FROM REUNIAO_PROFESSOR").integer(0, "COD_PROFESSOR"), ana);
        QCOMPARE(w.count("REUNIAO_PROFESSOR"), 1);
    }
};

QTEST_MAIN(MeetingTabTest)
#include "MeetingTabTest.moc"
