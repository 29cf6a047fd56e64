#include "registries/SubjectTab.hpp"

#include <QLineEdit>

#include "registries/RegistryForm.hpp"
#include "registries/UpperCaseValidator.hpp"

namespace registries {

namespace {

RegistryTabSetup subjectSetup() {
    RegistryTabSetup setup;
    setup.objectName = QStringLiteral("subjectTab");
    setup.buttons = {QStringLiteral("SpeedButton34"), QStringLiteral("SpeedButton18"), QStringLiteral("SpeedButton6"),
                     QStringLiteral("SpeedButton35"), QStringLiteral("SpeedButton42"), QStringLiteral("SpeedButton7")};
    setup.gridName = QStringLiteral("DBGrid4");
    setup.table = SubjectTab::table();
    setup.gridColumns = {{QStringLiteral("DISCIPLINA"), QStringLiteral("Disciplina"), 0},
                         {QStringLiteral("SIGLA"), QStringLiteral("Sigla"), 140}};
    setup.showCount = true;
    return setup;
}

} // namespace

db::TableLayout SubjectTab::table() {
    return {QStringLiteral("DISCIPLINAS"),
            QStringLiteral("COD"),
            {QStringLiteral("COD"), QStringLiteral("DISCIPLINA"), QStringLiteral("SIGLA")},
            QStringLiteral("DISCIPLINA ASC"),
            db::Generator::Disciplinas};
}

SubjectTab::SubjectTab(AppContext& context, QWidget* parent)
    : PagedRegistryTab(context, subjectSetup(), QStringLiteral("Cadastre primeiro uma Disciplina."), parent) {
    QLineEdit* name = UpperCaseValidator::edit(QStringLiteral("subjectEdit"), 80);
    QLineEdit* abbreviation = UpperCaseValidator::edit(QStringLiteral("subjectAbbreviationEdit"), 10);
    abbreviation->setFixedWidth(140);
    editor().bind(name, QStringLiteral("DISCIPLINA"));
    editor().bind(abbreviation, QStringLiteral("SIGLA"));
    editor().setNameField(QStringLiteral("DISCIPLINA"), name, QStringLiteral("Entre com o nome da disciplina."));
    editor().addRequiredField(QStringLiteral("SIGLA"), abbreviation, QStringLiteral("Entre com a sigla."));

    RegistryForm form(this->form());
    form.addRow(QStringLiteral("Código"), keyField(), {}, false);
    form.addRow(QStringLiteral("&Disciplina"), name, QStringLiteral("Ex.: Programação I"));
    form.addRow(QStringLiteral("&Sigla"), abbreviation, QStringLiteral("Ex.: Prog I"), false);
    form.finish();

    m_hours = new AvailabilityPage(
        *this, AvailabilityGrid::subject(), [this] { return editor().currentValue(QStringLiteral("COD")).toInt(); },
        [this] { return editor().currentName(); });
    addSubPage(m_hours, m_hours, QStringLiteral("Horários"));
    editor().setAfterSave([this](int key, bool inserted) { return !inserted || m_hours->createRows(key); });
}

void SubjectTab::load() {
    if (!shiftTimesExist(m_shiftTab))
        return;
    selectDataPage();
    editor().load();
}

} // namespace registries
