#include "registries/ClassTeachersPage.hpp"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "db/TeacherWorkload.hpp"
#include "registries/CellEditDelegate.hpp"
#include "registries/DetailGrid.hpp"
#include "registries/Messages.hpp"
#include "registries/PagedRegistryTab.hpp"
#include "rules/SeriesLoads.hpp"
#include "ui/Guarded.hpp"

namespace registries {

ClassTeachersPage::ClassTeachersPage(PagedRegistryTab& tab, std::function<SchoolClass()> current, QWidget* parent)
    : DetailPage(tab, parent)
    , m_current(std::move(current))
    , m_caption(DetailGrid::header(QStringLiteral("classCaption")))
    , m_teachers(new LookupComboBox(QStringLiteral("DBLookupComboBox7")))
    , m_count(new QLabel) {
    setEditWidgets(DetailGrid::create(QStringLiteral("DBGrid12"), &m_model), {m_teachers});
    GridColumn::show(grid(), {{QStringLiteral("DISCIPLINA"), {}, 0},
                              {QStringLiteral("QTD_AULA"), {}, 80},
                              {QStringLiteral("NOME_PROFESSOR"), {}, 0}});
    m_count->setObjectName(QStringLiteral("classTeachersCount"));
    // The teacher column is edited in place: a double click, F2 or a click on the selected cell opens the list of
    // the subject's teachers for the shift.
    m_model.setEditableColumns({SeriesLoadModel::TeacherColumn});
    grid()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::SelectedClicked);
    auto* teacherCells = new CellEditDelegate(
        [this](QWidget* parent, const QModelIndex& index) -> QWidget* {
            auto* list = new LookupComboBox(QStringLiteral("teacherCellList"), parent);
            try {
                const std::optional<db::NamedKeys> teachers = offeredTeachers(index.row());
                list->setItems(teachers ? *teachers
                                        : db::TeacherWorkload(m_tab.context().database.connection())
                                              .teachersOf(m_model.at(index.row()).subjectKey));
            } catch (const db::DbError&) {
                // An empty list: nothing can be chosen, nothing changes.
            }
            list->setChoice(m_model.at(index.row()).teacher);
            auto* cells = static_cast<CellEditDelegate*>(grid()->itemDelegateForColumn(SeriesLoadModel::TeacherColumn));
            connect(list, &QComboBox::activated, cells, [cells, list] { cells->finish(list); });
            // The list opens with the cell: the next click (or arrow keys and Enter) is the choice.
            QMetaObject::invokeMethod(
                list, [list] { list->showPopup(); }, Qt::QueuedConnection);
            return list;
        },
        [this](QWidget* editor, const QModelIndex& index) {
            auto* list = static_cast<LookupComboBox*>(editor);
            if (list->currentIndex() < 0)
                return;
            const int row = index.row();
            const int key = list->currentKey();
            const QString name = list->currentText();
            // After the editor has closed: a refusal's message box must not take the focus from an open editor.
            QMetaObject::invokeMethod(
                this, guarded(m_tab.context().dialogs, [this, row, key, name] { assignTeacher(row, key, name); }),
                Qt::QueuedConnection);
        },
        grid());
    grid()->setItemDelegateForColumn(SeriesLoadModel::TeacherColumn, teacherCells);

    auto* teacherLabel = new QLabel(QStringLiteral("&Professor"));
    teacherLabel->setBuddy(m_teachers);
    auto* note = new QLabel(QStringLiteral("Para que o professor seja exibido na seleção, a disciplina \n"
                                           "selecionada deve ser cadastrada para o professor e o \n"
                                           "professor tem que pertencer ao mesmo turno da disciplina."));
    note->setObjectName(QStringLiteral("classTeachersNote"));
    note->setEnabled(false);

    auto* choice = new QHBoxLayout;
    choice->addWidget(teacherLabel);
    choice->addWidget(m_teachers, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(note);
    bottom->addStretch(1);
    bottom->addWidget(m_count, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_caption);
    layout->addLayout(choice);
    layout->addWidget(grid(), 1);
    layout->addLayout(bottom);

    m_allocate = tab.buttons().addButton(QStringLiteral("Alocar"), QStringLiteral("Alocar professor"),
                                         QStringLiteral("SpeedButton47"));
    m_allocate->setVisible(false);
    connect(m_allocate, &QToolButton::clicked, this, guarded(m_tab.context().dialogs, [this] { allocate(); }));
    connect(m_teachers, &LookupComboBox::chosen, this, &ClassTeachersPage::teacherChosen);
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded(m_tab.context().dialogs, [this] { rowChanged(); }));
    countRows(m_count, &m_model);
}

void ClassTeachersPage::reload() {
    m_model.dropHeld();
}

int ClassTeachersPage::currentRow() const {
    const int row = grid()->currentIndex().row();
    return row >= 0 && row < m_model.rowCount() ? row : -1;
}

void ClassTeachersPage::selectRow(int row) {
    if (row >= 0 && row < m_model.rowCount())
        grid()->selectRow(row);
    rowChanged();
}

bool ClassTeachersPage::enter() {
    m_class = m_current();
    if (m_class.key <= 0) {
        m_tab.context().dialogs.warning(QStringLiteral("Cadastre primeiro uma turma."));
        return false;
    }
    m_caption->setText(m_class.seriesName + QStringLiteral(" - ") + m_class.course + QStringLiteral(" - ") +
                       m_class.shift + QStringLiteral(" (") + m_class.name + QStringLiteral(")"));
    m_model.load(m_class.series, rules::SeriesLoads(m_tab.context().database).loadsOfClass(m_class.key));
    selectRow(currentRow() >= 0 ? currentRow() : 0);
    showButtons();
    return true;
}

void ClassTeachersPage::rowChanged() {
    if (m_editing)
        return;
    const int row = currentRow();
    db::NamedKeys teachers;
    if (row >= 0)
        teachers = db::TeacherWorkload(m_tab.context().database.connection()).teachersOf(m_model.at(row).subjectKey);
    m_teachers->setItems(teachers);
    m_teachers->setChoice(row >= 0 ? m_model.at(row).teacher : QString());
}

std::optional<db::NamedKeys> ClassTeachersPage::offeredTeachers(int row) const {
    std::optional<db::NamedKeys> teachers = db::TeacherWorkload(m_tab.context().database.connection())
                                                .teachersOf(m_model.at(row).subjectKey, m_class.shift);
    if (!teachers)
        return std::nullopt;
    // The teacher the load already has stays offered, so that a changed row never opens empty.
    const db::SeriesLoad& load = m_model.at(row);
    const bool listed = std::any_of(teachers->cbegin(), teachers->cend(),
                                    [&](const db::NamedKey& teacher) { return teacher.name == load.teacher; });
    if (load.hasTeacher() && !listed)
        teachers->prepend({load.teacherKey.toInt(), load.teacher, {}});
    return teachers;
}

void ClassTeachersPage::refillTeachers() {
    const int row = m_editing ? m_editRow : currentRow();
    if (row < 0)
        return;
    const std::optional<db::NamedKeys> teachers = offeredTeachers(row);
    if (!teachers)
        return; // another shift than the three: the list stays
    m_teachers->setItems(*teachers);
    m_teachers->setChoice(m_model.at(row).teacher);
}

void ClassTeachersPage::assignTeacher(int row, int key, const QString& name) {
    if (m_editing || row < 0 || row >= m_model.rowCount())
        return;
    db::SeriesLoad allocated = m_model.at(row);
    if (allocated.teacher == name && allocated.teacherKey.toInt() == key)
        return;
    allocated.teacher = name;
    allocated.teacherKey = key;
    allocated.classKey = m_class.key;
    db::SeriesLoads held = m_model.loads();
    held[row] = allocated;
    db::SeriesLoad checked = allocated;
    checked.series = m_class.series;
    const rules::Outcome fits =
        rules::SeriesLoads(m_tab.context().database).checkAllocation(checked, m_class.shift, held);
    if (!fits) {
        m_tab.context().dialogs.warning(fits.message);
        return;
    }
    m_model.replace(row, allocated);
    selectRow(row);
    showButtons();
}

void ClassTeachersPage::teacherChosen(int key, const QString& name) {
    if (!m_editing)
        return;
    db::SeriesLoad load = m_model.at(m_editRow);
    load.teacher = name;
    load.teacherKey = key;
    load.classKey = m_class.key;
    m_model.replace(m_editRow, load);
}

void ClassTeachersPage::showButtons() {
    RegistryButtons& bar = m_tab.buttons();
    bar.novo()->setVisible(false);
    // The allocations held in the window are saved together, once.
    bar.gravar()->setVisible(!m_editing && m_model.hasPending());
    bar.voltar()->setVisible(false);
    bar.alterar()->setVisible(!m_editing);
    bar.excluir()->setVisible(!m_editing);
    bar.desfazer()->setVisible(m_editing);
    m_allocate->setVisible(m_editing);
}

void ClassTeachersPage::showEdited(int row) {
    m_beforeEdit = m_model.at(row);
    // Filled once when the edit starts: refilling while the list is being used would lose the user's pick.
    refillTeachers();
}

void ClassTeachersPage::desfazer() {
    if (!m_editing)
        return;
    m_model.replace(m_editRow, m_beforeEdit);
    const int row = m_editRow;
    leaveEdit();
    selectRow(row);
}

void ClassTeachersPage::allocate() {
    if (!m_editing)
        return;
    Dialogs& dialogs = m_tab.context().dialogs;
    if (m_teachers->currentIndex() < 0) {
        dialogs.warning(QStringLiteral("Selecione um professor."));
        m_teachers->setFocus();
        return;
    }
    // What the list shows is what is allocated, however it was chosen (mouse, keys or typing).
    teacherChosen(m_teachers->currentKey(), m_teachers->currentText());
    const int row = m_editRow;
    db::SeriesLoad allocated = m_model.at(row);
    allocated.series = m_class.series;
    allocated.classKey = m_class.key;
    const rules::Outcome fits =
        rules::SeriesLoads(m_tab.context().database).checkAllocation(allocated, m_class.shift, m_model.loads());
    if (!fits) {
        // A refused teacher: the row gets back the teacher it had before, instead of an empty name beside the
        // refused teacher's key. A failed check keeps the edit.
        if (!fits.failed)
            desfazer();
        dialogs.warning(fits.message);
        return;
    }
    // Held in the window, shown as pending: "Gravar" saves every allocation at once.
    leaveEdit();
    selectRow(row);
}

void ClassTeachersPage::confirm() {
    if (m_editing)
        allocate();
}

void ClassTeachersPage::gravar() {
    Dialogs& dialogs = m_tab.context().dialogs;
    int row = currentRow();
    if (!m_model.hasPending()) {
        dialogs.warning(QStringLiteral("Selecione um professor."));
        return;
    }
    // A refusal (a load without a teacher) shows the first such load.
    for (int i = 0; i < m_model.rowCount(); ++i) {
        if (!m_model.at(i).hasTeacher()) {
            row = i;
            break;
        }
    }
    rules::LoadRows rows;
    for (int i = 0; i < m_model.rowCount(); ++i) {
        if (m_model.stored(i))
            rows.append({m_model.stored(i), m_model.at(i)});
    }
    if (const rules::Outcome outcome = rules::SeriesLoads(m_tab.context().database).saveAllocations(rows); !outcome) {
        if (!outcome.failed)
            selectRow(row);
        dialogs.warning(outcome.message);
        return;
    }
    m_model.acceptPending();
    showButtons();
    emit allocationsSaved();
    dialogs.success(Messages::saved());
}

void ClassTeachersPage::excluir() {
    if (m_editing)
        return;
    Dialogs& dialogs = m_tab.context().dialogs;
    const int row = currentRow();
    if (row < 0 || !m_model.at(row).hasTeacher()) {
        dialogs.warning(Messages::nothingToDelete());
        return;
    }
    if (!dialogs.question(QStringLiteral("Não é possível excluir apenas um professor!\r\n\r\nDeseja excluir todos os "
                                         "professores ?\r\r<< SIM >> para apagar\r<< NÃO >> para cancelar")))
        return;
    const int series = m_class.series;
    if (const rules::Outcome outcome = rules::SeriesLoads(m_tab.context().database).clearClassAllocations(m_class.key);
        !outcome) {
        dialogs.warning(outcome.message);
        return;
    }
    // The teachers are gone from the database; a failed reread only leaves the list to be refilled later.
    try {
        m_model.load(series, rules::SeriesLoads(m_tab.context().database).loadsOfClass(m_class.key));
    } catch (const db::DbError&) {
        m_model.load(series, {});
    }
    selectRow(row);
    emit allocationsSaved();
    dialogs.success(Messages::deleted());
}

} // namespace registries
