#include "registries/SubjectTab.hpp"

#include <QComboBox>
#include <QLineEdit>

#include "db/Columns.hpp"
#include "registries/RegistryForm.hpp"
#include "registries/RoomTab.hpp"
#include "rules/Registries.hpp"
#include "schoolfile/FieldLengths.hpp"
#include "ui/CapitalsValidator.hpp"

namespace registries {

namespace {

RegistryTabSetup subjectSetup() {
    RegistryTabSetup setup;
    setup.objectName = QStringLiteral("subjectTab");
    setup.buttons = {QStringLiteral("SpeedButton34"), QStringLiteral("SpeedButton18"), QStringLiteral("SpeedButton6"),
                     QStringLiteral("SpeedButton35"), QStringLiteral("SpeedButton42"), QStringLiteral("SpeedButton7")};
    setup.gridName = QStringLiteral("DBGrid4");
    setup.registry = &rules::subjectRegistry();
    setup.gridColumns = {{QStringLiteral("DISCIPLINA"), QStringLiteral("Disciplina"), 0},
                         {QStringLiteral("SIGLA"), QStringLiteral("Sigla"), 140}};
    setup.showCount = true;
    return setup;
}

} // namespace

SubjectTab::SubjectTab(AppContext& context, QWidget* parent)
    : PagedRegistryTab(context, subjectSetup(), QStringLiteral("Cadastre primeiro uma Disciplina."), parent) {
    QLineEdit* name = CapitalsValidator::edit(QStringLiteral("subjectEdit"), db::length::kSubjectName);
    QLineEdit* abbreviation =
        CapitalsValidator::edit(QStringLiteral("subjectAbbreviationEdit"), db::length::kAbbreviation);
    abbreviation->setFixedWidth(140);
    editor().bind(name, db::col::DISCIPLINA);
    editor().bind(abbreviation, db::col::SIGLA);
    m_roomKind = roomKindBox(QStringLiteral("subjectRoomKindBox"));
    editor().bind(m_roomKind, db::col::TIPO_SALA);

    RegistryForm form(this->form());
    form.addRow(QStringLiteral("Código"), keyField(), {}, RegistryForm::Fit::Narrow);
    form.addRow(QStringLiteral("&Disciplina"), name, QStringLiteral("Ex.: Programação I"));
    form.addRow(QStringLiteral("&Sigla"), abbreviation, QStringLiteral("Ex.: Prog I"), RegistryForm::Fit::Narrow);
    form.addRow(QStringLiteral("Tipo de sa&la"), m_roomKind, QStringLiteral("Vazio: qualquer sala; Ex.: QUADRA"));
    form.finish();

    m_hours = new AvailabilityPage(
        *this, AvailabilityGrid::subject(), [this] { return editor().currentValue(QStringLiteral("COD")).toInt(); },
        [this] { return editor().currentName(); });
    addSubPage(m_hours, m_hours, QStringLiteral("Horários"));
    editor().setAfterSave([this](int key, bool inserted) {
        if (inserted)
            m_hours->rowsCreated(key);
    });
}

void SubjectTab::load() {
    if (!shiftTimesExist(m_shiftTab))
        return;
    selectDataPage();
    fillRoomKinds(m_roomKind, context().database);
    editor().load();
}

} // namespace registries
