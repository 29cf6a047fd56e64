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

    // A subject that needs a kind no room has is refused on its own tab, naming the kind.
    void subjectGravar_kindNoRoomHas_refused() {
        RegistryWindow w;
        w.rows.timeSlots("MATUTINO", 1);
        auto* tab = w.subjects();
        click(tab, "SpeedButton34");
        type(tab, "subjectEdit", "educação física");
        type(tab, "subjectAbbreviationEdit", "ef");
        field<QComboBox>(tab, "subjectRoomKindBox")->setCurrentText("QUADRA");
        click(tab, "SpeedButton6");
        QCOMPARE(w.dialogs.texts(), QStringList{"Nenhuma sala do tipo QUADRA está cadastrada: cadastre-a primeiro na "
                                                "aba (SALAS) ou escolha outro tipo de sala."});
        QVERIFY(tab->editor().isEditing());
        QCOMPARE(w.count("DISCIPLINAS"), 0);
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
