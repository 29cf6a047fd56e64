#include "registries/RoomTab.hpp"

#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>

#include "db/Columns.hpp"
#include "db/RoomStore.hpp"
#include "registries/RegistryForm.hpp"
#include "rules/Registries.hpp"
#include "schoolfile/FieldLengths.hpp"
#include "ui/CapitalsValidator.hpp"

namespace registries {

namespace {

RegistryTabSetup roomSetup() {
    RegistryTabSetup setup;
    setup.objectName = QStringLiteral("roomTab");
    setup.buttons = {QStringLiteral("roomNewButton"),    QStringLiteral("roomChangeButton"),
                     QStringLiteral("roomSaveButton"),   QStringLiteral("roomUndoButton"),
                     QStringLiteral("roomDeleteButton"), QStringLiteral("roomBackButton")};
    setup.gridName = QStringLiteral("roomGrid");
    setup.registry = &rules::roomRegistry();
    setup.gridColumns = {{QStringLiteral("NOME"), QStringLiteral("Sala"), 0},
                         {QStringLiteral("TIPO"), QStringLiteral("Tipo"), 0},
                         {QStringLiteral("CAPACIDADE"), QStringLiteral("Turmas ao mesmo tempo"), 160}};
    setup.showCount = true;
    return setup;
}

} // namespace

QComboBox* roomKindBox(const QString& objectName) {
    auto* box = new QComboBox;
    box->setObjectName(objectName);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    CapitalsValidator::apply(box->lineEdit(), db::length::kRoomKind);
    return box;
}

void fillRoomKinds(QComboBox* box, db::Database& database) {
    const QString typed = box->currentText();
    box->clear();
    box->addItems(db::RoomStore(database.connection()).kinds());
    box->setCurrentText(typed);
}

RoomTab::RoomTab(AppContext& context, QWidget* parent)
    : PagedRegistryTab(context, roomSetup(), QStringLiteral("Cadastre primeiro uma sala."), parent)
    , m_kind(roomKindBox(QStringLiteral("roomKindBox"))) {
    QLineEdit* name = CapitalsValidator::edit(QStringLiteral("roomNameEdit"), db::length::kRoomName);
    auto* capacity = new QLineEdit;
    capacity->setObjectName(QStringLiteral("roomCapacityEdit"));
    capacity->setMaxLength(db::length::kLessonDigits);
    capacity->setValidator(new QIntValidator(0, db::length::kMostLessons, capacity));
    capacity->setFixedWidth(50);
    editor().bind(name, db::col::NOME);
    editor().bind(m_kind, db::col::TIPO);
    editor().bind(capacity, db::col::CAPACIDADE);
    editor().setNewRowHook([this](int row) {
        editor().model().setValue(row, db::col::CAPACIDADE, 1);
        editor().model().setValue(row, db::col::TIPO, QStringLiteral("SALA DE AULA"));
    });

    RegistryForm form(this->form());
    form.addRow(QStringLiteral("Código"), keyField(), {}, RegistryForm::Fit::Narrow);
    form.addRow(QStringLiteral("&Nome"), name, QStringLiteral("Ex.: Laboratório de Química"));
    form.addRow(QStringLiteral("&Tipo"), m_kind, QStringLiteral("Escolha um tipo ou digite um novo"));
    form.addRow(QStringLiteral("&Capacidade"), capacity, QStringLiteral("Turmas que a sala comporta ao mesmo tempo"),
                RegistryForm::Fit::Narrow);
    form.finish();

    m_unavailable = new AvailabilityPage(
        *this, AvailabilityGrid::roomUnavailable(),
        [this] { return editor().currentValue(QStringLiteral("COD")).toInt(); },
        [this] { return QStringLiteral("SALA ") + editor().currentName(); });
    addSubPage(m_unavailable, m_unavailable, QStringLiteral("Horários Indisponíveis"));
    editor().setAfterSave([this](int key, bool inserted) {
        if (inserted)
            m_unavailable->rowsCreated(key);
        fillRoomKinds(m_kind, this->context().database);
    });
}

void RoomTab::load() {
    if (!shiftTimesExist(m_shiftTab))
        return;
    selectDataPage();
    fillRoomKinds(m_kind, context().database);
    editor().load();
}

} // namespace registries
