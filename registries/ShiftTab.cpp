#include "registries/ShiftTab.hpp"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

#include "db/Columns.hpp"
#include "registries/FlagCheckBox.hpp"
#include "registries/MaskedLineEdit.hpp"
#include "registries/Messages.hpp"
#include "registries/RegistryForm.hpp"
#include "registries/RegistryGrid.hpp"
#include "registries/RegistryTab.hpp"
#include "rules/Registries.hpp"
#include "ui/Guarded.hpp"
#include "ui/PopupKeys.hpp"

namespace registries {

namespace {

const QString kDays[7][2] = {{"DOMINGO", "Domingo"}, {"SEGUNDA", "Segunda"}, {"TERCA", "Terça"},  {"QUARTA", "Quarta"},
                             {"QUINTA", "Quinta"},   {"SEXTA", "Sexta"},     {"SABADO", "Sábado"}};

} // namespace

QString ShiftTab::longTime(const QTime& time) {
    // Qt's long format ends with the time zone, which a time of day does not have.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return time.toString(format.trimmed());
}

ShiftTab::ShiftTab(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_shifts(new RecordEditor(context, rules::shiftRegistry(), this, this))
    , m_slots(new RecordEditor(context, rules::timeSlotRegistry(), this, this))
    , m_buttons(new RegistryButtons({QStringLiteral("SpeedButton24"), QStringLiteral("SpeedButton14"),
                                     QStringLiteral("SpeedButton1"), QStringLiteral("SpeedButton25"),
                                     QStringLiteral("SpeedButton37"), QStringLiteral("SpeedButton3")}))
    , m_pages(new QTabWidget)
    , m_shiftGrid(RegistryGrid::create(QStringLiteral("DBGrid2"), m_shifts->model()))
    , m_slotGrid(RegistryGrid::create(QStringLiteral("slotGrid"), m_slots->model()))
    , m_count(new QLabel)
    , m_slotHeader(new QLabel)
    , m_start(new MaskedLineEdit(QStringLiteral("99:99"), QStringLiteral("startTimeEdit")))
    , m_end(new MaskedLineEdit(QStringLiteral("99:99"), QStringLiteral("endTimeEdit"))) {
    setObjectName(QStringLiteral("shiftTab"));
    m_pages->setObjectName(QStringLiteral("shiftPages"));
    m_dataPage = buildDataPage();
    m_slotPage = buildSlotPage();
    m_pages->addTab(m_dataPage, QStringLiteral("Dados"));
    m_pages->addTab(m_slotPage, QStringLiteral("Horários"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_buttons);
    layout->addWidget(m_pages, 1);

    m_slots->setNewRowHook([this](int row) {
        m_slots->model().setValue(row, QStringLiteral("COD"), m_shifts->currentValue(QStringLiteral("COD")));
    });
    m_slots->setSaveCheck([this] { return slotTimesGiven(); });

    connect(m_pages, &QTabWidget::currentChanged, this, &ShiftTab::pageChanged);
    connect(m_shifts, &RecordEditor::editingChanged, this, &ShiftTab::shiftEditingChanged);
    connect(m_slots, &RecordEditor::editingChanged, this, &ShiftTab::slotEditingChanged);
    connect(m_shifts, &RecordEditor::currentRowChanged, this, guarded(m_context.dialogs, [this] { loadSlots(); }));
    connect(m_shiftGrid, &QTableView::doubleClicked, m_shifts,
            guarded(m_context.dialogs, [this] { m_shifts->changeCurrent(); }));
    connect(m_slotGrid, &QTableView::doubleClicked, m_slots,
            guarded(m_context.dialogs, [this] { m_slots->changeCurrent(); }));
    connect(m_buttons->novo(), &QToolButton::clicked, m_slots,
            guarded(m_context.dialogs, [this] { m_slots->insertNew(); }));
    connect(m_buttons->excluir(), &QToolButton::clicked, this, guarded(m_context.dialogs, [this] { askSlotDelete(); }));
    connect(m_buttons->alterar(), &QToolButton::clicked, this, guarded(m_context.dialogs, [this] {
                onSlotPage() ? m_slots->changeCurrent() : m_shifts->changeCurrent();
            }));
    connect(m_buttons->gravar(), &QToolButton::clicked, this,
            guarded(m_context.dialogs, [this] { onSlotPage() ? m_slots->save() : m_shifts->save(); }));
    connect(m_buttons->desfazer(), &QToolButton::clicked, this,
            [this] { onSlotPage() ? m_slots->undo() : m_shifts->undo(); });
    connect(m_buttons->voltar(), &QToolButton::clicked, this, &ShiftTab::returnToBrowsing);
    // Enter saves and Esc undoes the slot being edited, as on every other page.
    ui::keepPopupKeys();
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* saveOnEnter =
            new QShortcut(QKeySequence(key), m_slotPage, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(saveOnEnter, &QShortcut::activated, this, guarded(m_context.dialogs, [this] {
                    if (m_slots->isEditing())
                        m_slots->save();
                }));
    }
    auto* undoOnEscape =
        new QShortcut(QKeySequence(Qt::Key_Escape), m_slotPage, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(undoOnEscape, &QShortcut::activated, m_slots, &RecordEditor::undo);
    QAbstractItemModel* model = &m_shifts->model();
    connect(model, &QAbstractItemModel::modelReset, this, &ShiftTab::updateCount);

    shiftEditingChanged(false);
}

QWidget* ShiftTab::buildDataPage() {
    auto* name = new QLineEdit;
    name->setObjectName(QStringLiteral("shiftNameEdit"));
    name->setReadOnly(true); // the three shifts keep their names
    name->setFocusPolicy(Qt::NoFocus);
    m_shifts->bind(name, QStringLiteral("NOME"));

    m_days = new QGroupBox(QStringLiteral("Dias da Semana"));
    m_days->setObjectName(QStringLiteral("weekdaysGroup"));
    auto* dayLayout = new QGridLayout(m_days);
    int at = 0;
    for (const auto& day : kDays) {
        auto* box = new FlagCheckBox(day[1], day[0].toLower() + QStringLiteral("Check"));
        m_shifts->bind(box, day[0]);
        dayLayout->addWidget(box, at % 4, at / 4);
        ++at;
    }

    GridColumn::show(m_shiftGrid, {{QStringLiteral("NOME"), QStringLiteral("Nome"), 0}});
    RegistryGrid::follow(m_shiftGrid, *m_shifts);
    m_shiftGrid->setFixedWidth(260);
    m_count->setObjectName(QStringLiteral("shiftCount"));

    auto* fields = new QGridLayout;
    RegistryForm form(fields);
    form.addField(0, 0, QStringLiteral("Nome"), name);
    fields->addWidget(m_days, 1, 0, 1, 2);
    form.finish();
    auto* gridColumn = new QVBoxLayout;
    gridColumn->addWidget(m_shiftGrid, 1);
    gridColumn->addWidget(m_count);
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(gridColumn);
    layout->addLayout(fields, 1);
    return page;
}

QWidget* ShiftTab::buildSlotPage() {
    m_slots->bind(m_start, QStringLiteral("HORA_INICIAL"));
    m_slots->bind(m_end, QStringLiteral("HORA_FINAL"));
    m_slots->setFocusField(db::col::COD, m_start);
    for (MaskedLineEdit* field : {m_start, m_end})
        field->setFixedWidth(70);

    m_slotHeader->setObjectName(QStringLiteral("slotHeader"));
    QFont bold = m_slotHeader->font();
    bold.setBold(true);
    m_slotHeader->setFont(bold);
    GridColumn::show(m_slotGrid, {{QStringLiteral("HORA_INICIAL"), QStringLiteral("Hora Inicial"), 0},
                                  {QStringLiteral("HORA_FINAL"), QStringLiteral("Hora Final"), 0}});
    RegistryGrid::follow(m_slotGrid, *m_slots);
    m_slotGrid->setFixedWidth(260);

    auto* fields = new QGridLayout;
    RegistryForm form(fields);
    form.addField(0, 0, QStringLiteral("Hora Inicial"), m_start);
    fields->addWidget(new QLabel(QStringLiteral("Ex.: 19:00")), 0, 2);
    form.addField(1, 0, QStringLiteral("Hora Final"), m_end);
    fields->addWidget(new QLabel(QStringLiteral("Ex.: 19:50")), 1, 2);
    fields->setColumnStretch(3, 1);

    auto* example = new QGroupBox(QStringLiteral("Exemplo Noturno - 4 Horários"));
    example->setObjectName(QStringLiteral("slotExample"));
    auto* exampleLayout = new QVBoxLayout(example);
    for (const char* line : {"19:00 - 19:50", "19:50 - 20:40", "20:50 - 21:40", "21:40 - 22:30"})
        exampleLayout->addWidget(new QLabel(QString::fromLatin1(line)));

    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addWidget(example, 0, Qt::AlignLeft);
    right->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(m_slotGrid);
    body->addLayout(right, 1);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_slotHeader);
    layout->addLayout(body, 1);
    return page;
}

bool ShiftTab::onSlotPage() const {
    return m_pages->currentWidget() == m_slotPage;
}

void ShiftTab::pageChanged(int index) {
    if (m_pages->widget(index) == m_slotPage) {
        if (m_shifts->currentName().isEmpty() || m_shifts->isEditing()) {
            m_pages->setCurrentWidget(m_dataPage);
            m_context.dialogs.warning(QStringLiteral("Cadastre primeiro um turno."));
            return;
        }
        m_slotHeader->setText(m_shifts->currentName());
        m_buttons->novo()->show();
        m_buttons->excluir()->show();
    } else {
        m_buttons->voltar()->hide();
        m_buttons->novo()->hide();
        m_buttons->excluir()->hide();
        m_shiftGrid->show();
    }
}

void ShiftTab::shiftEditingChanged(bool editing) {
    m_pages->setTabVisible(m_pages->indexOf(m_slotPage), !editing);
    m_shiftGrid->setVisible(!editing);
    m_days->setEnabled(editing);
    m_buttons->alterar()->setVisible(!editing);
    m_buttons->gravar()->setVisible(editing);
    m_buttons->desfazer()->setVisible(editing);
    m_buttons->novo()->hide();
    m_buttons->excluir()->hide();
    m_buttons->voltar()->hide();
}

void ShiftTab::slotEditingChanged(bool editing) {
    m_pages->setTabVisible(m_pages->indexOf(m_dataPage), !editing);
    if (editing)
        m_buttons->showEditing();
    else
        m_buttons->showBrowsing();
    m_start->setEnabled(editing);
    m_end->setEnabled(editing);
    if (!editing && !onSlotPage())
        shiftEditingChanged(false);
}

void ShiftTab::loadSlots() {
    if (m_slots->isEditing())
        return;
    const QVariant shift = m_shifts->currentValue(QStringLiteral("COD"));
    m_slots->load(QStringLiteral("COD"), shift.isNull() ? QVariant(-1) : shift);
    m_start->setEnabled(false);
    m_end->setEnabled(false);
}

bool ShiftTab::slotTimesGiven() {
    // The order of the two times and overlaps with other slots are the registry's rules, checked on save.
    const int row = m_slots->model().pendingRow();
    for (const QString& column : {QStringLiteral("HORA_INICIAL"), QStringLiteral("HORA_FINAL")}) {
        if (MaskedLineEdit::isBlank(m_slots->model().value(row, column).toString())) {
            m_context.dialogs.warning(QStringLiteral("Entre com o horário inicial e final."));
            if (m_start->isEnabled())
                m_start->setFocus();
            return false;
        }
    }
    return true;
}

void ShiftTab::askSlotDelete() {
    if (m_slots->currentValue(QStringLiteral("COD")).toString().isEmpty()) {
        m_context.dialogs.warning(Messages::nothingToDelete());
        return;
    }
    const QTime start = m_slots->currentValue(QStringLiteral("HORA_INICIAL")).toTime();
    m_slots->removeCurrentAsked(m_context.dialogs.question(Messages::deleteQuestion(longTime(start))));
}

void ShiftTab::updateCount() {
    m_count->setText(QStringLiteral("Registros: ") + QString::number(m_shifts->model().rowCount()));
}

void ShiftTab::returnToBrowsing() {
    m_slots->returnToBrowsing();
    m_shifts->returnToBrowsing();
    m_pages->setTabVisible(0, true);
    m_pages->setTabVisible(1, true);
    m_pages->setCurrentWidget(m_dataPage);
}

void ShiftTab::load() {
    m_pages->setCurrentWidget(m_dataPage);
    m_shifts->load();
    loadSlots();
}

} // namespace registries
