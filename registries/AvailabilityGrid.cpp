#include "registries/AvailabilityGrid.hpp"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "registries/Messages.hpp"
#include "rules/Availability.hpp"
#include "ui/Guarded.hpp"

namespace registries {

namespace {

QString paragraphs(const QStringList& sentences) {
    return sentences.join(QStringLiteral("\n\n"));
}

} // namespace

AvailabilitySetup AvailabilityGrid::series() {
    const QString help = paragraphs(
        {QStringLiteral("Preencha os horários desta Série / Período apenas para o turno em que ela possui aula."),
         QStringLiteral("A Série / Período pode ter horários somente em um turno!")});
    return {db::AvailabilityTable::Series,
            QStringLiteral("PageControl4"),
            QStringLiteral("RadioButton1"),
            QStringLiteral("RadioButton2"),
            {help, help, help},
            true};
}

AvailabilitySetup AvailabilityGrid::subject() {
    const QString first = QStringLiteral("Automaticamente o NÃO preenchimento dos horários garante que as disciplinas "
                                         "serão ofertadas todos os dias/horários.");
    const QString morning = paragraphs(
        {first,
         QStringLiteral("Caso a disciplina tenha que ser ofertada em um dia/horário específico, esse dia/horário "
                        "deverá ser marcado."),
         QStringLiteral("Na utilização de grade GEMINADA, a marcação NÃO poderá ser distribuída para mais de um dia."),
         QStringLiteral("Na utilização de grade NÃO GEMINADA, a marcação deverá ser distribuída na (Segunda e Quarta) "
                        "e (Terça e Quinta). Demais dias serão preenchido como GEMINADA.")});
    const QString later =
        paragraphs({first, QStringLiteral("Caso a disciplina tenha que ser ofertada em um "
                                          "dia/horário específico, o dia/horário deverá ser marcado.")});
    return {db::AvailabilityTable::Subject, QStringLiteral("PageControl12"), QStringLiteral("RadioButton7"),
            QStringLiteral("RadioButton8"), {morning, later, later},         true};
}

AvailabilitySetup AvailabilityGrid::teacherUnavailable() {
    const QString help =
        QStringLiteral("Preencha os horários inviáveis,  ou seja, os horários que o professor NÃO pode dar aula.");
    return {db::AvailabilityTable::TeacherUnavailable,
            QStringLiteral("PageControl7"),
            QStringLiteral("RadioButton3"),
            QStringLiteral("RadioButton4"),
            {help, help, help},
            false};
}

AvailabilitySetup AvailabilityGrid::teacherUndesirable() {
    const QString help =
        QStringLiteral("Preencha os horários indesejáveis, ou seja, os horários que o professor PREFERE não dar aula.");
    return {db::AvailabilityTable::TeacherUndesirable,
            QStringLiteral("PageControl6"),
            QStringLiteral("RadioButton5"),
            QStringLiteral("RadioButton6"),
            {help, help, help},
            false};
}

AvailabilitySetup AvailabilityGrid::roomUnavailable() {
    const QString help = QStringLiteral("Preencha os horários em que a sala NÃO pode ser usada (reservada, em "
                                        "manutenção, ...).");
    return {db::AvailabilityTable::RoomUnavailable,
            QStringLiteral("roomGridTabs"),
            QStringLiteral("roomMarkAll"),
            QStringLiteral("roomUnmarkAll"),
            {help, help, help},
            false};
}

AvailabilitySetup AvailabilityGrid::meetingSlots() {
    const QString help = QStringLiteral("Marque os horários da reunião. Com \"Horários necessários\" preenchido, "
                                        "marque os horários candidatos: a geração escolhe entre eles os que custam "
                                        "menos.");
    return {db::AvailabilityTable::MeetingSlots,
            QStringLiteral("meetingGridTabs"),
            QStringLiteral("meetingMarkAll"),
            QStringLiteral("meetingUnmarkAll"),
            {help, help, help},
            false};
}

AvailabilityGrid::AvailabilityGrid(AppContext& context, AvailabilitySetup setup, QWidget* editingTab, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_setup(std::move(setup))
    , m_store(context.database, m_setup.table)
    , m_editingTab(editingTab)
    , m_header(new QLabel)
    , m_subTabs(new QTabWidget)
    , m_markAll(new QRadioButton(QStringLiteral("Marcar Todos")))
    , m_unmarkAll(new QRadioButton(QStringLiteral("Desmarcar Todos"))) {
    m_subTabs->setObjectName(m_setup.subTabsName);
    m_markAll->setObjectName(m_setup.markAllName);
    m_unmarkAll->setObjectName(m_setup.unmarkAllName);
    m_header->setObjectName(m_setup.subTabsName + QStringLiteral("Header"));
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);

    const QStringList captions = {QStringLiteral("Matutino"), QStringLiteral("Vespertino"), QStringLiteral("Noturno")};
    for (const db::Shift shift : db::kShifts) {
        const size_t at = size_t(shift);
        m_models[at] = new AvailabilityModel(this);
        auto* view = new QTableView;
        view->setObjectName(m_setup.subTabsName + captions[int(at)]);
        view->setModel(m_models[at]);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->verticalHeader()->hide();
        view->verticalHeader()->setDefaultSectionSize(22);
        GridColumn::show(view, AvailabilityModel::columns());
        view->horizontalHeader()->setHighlightSections(false);
        // A check box and "HH:mm - HH:mm" must fit each of five day columns beside the help text.
        QFont cellFont = view->font();
        cellFont.setPointSizeF(cellFont.pointSizeF() * 0.88);
        view->setFont(cellFont);
        view->setTextElideMode(Qt::ElideNone);
        view->setEnabled(false);
        m_views[at] = view;

        auto* help = new QPlainTextEdit(m_setup.helpTexts[at]);
        help->setObjectName(m_setup.subTabsName + captions[int(at)] + QStringLiteral("Help"));
        help->setReadOnly(true);
        help->setFocusPolicy(Qt::NoFocus);
        help->setFixedWidth(180);
        auto* page = new QWidget;
        auto* pageLayout = new QHBoxLayout(page);
        pageLayout->setContentsMargins(4, 4, 4, 4);
        pageLayout->addWidget(view, 1);
        pageLayout->addWidget(help);
        m_subTabs->addTab(page, captions[int(at)]);
    }

    auto* group = new QButtonGroup(this);
    group->addButton(m_markAll);
    group->addButton(m_unmarkAll);
    auto* radios = new QHBoxLayout;
    radios->addWidget(m_markAll);
    radios->addWidget(m_unmarkAll);
    radios->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_header);
    layout->addWidget(m_subTabs, 1);
    layout->addLayout(radios);
    setRadiosEnabled(false);

    connect(m_subTabs, &QTabWidget::currentChanged, this, guarded(m_context.dialogs, [this] { shiftChosen(); }));
    connect(m_markAll, &QRadioButton::clicked, this,
            guarded(m_context.dialogs, [this] { setAllDays(activeShift(), QStringLiteral("S")); }));
    connect(m_unmarkAll, &QRadioButton::clicked, this,
            guarded(m_context.dialogs, [this] { setAllDays(activeShift(), QStringLiteral("N")); }));
}

void AvailabilityGrid::setHeader(const QString& text) {
    m_header->setText(text);
}

db::Shift AvailabilityGrid::activeShift() const {
    return db::kShifts[size_t(std::max(0, m_subTabs->currentIndex()))];
}

void AvailabilityGrid::createAvailabilityRows(int owner) {
    m_store.createRows(owner);
    if (m_setup.followsMarks)
        loadAvailabilityGrids(owner);
}

void AvailabilityGrid::loadAvailabilityGrids(int owner) {
    m_owner = owner;
    for (const db::Shift shift : db::kShifts) {
        model(shift).load(m_store.load(owner, shift));
        if (model(shift).rowCount() > 0)
            view(shift)->selectRow(0);
    }
}

void AvailabilityGrid::showAvailabilityGrid() {
    loadAvailabilityGrids(m_owner);
    // Days without a time on the active sub-tab have nothing to mark. Rows of one shift share their days, so
    // the first row decides; a later owner with times on a day shows that day again.
    const db::Shift shift = activeShift();
    for (int day = 0; day < 7; ++day)
        view(shift)->setColumnHidden(day, model(shift).dayText(0, day).isEmpty());
}

std::optional<db::Shift> AvailabilityGrid::selectMarkedShift() {
    for (const auto& [shift, count] : m_store.markedRowsPerShift(m_owner)) {
        if (count > 0) {
            m_switching = true;
            m_subTabs->setCurrentIndex(int(shift));
            m_switching = false;
            return shift;
        }
    }
    return std::nullopt;
}

void AvailabilityGrid::shiftChosen() {
    if (m_switching)
        return;
    if (m_setup.followsMarks)
        selectMarkedShift();
    showAvailabilityGrid();
}

void AvailabilityGrid::enter() {
    m_switching = true;
    m_subTabs->setCurrentIndex(0);
    m_switching = false;
    if (m_setup.followsMarks)
        selectMarkedShift();
    showAvailabilityGrid();
}

void AvailabilityGrid::setRadiosEnabled(bool enabled) {
    // Both unchecked, so that the next click on either is a new command.
    auto* group = m_markAll->group();
    group->setExclusive(false);
    m_markAll->setChecked(false);
    m_unmarkAll->setChecked(false);
    group->setExclusive(true);
    m_markAll->setEnabled(enabled);
    m_unmarkAll->setEnabled(enabled);
}

bool AvailabilityGrid::alter() {
    if (m_editing)
        return false;
    const db::Shift shift = activeShift();
    if (model(shift).rowCount() == 0) {
        m_context.dialogs.warning(Messages::nothingToChange());
        return false;
    }
    if (m_alterCheck && !m_alterCheck())
        return false;
    m_editing = true;
    model(shift).setEditable(true);
    view(shift)->setEnabled(true);
    for (int i = 0; i < m_subTabs->count(); ++i)
        m_subTabs->setTabVisible(i, i == m_subTabs->currentIndex());
    m_context.editing.enter(m_editingTab);
    setRadiosEnabled(true);
    emit editingChanged(true);
    view(shift)->setFocus();
    return true;
}

bool AvailabilityGrid::save() {
    if (!m_editing)
        return false;
    const db::Shift shift = activeShift();
    AvailabilityModel& rows = model(shift);
    if (const rules::Outcome outcome = rules::Availability(m_context.database, m_setup.table)
                                           .saveMarks(m_owner, shift, rows.changedOriginals(), rows.changedRows());
        !outcome) {
        m_context.dialogs.warning(outcome.message);
        return false;
    }
    rows.acceptChanges();
    leaveEditing();
    m_context.dialogs.success(Messages::saved());
    return true;
}

void AvailabilityGrid::undo() {
    if (!m_editing)
        return;
    // Every unsaved mark of the grid is dropped, not only those of the current line.
    model(activeShift()).revertChanges();
    leaveEditing();
}

void AvailabilityGrid::leaveEditing() {
    m_editing = false;
    for (const db::Shift shift : db::kShifts) {
        model(shift).setEditable(false);
        view(shift)->setEnabled(false);
    }
    for (int i = 0; i < m_subTabs->count(); ++i)
        m_subTabs->setTabVisible(i, true);
    setRadiosEnabled(false);
    m_context.editing.leave();
    emit editingChanged(false);
}

// Marks (or clears) every slot of the shown days, as ticking each would: the grid stays in editing, and "Gravar"
// stores the marks (or "Desfazer" drops them).
void AvailabilityGrid::setAllDays(db::Shift shift, const QString& value) {
    if (!m_editing)
        return;
    AvailabilityModel& rows = model(shift);
    const int state = value == QLatin1String("S") ? Qt::Checked : Qt::Unchecked;
    for (int day = 0; day < 7; ++day) {
        if (view(shift)->isColumnHidden(day))
            continue;
        for (int row = 0; row < rows.rowCount(); ++row)
            rows.setData(rows.index(row, day), state, Qt::CheckStateRole);
    }
}

int AvailabilityGrid::countMarkedSlots(db::Database& database, int seriesKey) {
    return db::AvailabilityStore(database, db::AvailabilityTable::Series).countMarks(seriesKey);
}

} // namespace registries
