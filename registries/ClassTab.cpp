#include "registries/ClassTab.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "db/Columns.hpp"
#include "db/Lookups.hpp"
#include "registries/DetailGrid.hpp"
#include "registries/Messages.hpp"
#include "registries/RegistryForm.hpp"
#include "rules/Registries.hpp"
#include "schoolfile/FieldLengths.hpp"
#include "ui/CapitalsValidator.hpp"
#include "ui/Guarded.hpp"

namespace registries {

namespace {

RegistryTabSetup classSetup() {
    RegistryTabSetup setup;
    setup.objectName = QStringLiteral("classTab");
    setup.buttons = {QStringLiteral("SpeedButton28"), QStringLiteral("SpeedButton21"), QStringLiteral("SpeedButton12"),
                     QStringLiteral("SpeedButton29"), QStringLiteral("SpeedButton39"), QStringLiteral("SpeedButton13")};
    setup.gridName = QStringLiteral("DBGrid7");
    setup.registry = &rules::classRegistry();
    setup.gridColumns = {{QStringLiteral("CURSO"), QStringLiteral("Curso"), 0},
                         {QStringLiteral("NOME"), QStringLiteral("Turma"), 0},
                         {QStringLiteral("SERIE"), QStringLiteral("Série / Período"), 0},
                         {QStringLiteral("TURNO"), QStringLiteral("Turno"), 110}};
    setup.showCount = true;
    return setup;
}

QVariant number(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? QVariant(value) : QVariant();
}

} // namespace

ClassTab::ClassTab(AppContext& context, QWidget* parent)
    : PagedRegistryTab(context, classSetup(), QStringLiteral("Cadastre primeiro uma turma."), parent)
    , m_courses(new LookupComboBox(QStringLiteral("DBLookupComboBox3")))
    , m_series(new LookupComboBox(QStringLiteral("DBLookupComboBox4"))) {
    pages()->setObjectName(QStringLiteral("PageControl9"));
    QLineEdit* name = CapitalsValidator::edit(QStringLiteral("classNameEdit"), db::length::kClassName);
    editor().bind(m_courses, db::col::CURSO);
    editor().bind(m_series, db::col::SERIE);
    editor().bind(name, db::col::NOME);
    m_room = new KeyComboBox(QStringLiteral("classRoomBox"));
    editor().bind(m_room, db::col::COD_SALA);
    editor().setSaveCheck([this] { return saveCheck(); });
    editor().setRefusalHandler([this](const rules::Outcome& refusal) {
        if (refusal.fixInTable != db::table::SERIE_MODULO)
            return false;
        sendToSeriesTab(refusal.message);
        return true;
    });
    connect(m_courses, &LookupComboBox::chosen, this, [this](int key, const QString& name) {
        runGuarded(this->context().dialogs, [&] { courseChosen(key, name); });
    });
    connect(m_series, &LookupComboBox::chosen, this, &ClassTab::seriesChosen);

    RegistryForm form(this->form());
    form.addRow(QStringLiteral("Código"), keyField(), {}, RegistryForm::Fit::Narrow);
    form.addRow(QStringLiteral("&Curso"), m_courses);
    form.addRow(QStringLiteral("&Série / Período"), m_series);
    form.addRow(QStringLiteral("&Nome"), name, QStringLiteral("Ex.: 6º A, 1º B"));
    form.addRow(QStringLiteral("Sala p&rópria"), m_room, QStringLiteral("Vazio: nenhuma"));
    form.finish();

    QLabel* title = DetailGrid::header(QStringLiteral("classGridTitle"), QStringLiteral("Turmas"));
    if (auto* browse = qobject_cast<QVBoxLayout*>(grid()->parentWidget()->layout()))
        browse->insertWidget(0, title);

    m_teachers = new ClassTeachersPage(*this, [this] {
        return ClassTeachersPage::SchoolClass{editor().currentValue(QStringLiteral("COD")).toInt(),
                                              editor().currentValue(QStringLiteral("COD_SERIE")).toInt(),
                                              editor().currentValue(QStringLiteral("SERIE")).toString(),
                                              editor().currentValue(QStringLiteral("CURSO")).toString(),
                                              editor().currentValue(QStringLiteral("TURNO")).toString(),
                                              editor().currentName()};
    });
    addSubPage(m_teachers, m_teachers, QStringLiteral("Professor"));
    connect(m_teachers, &ClassTeachersPage::allocationsSaved, this, &ClassTab::wantedHoursChanged);
}

QString ClassTab::period() {
    return context().periodSelection.period();
}

QString ClassTab::year() {
    return context().periodSelection.year();
}

void ClassTab::load() {
    selectDataPage();
    returnToBrowsing();
    m_courseChoices = db::Lookups::courses(context().database.connection());
    m_courses->setItems(m_courseChoices);
    m_room->setItems(db::Lookups::rooms(context().database.connection()));
    m_teachers->reload();
    editor().model().load(db::ClassQueries(context().database.connection()).classesOf(period(), year()));
    editor().setCurrentRow(0);
    emit wantedHoursChanged();
}

void ClassTab::fillSeries(int course) {
    m_seriesChoices = db::ClassQueries(context().database.connection()).seriesOfCourse(course);
    db::NamedKeys items;
    for (const db::SeriesChoice& series : m_seriesChoices)
        items.append({series.key, series.name, {}});
    m_series->setItems(items);
}

void ClassTab::courseChosen(int key, const QString& name) {
    RecordModel& rows = editor().model();
    if (rows.state() == RecordModel::State::Browse)
        return;
    rows.setValue(rows.pendingRow(), QStringLiteral("COD_CURSO"), key);
    rows.setValue(rows.pendingRow(), QStringLiteral("CURSO"), name);
    fillSeries(key);
    // The list keeps a series of the same name when the new course has one: the row takes that series, not the
    // previous course's. Without such a series the row has none.
    const int kept = m_series->currentIndex() >= 0 ? m_series->currentKey() : 0;
    const QString keptName = m_series->currentText();
    rows.setValue(rows.pendingRow(), QStringLiteral("COD_SERIE"), QVariant());
    rows.setValue(rows.pendingRow(), QStringLiteral("SERIE"), QVariant());
    rows.setValue(rows.pendingRow(), QStringLiteral("TURNO"), QVariant());
    if (kept > 0)
        seriesChosen(kept, keptName);
}

void ClassTab::seriesChosen(int key, const QString& name) {
    RecordModel& rows = editor().model();
    if (rows.state() == RecordModel::State::Browse)
        return;
    for (const db::SeriesChoice& series : std::as_const(m_seriesChoices)) {
        if (series.key != key)
            continue;
        rows.setValue(rows.pendingRow(), QStringLiteral("COD_SERIE"), key);
        rows.setValue(rows.pendingRow(), QStringLiteral("SERIE"), name);
        rows.setValue(rows.pendingRow(), QStringLiteral("TURNO"), series.shift);
    }
}

void ClassTab::sendToSeriesTab(const QString& message) {
    editor().undo();
    context().dialogs.warning(message);
    if (m_seriesTab)
        context().selectRegistryPage(m_seriesTab);
}

bool ClassTab::saveCheck() {
    // The class belongs to the period and year being edited.
    RecordModel& rows = editor().model();
    rows.setValue(rows.pendingRow(), db::col::SEM_PER, number(period()));
    rows.setValue(rows.pendingRow(), db::col::ANO, number(year()));
    return true;
}

void ClassTab::dataAlterar() {
    if (editor().changeCurrent())
        fillSeries(editor().currentValue(db::col::COD_CURSO).toInt());
    else if (!editor().isEditing())
        return;
    // The mapper showed the series before the list held it.
    m_series->setChoice(editor().currentValue(db::col::SERIE).toString());
}

void ClassTab::dataPageEntered() {
    emit wantedHoursChanged();
}

} // namespace registries
