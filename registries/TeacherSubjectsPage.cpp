#include "registries/TeacherSubjectsPage.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "db/Columns.hpp"
#include "registries/DetailGrid.hpp"
#include "registries/Messages.hpp"
#include "registries/PagedRegistryTab.hpp"
#include "registries/RecordEditor.hpp"
#include "rules/TeacherSubjects.hpp"
#include "ui/GridColumn.hpp"
#include "ui/Guarded.hpp"

namespace registries {

TeacherSubjectsPage::TeacherSubjectsPage(PagedRegistryTab& tab, std::function<Teacher()> current, QWidget* parent)
    : DetailPage(tab, parent)
    , m_current(std::move(current))
    , m_header(DetailGrid::header(QStringLiteral("teacherSubjectsHeader")))
    , m_teachers(new LookupComboBox(QStringLiteral("teacherSubjectsTeacher")))
    , m_subjects(new LookupComboBox(QStringLiteral("teacherSubjectList")))
    , m_model(new QStandardItemModel(this))
    , m_replicate(new QCheckBox(QStringLiteral("Replicar TODAS as disciplinas cadastradas para o professor")))
    , m_count(new QLabel) {
    setEditWidgets(DetailGrid::create(QStringLiteral("teacherSubjectsGrid"), m_model), {m_subjects, m_replicate});
    m_replicate->setObjectName(QStringLiteral("replicateAllCheck"));
    m_count->setObjectName(QStringLiteral("teacherSubjectsCount"));
    m_model->setColumnCount(1);
    m_model->setHeaderData(0, Qt::Horizontal, db::col::DISCIPLINA, GridColumn::kColumnRole);
    GridColumn::show(grid(), {{db::col::DISCIPLINA, QStringLiteral("Disciplina(s) que o professor leciona")}});

    auto* teacherLabel = new QLabel(QStringLiteral("&Professor"));
    teacherLabel->setBuddy(m_teachers);
    auto* label = new QLabel(QStringLiteral("&Disciplina(s)"));
    label->setBuddy(m_subjects);
    auto* choice = new QHBoxLayout;
    choice->addWidget(teacherLabel);
    choice->addWidget(m_teachers, 1);
    choice->addWidget(label);
    choice->addWidget(m_subjects, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_replicate);
    bottom->addStretch(1);
    bottom->addWidget(m_count);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_header);
    layout->addLayout(choice);
    layout->addWidget(grid(), 1);
    layout->addLayout(bottom);

    countRows(m_count, m_model);
    connect(m_teachers, &LookupComboBox::chosen, this,
            [this](int key) { runGuarded(m_tab.context().dialogs, [this, key] { teacherChosen(key); }); });
    connect(m_replicate, &QCheckBox::clicked, this, [this](bool ticked) {
        if (ticked)
            runGuarded(m_tab.context().dialogs, [this] { replicateAll(); });
    });
}

void TeacherSubjectsPage::reload() {
    m_subjects->setItems(readSubjects());
}

void TeacherSubjectsPage::showRows() {
    m_rows = db::TeacherSubjectStore(m_tab.context().database.connection()).subjectsOf(m_teacher.key);
    m_model->setRowCount(0);
    for (const db::TeacherSubject& row : std::as_const(m_rows))
        m_model->appendRow(new QStandardItem(row.subject));
    if (!m_rows.isEmpty())
        grid()->selectRow(0);
}

int TeacherSubjectsPage::currentRow() const {
    const int row = grid()->currentIndex().row();
    return row >= 0 && row < m_rows.size() ? row : (m_rows.isEmpty() ? -1 : 0);
}

void TeacherSubjectsPage::showTeachers() {
    // The tab's own rows, in their order: the same teachers "Dados" lists.
    const RecordModel& rows = m_tab.editor().model();
    const QString nameColumn = m_tab.editor().registry().nameColumn();
    db::NamedKeys teachers;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const int key = rows.value(row, QStringLiteral("COD")).toInt();
        if (key > 0)
            teachers.append({key, rows.value(row, nameColumn).toString(), {}});
    }
    m_teachers->setItems(teachers);
    m_teachers->setCurrentIndex(m_teachers->findData(m_teacher.key));
}

void TeacherSubjectsPage::teacherChosen(int key) {
    if (m_editing || key == m_teacher.key)
        return;
    const RecordModel& rows = m_tab.editor().model();
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (rows.value(row, QStringLiteral("COD")).toInt() == key) {
            m_tab.editor().setCurrentRow(row);
            enter();
            return;
        }
    }
}

bool TeacherSubjectsPage::enter() {
    m_teacher = m_current();
    m_header->setText(QStringLiteral("PROFESSOR(A) ") + m_teacher.name);
    showTeachers();
    showRows();
    m_subjects->setCurrentIndex(-1);
    showButtons();
    return true;
}

void TeacherSubjectsPage::showButtons() {
    RegistryButtons& bar = m_tab.buttons();
    bar.novo()->setVisible(!m_editing);
    bar.alterar()->setVisible(!m_editing);
    bar.excluir()->setVisible(!m_editing);
    bar.voltar()->setVisible(false);
    bar.gravar()->setVisible(m_editing);
    bar.desfazer()->setVisible(m_editing);
    m_teachers->setEnabled(!m_editing);
}

void TeacherSubjectsPage::showEdited(int row) {
    m_subjects->setChoice(row >= 0 ? m_rows[row].subject : QString());
    m_replicate->setChecked(false);
    m_replicate->setEnabled(row < 0); // all subjects at once only for a new one
}

void TeacherSubjectsPage::novo() {
    if (!m_editing)
        beginEdit(-1);
}

void TeacherSubjectsPage::gravar() {
    if (!m_editing)
        return;
    Dialogs& dialogs = m_tab.context().dialogs;
    if (m_subjects->currentIndex() < 0) {
        dialogs.warning(QStringLiteral("Selecione uma disciplina."));
        m_subjects->setFocus();
        return;
    }
    const db::TeacherSubject chosen{m_teacher.key, m_subjects->currentText(), m_subjects->currentKey()};
    rules::TeacherSubjects subjects(m_tab.context().database);
    const rules::Outcome outcome = m_editRow < 0 ? subjects.add(chosen) : subjects.change(m_rows[m_editRow], chosen);
    if (!outcome) {
        dialogs.warning(outcome.message);
        return;
    }
    leaveEdit();
    showRows();
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].subject == chosen.subject)
            grid()->selectRow(row);
    }
    dialogs.success(Messages::saved());
}

void TeacherSubjectsPage::replicateAll() {
    const rules::Outcome outcome = rules::TeacherSubjects(m_tab.context().database).addAll(m_teacher.key);
    leaveEdit();
    m_replicate->setChecked(false);
    showRows();
    if (outcome)
        m_tab.context().dialogs.success(Messages::saved());
    else
        m_tab.context().dialogs.warning(outcome.message);
}

void TeacherSubjectsPage::excluir() {
    if (m_editing)
        return;
    Dialogs& dialogs = m_tab.context().dialogs;
    const int row = currentRow();
    if (row < 0) {
        dialogs.warning(Messages::nothingToDelete());
        return;
    }
    if (!dialogs.question(Messages::deleteQuestion(m_rows[row].subject)))
        return;
    if (const rules::Outcome outcome = rules::TeacherSubjects(m_tab.context().database).remove(m_rows[row]); !outcome) {
        dialogs.warning(outcome.message);
        return;
    }
    showRows();
    dialogs.success(Messages::deleted());
}

} // namespace registries
