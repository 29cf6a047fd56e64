#include "registries/SeriesLoadsPage.hpp"

#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include "db/Lookups.hpp"
#include "db/SeriesLoadStore.hpp"
#include "registries/AvailabilityGrid.hpp"
#include "registries/CellEditDelegate.hpp"
#include "registries/DetailGrid.hpp"
#include "registries/Messages.hpp"
#include "registries/PagedRegistryTab.hpp"
#include "registries/RegistryForm.hpp"
#include "registries/RoomTab.hpp"
#include "rules/Rooms.hpp"
#include "rules/SeriesLoads.hpp"
#include "ui/Guarded.hpp"

namespace registries {

namespace {

// The caption below the grid, in two lines; together they state the plan's total rule.
const QString kTotalFirst = QStringLiteral("A soma total da carga horária para esta ");
const QString kTotalSecond = QStringLiteral("Série / Período deve ser igual a ");

QVariant number(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? QVariant(value) : QVariant();
}

} // namespace

SeriesLoadsPage::SeriesLoadsPage(PagedRegistryTab& tab, AvailabilityGrid& seriesGrid, std::function<Series()> current,
                                 QWidget* parent)
    : DetailPage(tab, parent)
    , m_seriesGrid(seriesGrid)
    , m_current(std::move(current))
    , m_header(DetailGrid::header(QStringLiteral("seriesLoadsHeader")))
    , m_subjects(new LookupComboBox(QStringLiteral("seriesSubjectList")))
    , m_lessons(new QLineEdit)
    , m_doubles(new QLineEdit)
    , m_roomKind(roomKindBox(QStringLiteral("seriesRoomKindBox")))
    , m_room(new KeyComboBox(QStringLiteral("seriesRoomBox")))
    , m_totalLabel(new QLabel)
    , m_count(new QLabel)
    , m_pending(new QLabel)
    , m_geminada(new QLabel) {
    setEditWidgets(DetailGrid::create(QStringLiteral("seriesLoadsGrid"), &m_model),
                   {m_subjects, m_lessons, m_doubles, m_roomKind, m_room});
    m_lessons->setObjectName(QStringLiteral("seriesLessonsEdit"));
    m_lessons->setMaxLength(2);
    m_lessons->setValidator(new QIntValidator(0, 99, m_lessons));
    m_lessons->setFixedWidth(50);
    m_doubles->setObjectName(QStringLiteral("seriesDoublesEdit"));
    m_doubles->setMaxLength(2);
    m_doubles->setValidator(new QIntValidator(0, 49, m_doubles));
    m_doubles->setFixedWidth(50);
    GridColumn::show(grid(), {{QStringLiteral("DISCIPLINA"), {}, 0},
                              {QStringLiteral("QTD_AULA"), {}, 90},
                              {QStringLiteral("AULAS_DUPLAS"), {}, 110},
                              {QStringLiteral("SALA"), {}, 160}});
    // The lessons and the doubles of a load are typed in place, as in a spreadsheet: a double click, F2 or a digit
    // on the cell; the plan is held in the window until "Gravar".
    m_model.setEditableColumns({SeriesLoadModel::LessonsColumn, SeriesLoadModel::DoublesColumn});
    grid()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    for (const int column : {int(SeriesLoadModel::LessonsColumn), int(SeriesLoadModel::DoublesColumn)}) {
        auto* cells = new CellEditDelegate(
            [](QWidget* parent, const QModelIndex&) -> QWidget* {
                auto* edit = new QLineEdit(parent);
                edit->setObjectName(QStringLiteral("seriesNumberCell"));
                edit->setMaxLength(2);
                edit->setValidator(new QIntValidator(0, 99, edit));
                return edit;
            },
            [this, column](QWidget* editor, const QModelIndex& index) {
                const QString text = static_cast<QLineEdit*>(editor)->text();
                const int row = index.row();
                // After the editor has closed, so that a refusal's box does not fight it for the focus.
                QMetaObject::invokeMethod(
                    this,
                    guarded(m_tab.context().dialogs, [this, row, column, text] { changeNumber(row, column, text); }),
                    Qt::QueuedConnection);
            },
            grid());
        grid()->setItemDelegateForColumn(column, cells);
    }
    m_totalLabel->setObjectName(QStringLiteral("seriesTotalLabel"));
    m_count->setObjectName(QStringLiteral("seriesLoadsCount"));
    m_pending->setObjectName(QStringLiteral("seriesPendingLabel"));
    QPalette warn = m_pending->palette();
    warn.setColor(QPalette::WindowText, QColor(0xA0, 0x30, 0x00));
    m_pending->setPalette(warn);
    m_geminada->setObjectName(QStringLiteral("seriesGeminadaLabel"));
    m_geminada->setPalette(warn);
    m_geminada->setWordWrap(true);

    auto* fields = new QWidget;
    RegistryForm form(fields);
    form.layout()->setContentsMargins(0, 0, 0, 0);
    form.addRow(QStringLiteral("&Disciplinas"), m_subjects);
    form.addRow(QStringLiteral("&Qtd. Aula"), m_lessons,
                QStringLiteral("Ex.: Digite a quantidade de aulas de cada disciplina."), RegistryForm::Fit::Narrow);
    form.addRow(QStringLiteral("Aulas d&uplas"), m_doubles,
                QStringLiteral("Quantas vezes por semana a disciplina deve ter duas aulas seguidas (vazio: nenhuma)."),
                RegistryForm::Fit::Narrow);
    form.addRow(QStringLiteral("&Tipo de sala"), m_roomKind,
                QStringLiteral("Vazio: o tipo de sala da disciplina; Ex.: LABORATÓRIO"));
    form.addRow(QStringLiteral("Sa&la"), m_room, QStringLiteral("Vazio: uma sala do tipo pedido ou a sala da turma"));
    auto* totals = new QLabel(kTotalFirst);
    totals->setObjectName(QStringLiteral("seriesTotalFirstLabel"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_header);
    layout->addWidget(fields);
    layout->addWidget(grid(), 1);
    layout->addWidget(m_geminada);
    auto* bottom = new QHBoxLayout;
    auto* totalLines = new QVBoxLayout;
    totalLines->setSpacing(0);
    totalLines->addWidget(totals);
    totalLines->addWidget(m_totalLabel);
    totalLines->addWidget(m_pending);
    bottom->addLayout(totalLines);
    bottom->addStretch(1);
    bottom->addWidget(m_count, 0, Qt::AlignBottom);
    layout->addLayout(bottom);

    m_allocate = tab.buttons().addButton(QStringLiteral("Alocar"), QStringLiteral("Alocar aula"),
                                         QStringLiteral("seriesAllocateButton"));
    m_allocate->setVisible(false);
    connect(m_allocate, &QToolButton::clicked, this, guarded(m_tab.context().dialogs, [this] { allocate(); }));
    countRows(m_count, &m_model);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &SeriesLoadsPage::showPending);
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &SeriesLoadsPage::showPending);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &SeriesLoadsPage::showPending);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &SeriesLoadsPage::showPending);
    showPending();
}

void SeriesLoadsPage::showPending() {
    const int pending = m_model.pendingCount();
    m_pending->setText(pending == 0 ? QString()
                                    : QStringLiteral("Pendentes de gravação: %1 disciplina(s) em itálico. Soma atual: "
                                                     "%2 de %3.")
                                          .arg(pending)
                                          .arg(m_model.totalLessons())
                                          .arg(m_marked));
    m_pending->setVisible(pending > 0);
    // Said, not refused: the loads are sound for the other modes.
    m_geminada->setText(rules::SeriesLoads::geminadaWarning(m_model.loads(), m_longestRun));
    m_geminada->setVisible(!m_geminada->text().isEmpty());
    // The loads held in the window can be written from the bar, not only after an allocation.
    if (m_tab.pages()->currentWidget() == this)
        m_tab.buttons().gravar()->setVisible(!m_editing && pending > 0);
}

void SeriesLoadsPage::reload() {
    const db::NamedKeys subjects = readSubjects();
    m_subjects->setItems(subjects);
    m_abbreviations.clear();
    for (const db::NamedKey& subject : subjects)
        m_abbreviations.insert(subject.key, subject.abbreviation);
    db::Connection& connection = m_tab.context().database.connection();
    fillRoomKinds(m_roomKind, m_tab.context().database);
    m_roomKind->setCurrentText(QString());
    const db::NamedKeys rooms = db::Lookups::rooms(connection);
    m_room->setItems(rooms);
    QHash<int, QString> roomNames;
    for (const db::NamedKey& room : rooms)
        roomNames.insert(room.key, room.name);
    m_model.setRoomNames(roomNames);
    m_model.dropHeld();
}

bool SeriesLoadsPage::hasLoads(int series) {
    return m_model.holdsLoads(series) || db::SeriesLoadStore(m_tab.context().database.connection()).hasLoads(series);
}

QString SeriesLoadsPage::header() const {
    const Series series = m_current();
    return series.name + QStringLiteral(" - ") + series.course + m_shiftSuffix;
}

bool SeriesLoadsPage::enter() {
    const Series series = m_current();
    m_model.showStored(series.key, m_tab.context().database.connection());
    m_seriesGrid.setOwner(series.key);
    const std::optional<db::Shift> shift = m_seriesGrid.selectMarkedShift();
    m_shiftSuffix = shift ? QStringLiteral(" (") + db::shiftName(*shift) + QStringLiteral(")") : QString();
    m_header->setText(header());
    m_marked = AvailabilityGrid::countMarkedSlots(m_tab.context().database, series.key);
    m_longestRun = rules::SeriesLoads::longestDayRun(m_tab.context().database, series.key);
    showPending();
    m_totalLabel->setText(kTotalSecond + QString::number(m_marked) + QStringLiteral(" !"));
    m_subjects->setEnabled(false);
    m_lessons->setEnabled(false);
    m_doubles->setEnabled(false);
    m_roomKind->setEnabled(false);
    m_room->setEnabled(false);
    if (m_model.rowCount() > 0 && !grid()->currentIndex().isValid())
        grid()->selectRow(0);
    showButtons();
    return true;
}

void SeriesLoadsPage::showButtons() {
    RegistryButtons& bar = m_tab.buttons();
    bar.novo()->setVisible(!m_editing);
    bar.alterar()->setVisible(!m_editing);
    bar.excluir()->setVisible(!m_editing);
    bar.gravar()->setVisible(!m_editing && m_model.hasPending());
    bar.voltar()->setVisible(false);
    bar.desfazer()->setVisible(m_editing);
    m_allocate->setVisible(m_editing);
}

int SeriesLoadsPage::currentRow() const {
    const int row = grid()->currentIndex().row();
    return row >= 0 && row < m_model.rowCount() ? row : (m_model.rowCount() > 0 ? 0 : -1);
}

void SeriesLoadsPage::showEdited(int row) {
    if (row < 0) {
        m_subjects->setCurrentIndex(-1);
        m_lessons->clear();
        m_doubles->clear();
        m_roomKind->setCurrentText(QString());
        m_room->setKey({});
    } else {
        m_subjects->setChoice(m_model.at(row).subject);
        m_lessons->setText(QString::number(m_model.at(row).lessons));
        const int doubles = m_model.at(row).doubles;
        m_doubles->setText(doubles > 0 ? QString::number(doubles) : QString());
        m_roomKind->setCurrentText(m_model.at(row).roomKind);
        m_room->setKey(m_model.at(row).room > 0 ? QVariant(m_model.at(row).room) : QVariant());
    }
}

void SeriesLoadsPage::novo() {
    if (!m_editing)
        beginEdit(-1);
}

std::optional<db::SeriesLoad> SeriesLoadsPage::fieldsAsLoad() {
    db::SeriesLoad load = m_editRow >= 0 ? m_model.at(m_editRow) : db::SeriesLoad{};
    load.series = m_model.series();
    load.subject = m_subjects->currentText();
    load.subjectKey = m_subjects->currentKey();
    load.lessons = m_lessons->text().toInt();
    load.doubles = m_doubles->text().toInt();
    load.abbreviation = m_abbreviations.value(load.subjectKey);
    load.roomKind = rules::storedKind(m_roomKind->currentText());
    load.room = m_room->key().toInt();
    load.period = number(m_tab.context().periodSelection.period());
    load.year = number(m_tab.context().periodSelection.year());
    if (const rules::Outcome checked = rules::SeriesLoads::checkLoad(load); !checked) {
        m_tab.context().dialogs.warning(checked.message);
        QWidget* wrong = m_subjects;
        if (checked.column == QLatin1String("QTD_AULA"))
            wrong = m_lessons;
        else if (checked.column == QLatin1String("AULAS_DUPLAS"))
            wrong = m_doubles;
        else if (checked.column == QLatin1String("COD_SALA"))
            wrong = m_room;
        wrong->setFocus();
        return std::nullopt;
    }
    return load;
}

void SeriesLoadsPage::allocate() {
    if (!m_editing)
        return;
    const std::optional<db::SeriesLoad> load = fieldsAsLoad();
    if (!load)
        return;
    if (const rules::Outcome twice = rules::SeriesLoads::mayHold(m_model.loads(), m_editRow, *load); !twice) {
        m_tab.context().dialogs.warning(twice.message);
        m_subjects->setFocus();
        return;
    }
    int row = m_editRow;
    if (row >= 0)
        m_model.replace(row, *load);
    else
        row = m_model.append(*load);
    // Held in the window (in italics, with the running sum): "Novo" adds the next load, "Gravar" saves the plan.
    leaveEdit();
    grid()->selectRow(row);
    showPending();
}

void SeriesLoadsPage::changeNumber(int row, int column, const QString& text) {
    if (m_editing || row < 0 || row >= m_model.rowCount())
        return;
    db::SeriesLoad load = m_model.at(row);
    (column == SeriesLoadModel::LessonsColumn ? load.lessons : load.doubles) = text.toInt();
    if (load == m_model.at(row))
        return;
    if (const rules::Outcome checked = rules::SeriesLoads::checkLoad(load); !checked) {
        m_tab.context().dialogs.warning(checked.message);
        return;
    }
    m_model.replace(row, load);
    grid()->selectRow(row);
}

void SeriesLoadsPage::confirm() {
    if (m_editing)
        allocate();
}

void SeriesLoadsPage::gravar() {
    Dialogs& dialogs = m_tab.context().dialogs;
    rules::LoadRows rows;
    for (int row = 0; row < m_model.rowCount(); ++row)
        rows.append({m_model.stored(row), m_model.at(row)});
    const rules::Outcome outcome = rules::SeriesLoads(m_tab.context().database).savePlan(rows, m_marked);
    if (!outcome) {
        dialogs.warning(outcome.message);
        return;
    }
    m_model.acceptPending();
    dialogs.success(Messages::saved());
    if (!outcome.notice.isEmpty())
        dialogs.warning(outcome.notice);
}

void SeriesLoadsPage::excluir() {
    if (m_editing)
        return;
    Dialogs& dialogs = m_tab.context().dialogs;
    const int row = currentRow();
    if (row < 0) {
        dialogs.warning(Messages::nothingToDelete());
        return;
    }
    // One load at a time: the others stay, and the total is shown again for the loads still to come.
    const db::SeriesLoad load = m_model.at(row);
    if (!dialogs.question(QStringLiteral("Deseja apagar a disciplina ") + load.subject + QStringLiteral(" de ") +
                          m_header->text() + QStringLiteral(" ?\r\r<< SIM >> para apagar\r<< NÃO >> para cancelar")))
        return;
    if (const std::optional<db::SeriesLoad> stored = m_model.stored(row)) {
        if (const rules::Outcome outcome = rules::SeriesLoads(m_tab.context().database).removeLoad(*stored); !outcome) {
            dialogs.warning(outcome.message);
            return;
        }
    }
    m_model.removeAt(row);
    dialogs.success(Messages::deleted());
}

} // namespace registries
