#include "registries/SeriesTab.hpp"

#include <QLineEdit>
#include <QTabWidget>

#include "db/Columns.hpp"
#include "db/Lookups.hpp"
#include "registries/RegistryForm.hpp"
#include "rules/Registries.hpp"
#include "schoolfile/FieldLengths.hpp"
#include "ui/CapitalsValidator.hpp"

namespace registries {

namespace {

RegistryTabSetup seriesSetup() {
    RegistryTabSetup setup;
    setup.objectName = QStringLiteral("seriesTab");
    setup.buttons = {QStringLiteral("SpeedButton32"), QStringLiteral("SpeedButton19"), QStringLiteral("SpeedButton8"),
                     QStringLiteral("SpeedButton33"), QStringLiteral("SpeedButton41"), QStringLiteral("SpeedButton9")};
    setup.gridName = QStringLiteral("DBGrid5");
    setup.registry = &rules::seriesRegistry();
    setup.gridColumns = {{QStringLiteral("CURSO"), QStringLiteral("Curso"), 0},
                         {QStringLiteral("NOME"), QStringLiteral("Série / Período"), 0}};
    setup.showCount = true;
    return setup;
}

} // namespace

SeriesTab::SeriesTab(AppContext& context, QWidget* parent)
    : PagedRegistryTab(context, seriesSetup(), QStringLiteral("Cadastre primeiro uma Série / Período."), parent)
    , m_courses(new LookupComboBox(QStringLiteral("seriesCourseList"))) {
    QLineEdit* name = CapitalsValidator::edit(QStringLiteral("seriesNameEdit"), db::length::kSeriesName);
    editor().bind(m_courses, db::col::CURSO);
    editor().bind(name, db::col::NOME);
    connect(m_courses, &LookupComboBox::chosen, this, &SeriesTab::courseChosen);

    RegistryForm form(this->form());
    form.addRow(QStringLiteral("Código"), keyField(), {}, RegistryForm::Fit::Narrow);
    form.addRow(QStringLiteral("&Curso"), m_courses);
    form.addRow(QStringLiteral("&Nome da Série / Período"), name, QStringLiteral("Ex.: 1º Série, 5º Período"));
    form.finish();

    m_hours = new AvailabilityPage(
        *this, AvailabilityGrid::series(), [this] { return editor().currentValue(QStringLiteral("COD")).toInt(); },
        [this] { return header(); });
    m_hours->grid().setAlterCheck([this] { return gridMayChange(); });
    m_loads = new SeriesLoadsPage(*this, m_hours->grid(), [this] {
        return SeriesLoadsPage::Series{editor().currentValue(QStringLiteral("COD")).toInt(), editor().currentName(),
                                       editor().currentValue(QStringLiteral("CURSO")).toString()};
    });
    addSubPage(m_hours, m_hours, QStringLiteral("Horários"));
    addSubPage(m_loads, m_loads, QStringLiteral("Disciplinas"));
    editor().setAfterSave([this](int key, bool inserted) {
        if (inserted)
            m_hours->rowsCreated(key);
    });
}

QString SeriesTab::header() {
    return editor().currentName() + QStringLiteral(" - ") + editor().currentValue(QStringLiteral("CURSO")).toString();
}

void SeriesTab::courseChosen(int key, const QString& name) {
    RecordModel& rows = editor().model();
    if (rows.state() == RecordModel::State::Browse)
        return;
    rows.setValue(rows.pendingRow(), QStringLiteral("COD_CURSO"), key);
    rows.setValue(rows.pendingRow(), QStringLiteral("CURSO"), name);
}

bool SeriesTab::gridMayChange() {
    const int series = editor().currentValue(QStringLiteral("COD")).toInt();
    if (!m_loads->hasLoads(series))
        return true;
    context().dialogs.warning(QStringLiteral("Você já possui disciplina(s) cadastrada(s) para este turno.\r\n\r\nÉ "
                                             "necessário excluí-las para alterar a carga horária ( ") +
                              header() + QStringLiteral(" )"));
    return false;
}

void SeriesTab::dataPageEntered() {
    const int row = editor().currentRow();
    const QVariant key = editor().currentValue(QStringLiteral("COD"));
    // The series' grid may have set its shift meanwhile.
    const db::ResultSet stored = editor().registry().rows(context().database, db::col::COD, key);
    if (!stored.isEmpty())
        editor().model().setValue(row, db::col::TURNO, stored.value(0, db::col::TURNO));
}

void SeriesTab::load() {
    selectDataPage();
    m_courses->setItems(db::Lookups::courses(context().database.connection()));
    m_loads->reload();
    editor().load();
}

void SeriesTab::returnToBrowsing() {
    PagedRegistryTab::returnToBrowsing();
    // The next visit of "Horários" starts on "Matutino".
    m_hours->grid().subTabs()->setCurrentIndex(0);
}

} // namespace registries
