#include "views/TimetableEditController.hpp"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "db/TimetableRows.hpp"
#include "db/TimetableView.hpp"
#include "reports/ViewBlockBuilder.hpp"
#include "views/TimetableViewPage.hpp"
#include "views/ViewBlockWidget.hpp"

namespace reports {

namespace {

using generation::CellRef;
using generation::kDayCount;
using generation::Verdict;

const QString kMime = QStringLiteral("application/x-zavonte-aula");
const QColor kHeldColour(255, 214, 102);
const QColor kFreeColour(190, 235, 190);
const QColor kSwapColour(150, 215, 150);
const QColor kDisplaceColour(255, 200, 140);
const QColor kRefusedColour(245, 190, 190);

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

} // namespace

std::unique_ptr<TimetableEditController> TimetableEditController::open(registries::AppContext& context,
                                                                       TimetableViewPage& page, int period, int year) {
    auto stored = db::TimetableEditStore(context.database).load(period, year);
    if (!stored)
        return nullptr;
    return std::unique_ptr<TimetableEditController>(
        new TimetableEditController(context, page, period, year, std::move(*stored)));
}

TimetableEditController::TimetableEditController(registries::AppContext& context, TimetableViewPage& page, int period,
                                                 int year, db::StoredTimetable stored)
    : m_context(context)
    , m_page(page)
    , m_period(period)
    , m_year(year)
    , m_stored(std::move(stored)) {
    m_editor = std::make_unique<generation::TimetableEditor>(m_stored.snapshot, m_stored.mode, m_stored.cells,
                                                             m_stored.reasons);
    buildPanel();
    render();
    if (!m_editor->loadProblems().empty()) {
        QStringList lines;
        for (const std::string& problem : m_editor->loadProblems())
            lines << text(problem);
        say(QStringLiteral("A grade gravada não confere com os cadastros atuais: ") + lines.join(QStringLiteral("; ")));
    }
}

TimetableEditController::~TimetableEditController() {
    // Each gone already when the page itself is being destroyed.
    delete m_panel;
    delete m_undoKey;
    delete m_redoKey;
}

void TimetableEditController::buildPanel() {
    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("editPanel"));
    m_panel->setFixedWidth(260);
    auto* layout = new QVBoxLayout(m_panel);
    auto* title = new QLabel(QStringLiteral("<b>Ajuste da grade</b>"));
    auto* help = new QLabel(QStringLiteral(
        "Clique numa aula para segurá-la: as células verdes a aceitam, as vermelhas dizem por que não. Clique, "
        "arraste ou use as setas e Enter para soltá-la; Esc cancela."));
    help->setWordWrap(true);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("editStatus"));
    m_status->setWordWrap(true);
    m_status->setMinimumHeight(48);
    m_status->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto button = [&](const QString& caption, const char* name, auto slot) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, slot);
        layout->addWidget(b);
        return b;
    };
    layout->addWidget(title);
    layout->addWidget(help);
    m_undo = button(QStringLiteral("Desfazer (Ctrl+Z)"), "undoButton", [this] { undo(); });
    m_redo = button(QStringLiteral("Refazer (Ctrl+Y)"), "redoButton", [this] { redo(); });
    m_lock = button(QStringLiteral("Fixar / Liberar aula (F)"), "lockButton", [this] { toggleLock(); });
    button(QStringLiteral("Fixar todas da turma"), "lockClassButton", [this] { lockClass(true); });
    button(QStringLiteral("Liberar todas da turma"), "unlockClassButton", [this] { lockClass(false); });
    button(QStringLiteral("Retirar aula (Delete)"), "removeButton", [this] { removeHeld(); });
    layout->addWidget(new QLabel(QStringLiteral("Sala da aula")));
    m_room = new QComboBox;
    m_room->setObjectName(QStringLiteral("roomBox"));
    m_room->setFocusPolicy(Qt::NoFocus);
    m_room->setEnabled(false);
    connect(m_room, &QComboBox::activated, this, [this](int index) { changeRoom(m_room->itemData(index).toInt()); });
    layout->addWidget(m_room);
    layout->addWidget(m_status);
    layout->addWidget(new QLabel(QStringLiteral("<b>Disciplinas Pendentes</b>")));
    m_pendingList = new QListWidget;
    m_pendingList->setObjectName(QStringLiteral("pendingList"));
    m_pendingList->setWordWrap(true);
    m_pendingList->setFocusPolicy(Qt::NoFocus);
    connect(m_pendingList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { holdPending(item->data(Qt::UserRole).toInt()); });
    layout->addWidget(m_pendingList, 1);
    m_page.setSidePanel(m_panel);

    // The keys go with this session: a page that has been opened before keeps one of each (two would be ambiguous,
    // and Qt runs neither).
    m_undoKey = new QShortcut(QKeySequence::Undo, &m_page, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(m_undoKey, &QShortcut::activated, this, [this] { undo(); });
    m_redoKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Y")), &m_page, nullptr, nullptr,
                              Qt::WidgetWithChildrenShortcut);
    connect(m_redoKey, &QShortcut::activated, this, [this] { redo(); });
}

void TimetableEditController::say(const QString& message) {
    m_status->setText(message);
}

void TimetableEditController::showRooms() {
    const QSignalBlocker quiet(m_room);
    m_room->clear();
    if (m_held) {
        const int grid = m_editor->state().item(m_held->item).grid;
        const int own = m_editor->roomAt(grid, m_held->anchor);
        for (const int codSala : m_editor->roomChoices(*m_held)) {
            for (const generation::RoomInfo& room : m_stored.snapshot.salas) {
                if (room.cod == codSala)
                    m_room->addItem(text(room.nome), codSala);
            }
            if (codSala == own)
                m_room->setCurrentIndex(m_room->count() - 1);
        }
        if (own == 0)
            m_room->setCurrentIndex(-1);
    }
    m_room->setEnabled(m_room->count() > 0);
}

void TimetableEditController::changeRoom(int codSala) {
    if (!m_held)
        return;
    const generation::EditOutcome outcome = m_editor->changeRoom(*m_held, codSala);
    if (!outcome.accepted) {
        // A room the user picked: the refusal is said in a message, not only on the panel's line.
        const QString refusal = QStringLiteral("Não pode ficar nesta sala: ") + text(outcome.motivo);
        say(refusal);
        showRooms();
        m_context.dialogs.warning(refusal);
        return;
    }
    release();
    commit(outcome);
}

QTableWidget* TimetableEditController::gridWidget(int grid) const {
    const QList<ViewBlockWidget*> blocks = m_page.blocks();
    return grid >= 0 && grid < blocks.size() ? blocks[grid]->grid() : nullptr;
}

// The blocks are made once; later edits only rewrite their cells, so that no widget goes away under the mouse or
// the keyboard that made the edit.
void TimetableEditController::render() {
    const QList<ViewBlock> blocks =
        ViewBlockBuilder::complete(db::timetableView(db::timetableRows(m_editor->buildResult())));
    QList<ViewBlockWidget*> shown = m_page.blocks();
    bool same = shown.size() == blocks.size();
    for (int b = 0; same && b < blocks.size(); ++b)
        same = shown[b]->grid()->rowCount() == blocks[b].rows.size();
    if (same) {
        for (int b = 0; b < blocks.size(); ++b)
            for (int row = 0; row < blocks[b].rows.size(); ++row)
                for (int column = 0; column < 8; ++column)
                    shown[b]->grid()->item(row, column)->setText(blocks[b].rows[row][column]);
    } else {
        m_page.showBlocks(blocks);
        shown = m_page.blocks();
    }
    for (ViewBlockWidget* block : shown) {
        QTableWidget* table = block->grid();
        if (table->focusPolicy() == Qt::StrongFocus)
            continue;
        table->setFocusPolicy(Qt::StrongFocus);
        table->setMouseTracking(true);
        table->installEventFilter(this);
        table->viewport()->installEventFilter(this);
        table->viewport()->setAcceptDrops(true);
    }
    m_pendingList->clear();
    const auto& state = m_editor->state();
    for (int item : state.pendingItems()) {
        const auto& w = state.item(item);
        const auto& turma = m_stored.snapshot.turmas[state.grid(w.grid).turma];
        auto* entry = new QListWidgetItem(text(turma.nome) + QStringLiteral(" - ") + text(w.disciplina) +
                                          QStringLiteral(" (") + QString::number(w.qtdAula) +
                                          QStringLiteral(" aulas): ") + text(m_editor->reason(item)));
        entry->setData(Qt::UserRole, item);
        m_pendingList->addItem(entry);
    }
    m_undo->setEnabled(m_editor->canUndo());
    m_redo->setEnabled(m_editor->canRedo());
    decorate();
}

void TimetableEditController::computeVerdicts() {
    m_verdicts.clear();
    if (m_held)
        m_verdicts = m_editor->moveVerdicts(*m_held);
    else if (m_pending >= 0)
        m_verdicts = m_editor->placeVerdicts(m_pending);
}

// Pins, the held lesson, the verdicts of its class and the keyboard's cell.
void TimetableEditController::decorate() {
    const auto& state = m_editor->state();
    for (std::size_t g = 0; g < state.grids().size(); ++g) {
        QTableWidget* table = gridWidget(int(g));
        if (!table)
            continue;
        const auto& grid = state.grid(int(g));
        for (int row = 0; row < grid.rows() && row < table->rowCount(); ++row) {
            for (int day = 0; day < kDayCount; ++day) {
                QTableWidgetItem* cell = table->item(row, day + 1);
                if (!cell)
                    continue;
                const int item = grid.cell(row, day);
                cell->setData(ViewBlockWidget::lockedRole, item >= 0 && state.isLockedCell(item, {row, day}));
                cell->setData(ViewBlockWidget::cursorRole, int(g) == m_cursorGrid && m_cursor == CellRef{row, day});
                QVariant colour;
                QString tip;
                if (int(g) == m_heldGrid && !m_verdicts.empty()) {
                    const generation::CellVerdict& verdict = m_verdicts[std::size_t(row * kDayCount + day)];
                    switch (verdict.kind) {
                    case Verdict::Free:
                        colour = QBrush(kFreeColour);
                        tip = verdict.motivo.empty() ? QStringLiteral("Pode ir para cá")
                                                     : QStringLiteral("Pode ir para cá: ") + text(verdict.motivo);
                        break;
                    case Verdict::Swap:
                        colour = QBrush(kSwapColour);
                        tip = QStringLiteral("Pode ir para cá: ") + text(verdict.motivo);
                        break;
                    case Verdict::Displace:
                        colour = QBrush(kDisplaceColour);
                        tip = text(verdict.motivo);
                        break;
                    case Verdict::Refused:
                        colour = QBrush(kRefusedColour);
                        tip = text(verdict.motivo);
                        break;
                    case Verdict::Same:
                        break;
                    }
                }
                if (m_held && int(g) == m_heldGrid &&
                    std::find(m_held->cells.begin(), m_held->cells.end(), CellRef{row, day}) != m_held->cells.end()) {
                    colour = QBrush(kHeldColour);
                    tip = QStringLiteral("Aula segura: escolha onde soltá-la");
                }
                cell->setData(Qt::BackgroundRole, colour);
                cell->setToolTip(tip);
            }
        }
        table->viewport()->update();
    }
}

void TimetableEditController::holdAt(int grid, CellRef cell) {
    m_pending = -1;
    m_held = m_editor->lessonAt(grid, cell);
    m_heldGrid = m_held ? grid : -1;
    m_cursorGrid = grid;
    m_cursor = cell;
    computeVerdicts();
    if (m_held) {
        const auto& w = m_editor->state().item(m_held->item);
        say(QStringLiteral("Segurando ") + text(w.disciplina) + QStringLiteral(" (") + text(w.nomeProfessor) +
            QStringLiteral(")") + (m_editor->isLocked(*m_held) ? QStringLiteral(" - aula fixada") : QString()));
    } else {
        say(QString());
    }
    showRooms();
    decorate();
}

void TimetableEditController::holdPending(int item) {
    m_held.reset();
    m_pending = item;
    m_heldGrid = m_editor->state().item(item).grid;
    computeVerdicts();
    showRooms();
    if (QTableWidget* table = gridWidget(m_heldGrid))
        m_page.scrollArea()->ensureWidgetVisible(table->parentWidget());
    say(QStringLiteral("Colocando ") + text(m_editor->state().item(item).disciplina) +
        QStringLiteral(": clique numa célula verde da turma"));
    decorate();
}

void TimetableEditController::release() {
    m_held.reset();
    m_pending = -1;
    m_heldGrid = -1;
    m_verdicts.clear();
    say(QString());
    showRooms();
    decorate();
}

void TimetableEditController::dropAt(int grid, CellRef cell) {
    if (grid != m_heldGrid || (!m_held && m_pending < 0))
        return;
    if (m_pending >= 0) {
        const int item = m_pending;
        const generation::EditOutcome outcome = m_editor->place(item, cell);
        if (!outcome.accepted) {
            say(QStringLiteral("Não pode ir para cá: ") + text(outcome.motivo));
            return;
        }
        release();
        commit(outcome);
        return;
    }
    const generation::CellVerdict verdict = m_editor->moveVerdict(*m_held, cell);
    bool displace = false;
    if (verdict.kind == Verdict::Displace) {
        displace = m_context.dialogs.question(
            QStringLiteral("A aula desta célula não cabe em outro lugar e irá para as Disciplinas Pendentes (") +
            text(verdict.motivo) +
            QStringLiteral("). Deseja mover assim mesmo?\r\r<< SIM >> Move a aula e envia a "
                           "outra às pendentes.\r<< NÃO >> Nada muda."));
        if (!displace)
            return;
    }
    const generation::EditOutcome outcome = m_editor->move(*m_held, cell, displace);
    if (!outcome.accepted) {
        if (verdict.kind != Verdict::Same)
            say(QStringLiteral("Não pode ir para cá: ") + text(outcome.motivo));
        return;
    }
    release();
    m_cursorGrid = grid;
    m_cursor = cell;
    commit(outcome);
}

void TimetableEditController::commit(const generation::EditOutcome& outcome, bool undoing) {
    if (!outcome.accepted)
        return;
    try {
        storeNow();
        m_context.dialogs.success(QStringLiteral("Alteração gravada."));
    } catch (const db::ConcurrentEditError& error) {
        reload(error.message());
        return;
    } catch (const db::DbError& error) {
        if (undoing)
            m_editor->redo();
        else
            m_editor->dropLastEdit();
        m_context.dialogs.warning(QStringLiteral("A alteração não foi gravada; a grade continua como estava.\r\r") +
                                  error.message());
    }
    render();
}

void TimetableEditController::storeNow() {
    generation::Result result = m_editor->buildResult();
    m_stored.version = db::TimetableEditStore(m_context.database)
                           .store(result, m_period, m_year, m_stored.version, m_written ? &*m_written : nullptr);
    m_written = std::move(result);
}

void TimetableEditController::reload(const QString& message) {
    m_written.reset();
    m_context.dialogs.warning(message);
    auto stored = db::TimetableEditStore(m_context.database).load(m_period, m_year);
    if (!stored)
        return;
    m_held.reset();
    m_pending = -1;
    m_heldGrid = -1;
    m_verdicts.clear();
    m_stored = std::move(*stored);
    m_editor = std::make_unique<generation::TimetableEditor>(m_stored.snapshot, m_stored.mode, m_stored.cells,
                                                             m_stored.reasons);
    showRooms();
    render();
}

bool TimetableEditController::undo() {
    if (!m_editor->undo())
        return false;
    release();
    commit({true, {}}, true);
    return true;
}

bool TimetableEditController::redo() {
    if (!m_editor->redo())
        return false;
    release();
    try {
        storeNow();
    } catch (const db::ConcurrentEditError& error) {
        reload(error.message());
        return false;
    } catch (const db::DbError& error) {
        m_editor->undo();
        m_context.dialogs.warning(QStringLiteral("A alteração não foi gravada; a grade continua como estava.\r\r") +
                                  error.message());
    }
    render();
    return true;
}

void TimetableEditController::toggleLock() {
    if (!m_held)
        return;
    const generation::EditOutcome outcome = m_editor->lock(*m_held, !m_editor->isLocked(*m_held));
    if (!outcome.accepted) {
        say(text(outcome.motivo));
        return;
    }
    release();
    commit(outcome);
}

void TimetableEditController::lockClass(bool locked) {
    const int grid = m_heldGrid >= 0 ? m_heldGrid : m_cursorGrid;
    if (grid < 0) {
        say(QStringLiteral("Escolha antes uma aula da turma"));
        return;
    }
    const generation::EditOutcome outcome = m_editor->lockClass(grid, locked);
    if (!outcome.accepted) {
        say(text(outcome.motivo));
        return;
    }
    release();
    commit(outcome);
}

void TimetableEditController::removeHeld() {
    if (!m_held)
        return;
    const generation::EditOutcome outcome = m_editor->remove(m_held->item);
    if (!outcome.accepted) {
        say(text(outcome.motivo));
        return;
    }
    release();
    commit(outcome);
}

int TimetableEditController::gridOf(QObject* watched) const {
    const QList<ViewBlockWidget*> blocks = m_page.blocks();
    for (int g = 0; g < blocks.size(); ++g)
        if (watched == blocks[g]->grid() || watched == blocks[g]->grid()->viewport())
            return g;
    return -1;
}

std::optional<CellRef> TimetableEditController::cellAt(QTableWidget* table, const QPoint& position) const {
    const int row = table->rowAt(position.y());
    const int column = table->columnAt(position.x());
    if (row < 0 || column < 1)
        return std::nullopt;
    return CellRef{row, column - 1};
}

void TimetableEditController::moveCursor(int rows, int days) {
    if (m_cursorGrid < 0)
        return;
    const int height = m_editor->state().grid(m_cursorGrid).rows();
    m_cursor.row = std::clamp(m_cursor.row + rows, 0, std::max(0, height - 1));
    m_cursor.day = std::clamp(m_cursor.day + days, 0, kDayCount - 1);
    if (!m_verdicts.empty() && m_cursorGrid == m_heldGrid)
        say(text(m_verdicts[std::size_t(m_cursor.row * kDayCount + m_cursor.day)].motivo));
    decorate();
}

bool TimetableEditController::eventFilter(QObject* watched, QEvent* event) {
    const int grid = gridOf(watched);
    if (grid < 0)
        return QObject::eventFilter(watched, event);
    QTableWidget* table = gridWidget(grid);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const auto cell = cellAt(table, mouse->position().toPoint());
        table->setFocus();
        if (!cell || mouse->button() != Qt::LeftButton)
            return true;
        m_pressAt = mouse->position().toPoint();
        const bool onHeld = m_held && grid == m_heldGrid &&
                            std::find(m_held->cells.begin(), m_held->cells.end(), *cell) != m_held->cells.end();
        if ((m_held || m_pending >= 0) && grid == m_heldGrid && !onHeld)
            dropAt(grid, *cell);
        else if (!onHeld)
            holdAt(grid, *cell);
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::LeftButton) || !m_held || grid != m_heldGrid ||
            (mouse->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            return false;
        auto* drag = new QDrag(table->viewport());
        auto* data = new QMimeData;
        data->setData(kMime, QByteArray::number(m_held->item));
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        const auto cell = cellAt(table, drag->position().toPoint());
        const bool fits = drag->mimeData()->hasFormat(kMime) && cell && grid == m_heldGrid && !m_verdicts.empty() &&
                          m_verdicts[std::size_t(cell->row * kDayCount + cell->day)].kind != Verdict::Refused;
        if (fits)
            drag->acceptProposedAction();
        else
            drag->ignore();
        if (cell && grid == m_heldGrid && !m_verdicts.empty())
            say(text(m_verdicts[std::size_t(cell->row * kDayCount + cell->day)].motivo));
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (const auto cell = cellAt(table, drop->position().toPoint())) {
            drop->acceptProposedAction();
            dropAt(grid, *cell);
        }
        return true;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo))
            return undo() || true;
        if (key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier)
            return redo() || true;
        if (m_cursorGrid != grid) {
            m_cursorGrid = grid;
            m_cursor = {0, generation::Segunda};
        }
        switch (key->key()) {
        case Qt::Key_Up:
            moveCursor(-1, 0);
            return true;
        case Qt::Key_Down:
            moveCursor(1, 0);
            return true;
        case Qt::Key_Left:
            moveCursor(0, -1);
            return true;
        case Qt::Key_Right:
            moveCursor(0, 1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if ((m_held || m_pending >= 0) && grid == m_heldGrid)
                dropAt(grid, m_cursor);
            else
                holdAt(grid, m_cursor);
            return true;
        case Qt::Key_Escape:
            release();
            return true;
        case Qt::Key_Delete:
            removeHeld();
            return true;
        case Qt::Key_F:
            toggleLock();
            return true;
        default:
            return false;
        }
    }
    default:
        return false;
    }
}

} // namespace reports
