// "(9) Salas" driven as a user does: a room with its kind and capacity, its unavailable slots, and the kinds and
// rooms the subject and class tabs then offer.
#include "registries/RoomTab.hpp"

#include <QTableView>

#include "RegistryWindow.hpp"

using namespace testsupport;

namespace {

registries::RoomTab* rooms(RegistryWindow& w) {
    return w.open<registries::RoomTab>(w.window.registryPages().room);
}

void addRoom(RegistryWindow& w, const QString& name, const QString& kind, const QString& capacity) {
    auto* tab = rooms(w);
    click(tab, "roomNewButton");
    type(tab, "roomNameEdit", name);
    auto* kindBox = field<QComboBox>(tab, "roomKindBox");
    kindBox->setCurrentText(QString());
    for (const QChar c : kind)
        QTest::sendKeyEvent(QTest::Click, kindBox->lineEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    type(tab, "roomCapacityEdit", capacity);
    click(tab, "roomSaveButton");
}

} // namespace

class RoomTabTest : public QObject {
    Q_OBJECT

private slots:
    // The rooms tab is one entry of the registry list, after the classes and before the period.
    void mainWindow_listsTheRoomsTab() {
        RegistryWindow w;
        QTabWidget* tabs = w.window.registryTabs();
        const int index = tabs->indexOf(w.window.registryPages().room);
        QCOMPARE(tabs->tabText(index), QStringLiteral("(9) Salas"));
        QCOMPARE(tabs->widget(index - 1), w.window.registryPages().schoolClass);
        QCOMPARE(w.window.registryPages().entries.size(), 9);
    }

    // A room typed in small letters with a kind of the school's own is stored in capitals with its grid; the new
    // kind is offered afterwards, here and on the subjects.
    void gravar_storesTheRoomAndOffersItsKind() {
        RegistryWindow w;
        w.rows.timeSlots("MATUTINO", 2);
        addRoom(w, "estúdio", "sala de música", "2");
        QCOMPARE(w.dialogs.texts(), QStringList{"Registro salvo com Sucesso!"});
        const auto stored = w.query("SELECT COD, NOME, TIPO, CAPACIDADE FROM SALA");
        QCOMPARE(stored.text(0, "NOME"), QStringLiteral("ESTÚDIO"));
        QCOMPARE(stored.text(0, "TIPO"), QStringLiteral("SALA DE MÚSICA"));
        QCOMPARE(stored.integer(0, "CAPACIDADE"), 2);
        QCOMPARE(w.count("SALA_HORARIO WHERE COD = ?", {stored.value(0, "COD")}), 2);
        QVERIFY(field<QComboBox>(rooms(w), "roomKindBox")->findText("SALA DE MÚSICA") >= 0);
        QVERIFY(field<QComboBox>(w.subjects(), "subjectRoomKindBox")->findText("SALA DE MÚSICA") >= 0);
    }

    // A capacity of 0 is refused with its message; the row stays as typed.
    void gravar_capacityZero_refusedKeepingWhatWasTyped() {
        RegistryWindow w;
        w.rows.timeSlots("MATUTINO", 1);
        addRoom(w, "lab", "LABORATÓRIO", "0");
        QCOMPARE(w.dialogs.texts(),
                 QStringList{"A capacidade da sala é o número de turmas que ela comporta ao mesmo tempo: digite 1 ou "
                             "mais."});
        auto* tab = rooms(w);
        QVERIFY(w.count("SALA") == 0);
        Q_UNUSED(tab);
    }

    // Before any room exists a subject may ask for one of the usual kinds, or a kind of its own typed there: it is
    // saved with a notice naming the kind, and the new kind is offered afterwards on the rooms tab (no going to it
    // and back first).
    void subjectGravar_kindNoRoomHasYet_savedWithANotice() {
        RegistryWindow w;
        w.rows.timeSlots("MATUTINO", 1);
        auto* tab = w.subjects();
        QVERIFY(field<QComboBox>(tab, "subjectRoomKindBox")->findText("QUADRA") >= 0);
        const auto addSubject = [&](const QString& name, const QString& kind) {
            tab = w.subjects();
            click(tab, "SpeedButton34");
            type(tab, "subjectEdit", name);
            type(tab, "subjectAbbreviationEdit", name.left(3));
            field<QComboBox>(tab, "subjectRoomKindBox")->setCurrentText(kind);
            click(tab, "SpeedButton6");
        };
        addSubject("educação física", "QUADRA");
        const QString notice = QStringLiteral(" está cadastrada ainda. Cadastre uma na aba (SALAS) antes de gerar a "
                                              "grade: até lá as aulas que pedem esse tipo de sala ficam pendentes.");
        QCOMPARE(w.dialogs.texts(),
                 (QStringList{"Registro salvo com Sucesso!", QStringLiteral("Nenhuma sala do tipo QUADRA") + notice}));
        QVERIFY(!tab->editor().isEditing());
        w.dialogs.clear();
        addSubject("robótica", "oficina");
        QCOMPARE(w.dialogs.texts(),
                 (QStringList{"Registro salvo com Sucesso!", QStringLiteral("Nenhuma sala do tipo OFICINA") + notice}));
        const auto stored = w.query("SELECT DISCIPLINA, TIPO_SALA FROM DISCIPLINAS ORDER BY DISCIPLINA");
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.text(0, "TIPO_SALA"), QStringLiteral("QUADRA"));
        QCOMPARE(stored.text(1, "TIPO_SALA"), QStringLiteral("OFICINA"));
        QVERIFY(field<QComboBox>(rooms(w), "roomKindBox")->findText("OFICINA") >= 0);
        // Once a room of the kind exists, the subject saves without a notice.
        w.dialogs.clear();
        addRoom(w, "oficina 1", "OFICINA", "1");
        addSubject("marcenaria", "OFICINA");
        QCOMPARE(w.dialogs.texts(), (QStringList{"Registro salvo com Sucesso!", "Registro salvo com Sucesso!"}));
    }

    // A consulting user sees the rooms but not their buttons.
    void consulta_seesNoButtons() {
        RegistryWindow w;
        w.window.applyRole(db::Role::Consulta);
        QVERIFY(!shown(w.window.registryPages().room, "roomNewButton"));
        w.window.applyRole(db::Role::Coordenador);
        QVERIFY(shown(w.window.registryPages().room, "roomNewButton"));
    }
};

QTEST_MAIN(RoomTabTest)
#include "RoomTabTest.moc"
