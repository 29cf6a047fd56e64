#include "registries/ClassTab.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "db/Lookups.hpp"
#include "db/SeriesLoadStore.hpp"
#include "registries/DetailGrid.hpp"
#include "registries/Messages.hpp"
#include "registries/RegistryForm.hpp"
#include "registries/UpperCaseValidator.hpp"

namespace registries {

namespace {

RegistryTabSetup classSetup() {
    RegistryTabSetup setup;
    setup.objectName = QStringLiteral("classTab");
    setup.buttons = {QStringLiteral("SpeedButton28"), QStringLiteral("SpeedButton21"), QStringLiteral("SpeedButton12"),
                     QStringLiteral("SpeedButton29"), QStringLiteral("SpeedButton39"), QStringLiteral("SpeedButton13")};
    setup.gridName = QStringLiteral("DBGrid7");
    setup.table = ClassTab::table();
    setup.gridColumns = {{QStringLiteral("CURSO"), QStringLiteral("Curso"), 0},
                         {QStringLiteral("NOME"), QStringLiteral("Nível"), 0},
                         {QStringLiteral("SERIE"), QStringLiteral("Série / Período"), 0},
                         {QStringLiteral("TURNO"), QStringLiteral("Turno"), 110}};
    setup.showCount = true;
    return setup;
}

const QString kTeachersOnSeries =
    QStringLiteral("Existe(m) disciplina(s) cadastradas para o professor.\r\n\r\nÉ necessário excluí-las primeiro!");

QVariant number(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? QVariant(value) : QVariant();
}

} // namespace

db::TableLayout ClassTab::table() {
    return {QStringLiteral("TURMA"),
            QStringLiteral("COD"),
            {QStringLiteral("COD"), QStringLiteral("COD_CURSO"), QStringLiteral("CURSO"), QStringLiteral("COD_SERIE"),
             QStringLiteral("NOME"), QStringLiteral("SERIE"), QStringLiteral("TURNO"), QStringLiteral("SIGLA_CURSO"),
             QStringLiteral("SEM_PER"), QStringLiteral("ANO")},
            QStringLiteral("COD"),
            db::Generator::Turma};
}

ClassTab::ClassTab(AppContext& context, QWidget* parent)
    : PagedRegistryTab(context, classSetup(), QStringLiteral("Cadastre primeiro uma turma."), parent)
    , m_courses(new LookupComboBox(QStringLiteral("DBLookupComboBox3")))
    , m_series(new LookupComboBox(QStringLiteral("DBLookupComboBox4"))) {
    pages()->setObjectName(QStringLiteral("PageControl9"));
    QLineEdit* name = UpperCaseValidator::edit(QStringLiteral("classNameEdit"), 50);
    editor().bind(m_courses, QStringLiteral("CURSO"));
    editor().bind(m_series, QStringLiteral("SERIE"));
    editor().bind(name, QStringLiteral("NOME"));
    editor().setNameField(QStringLiteral("NOME"), name, QStringLiteral("Entre com o nome da turma."));
    editor().addRequiredField(QStringLiteral("CURSO"), m_courses, QStringLiteral("Selecione o curso."));
    editor().addRequiredField(QStringLiteral("SERIE"), m_series, QStringLiteral("Selecione a Série / Período."));
    editor().setSaveCheck([this] { return saveCheck(); });
    connect(m_courses, &LookupComboBox::chosen, this, &ClassTab::courseChosen);
    connect(m_series, &LookupComboBox::chosen, this, &ClassTab::seriesChosen);

    RegistryForm form(this->form());
    form.addRow(QStringLiteral("Código"), keyField(), {}, false);
    form.addRow(QStringLiteral("&Curso"), m_courses);
    form.addRow(QStringLiteral("&Série / Período"), m_series);
    form.addRow(QStringLiteral("&Nome"), name, QStringLiteral("Ex.: Bacharel, Técnico"));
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
    try {
        m_courseChoices = db::Lookups::courses(context().database.connection());
    } catch (const db::DbError&) {
        m_courseChoices.clear();
    }
    m_courses->setItems(m_courseChoices);
    m_teachers->reload();
    db::ResultSet classes;
    try {
        classes = db::ClassQueries(context().database.connection()).classesOf(period(), year());
    } catch (const db::DbError&) {
    }
    editor().model().load(classes);
    editor().setCurrentRow(0);
    emit wantedHoursChanged();
}

void ClassTab::fillSeries(int course) {
    try {
        m_seriesChoices = db::ClassQueries(context().database.connection()).seriesOfCourse(course);
    } catch (const db::DbError&) {
        m_seriesChoices.clear();
    }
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
    RecordModel& rows = editor().model();
    const int row = rows.pendingRow();
    const QString course = rows.value(row, QStringLiteral("CURSO")).toString();
    const QString series = rows.value(row, QStringLiteral("SERIE")).toString();
    db::ClassQueries queries(context().database.connection());
    try {
        if (!queries.seriesHasSlots(course, series)) {
            sendToSeriesTab(QStringLiteral("Cadastre primeiro os horários do curso na aba (SÉRIE / PERÍODO)."));
            return false;
        }
        if (!queries.seriesHasLoads(course, series)) {
            sendToSeriesTab(QStringLiteral("Cadastre primeiro as disciplinas do curso na aba (SÉRIE / PERÍODO)."));
            return false;
        }
        rows.setValue(row, QStringLiteral("SEM_PER"), number(period()));
        rows.setValue(row, QStringLiteral("ANO"), number(year()));
        for (const db::NamedKey& choice : std::as_const(m_courseChoices)) {
            if (choice.key == rows.value(row, QStringLiteral("COD_CURSO")).toInt())
                rows.setValue(row, QStringLiteral("SIGLA_CURSO"), choice.abbreviation);
        }
        if (rows.state() == RecordModel::State::Insert &&
            queries.classExists(period(), year(), series, course,
                                rows.value(row, QStringLiteral("TURNO")).toString())) {
            context().dialogs.warning(QStringLiteral("A informação que está tentando GRAVAR já está cadastrada."));
            return false;
        }
    } catch (const db::DbError&) {
        context().dialogs.warning(Messages::saveFailed());
        return false;
    }
    return true;
}

bool ClassTab::refuseWhileTeachers() {
    bool teachers = false;
    try {
        teachers = db::SeriesLoadStore(context().database.connection())
                       .hasTeachers(editor().currentValue(QStringLiteral("COD_SERIE")).toInt());
    } catch (const db::DbError&) {
    }
    if (teachers)
        context().dialogs.warning(kTeachersOnSeries);
    return teachers;
}

void ClassTab::dataAlterar() {
    if (editor().currentName().isEmpty()) {
        context().dialogs.warning(Messages::nothingToChange());
        return;
    }
    if (refuseWhileTeachers())
        return;
    if (editor().changeCurrent())
        fillSeries(editor().currentValue(QStringLiteral("COD_CURSO")).toInt());
    // The mapper showed the series before the list held it.
    m_series->setChoice(editor().currentValue(QStringLiteral("SERIE")).toString());
}

void ClassTab::dataExcluir() {
    if (editor().currentName().isEmpty()) {
        context().dialogs.warning(Messages::nothingToDelete());
        return;
    }
    if (refuseWhileTeachers())
        return;
    editor().removeCurrent();
}

void ClassTab::dataPageEntered() {
    emit wantedHoursChanged();
}

} // namespace registries
