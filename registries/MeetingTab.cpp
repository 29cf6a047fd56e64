#include "registries/MeetingTab.hpp"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "db/Columns.hpp"
#include "db/Lookups.hpp"
#include "db/MeetingStore.hpp"
#include "registries/ChoiceComboBox.hpp"
#include "registries/DetailGrid.hpp"
#include "registries/KeyComboBox.hpp"
#include "registries/RegistryForm.hpp"
#include "rules/Meetings.hpp"
#include "rules/Messages.hpp"
#include "schoolfile/FieldLengths.hpp"
#include "ui/CapitalsValidator.hpp"

namespace registries {

namespace {

RegistryTabSetup meetingSetup() {
    RegistryTabSetup setup;
    setup.objectName = QStringLiteral("meetingTab");
    setup.buttons = {QStringLiteral("meetingNewButton"),    QStringLiteral("meetingChangeButton"),
                     QStringLiteral("meetingSaveButton"),   QStringLiteral("meetingUndoButton"),
                     QStringLiteral("meetingDeleteButton"), QStringLiteral("meetingBackButton")};
    setup.gridName = QStringLiteral("meetingGrid");
    setup.registry = &rules::meetingRegistry();
    setup.gridColumns = {{QStringLiteral("NOME"), QStringLiteral("Reunião"), 0},
                         {QStringLiteral("PARTICIPANTES"), QStringLiteral("Participantes"), 0},
                         {QStringLiteral("HORARIOS_NECESSARIOS"), QStringLiteral("Horários necessários"), 160}};
    setup.showCount = true;
    return setup;
}

} // namespace

MeetingTeachersPage::MeetingTeachersPage(PagedRegistryTab& tab, std::function<int()> meeting,
                                         std::function<QString()> header, QWidget* parent)
    : RecordPage(tab, std::move(meeting), std::move(header), QStringLiteral("meetingTeachersHeader"), parent)
    , m_list(new QListWidget) {
    m_list->setObjectName(QStringLiteral("meetingTeachersList"));
    QLabel* hint = RegistryForm::hint(
        QStringLiteral("Marque os professores que participam da reunião (quando os participantes são "
                       "ESCOLHIDOS). Nos horários da reunião eles não têm aulas."));
    hint->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(headerLabel());
    layout->addWidget(hint);
    layout->addWidget(m_list, 1);
    m_list->setEnabled(false);
}

bool MeetingTeachersPage::reread() {
    try {
        db::MeetingStore store(tab().context().database.connection());
        const QList<int> chosen = store.chosenTeachers(key());
        m_list->clear();
        for (const db::NamedKey& teacher : store.activeTeachers()) {
            auto* item = new QListWidgetItem(teacher.name, m_list);
            item->setData(Qt::UserRole, teacher.key);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(chosen.contains(teacher.key) ? Qt::Checked : Qt::Unchecked);
        }
        return true;
    } catch (const db::DbError& error) {
        tab().context().dialogs.warning(rules::Messages::readFailed(error.userText()));
        return false;
    }
}

void MeetingTeachersPage::setFieldsEnabled(bool enabled) {
    m_list->setEnabled(enabled);
}

void MeetingTeachersPage::focusFields() {
    m_list->setFocus();
}

bool MeetingTeachersPage::save() {
    QList<int> chosen;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->checkState() == Qt::Checked)
            chosen.append(m_list->item(row)->data(Qt::UserRole).toInt());
    const rules::Outcome saved = rules::MeetingRules::saveTeachers(tab().context().database, key(), chosen);
    if (!saved)
        tab().context().dialogs.warning(saved.message);
    return static_cast<bool>(saved);
}

MeetingTab::MeetingTab(AppContext& context, QWidget* parent)
    : PagedRegistryTab(context, meetingSetup(), QStringLiteral("Cadastre primeiro uma reunião."), parent)
    , m_participants(
          new ChoiceComboBox({QStringLiteral("TODOS"), QStringLiteral("CURSO"), QStringLiteral("ESCOLHIDOS")},
                             QStringLiteral("meetingParticipantsBox")))
    , m_course(new KeyComboBox(QStringLiteral("meetingCourseBox"))) {
    QLineEdit* name = CapitalsValidator::edit(QStringLiteral("meetingNameEdit"), db::length::kMeetingName);
    auto* needed = new QLineEdit;
    needed->setObjectName(QStringLiteral("meetingNeededEdit"));
    needed->setMaxLength(2);
    needed->setValidator(new QIntValidator(0, rules::MeetingRules::kMostSlots, needed));
    needed->setFixedWidth(50);
    editor().bind(name, db::col::NOME);
    editor().bind(m_participants, db::col::PARTICIPANTES);
    editor().bind(m_course, db::col::COD_CURSO);
    editor().bind(needed, db::col::HORARIOS_NECESSARIOS);
    editor().setNewRowHook(
        [this](int row) { editor().model().setValue(row, db::col::PARTICIPANTES, QStringLiteral("TODOS")); });

    RegistryForm form(this->form());
    form.addRow(QStringLiteral("Código"), keyField(), {}, RegistryForm::Fit::Narrow);
    form.addRow(QStringLiteral("&Nome"), name, QStringLiteral("Ex.: ATPC, HTPC, REUNIÃO PEDAGÓGICA"));
    form.addRow(QStringLiteral("&Participantes"), m_participants,
                QStringLiteral("TODOS, os do CURSO abaixo ou os ESCOLHIDOS em Professores"));
    form.addRow(QStringLiteral("C&urso"), m_course, QStringLiteral("Só para participantes CURSO"));
    form.addRow(QStringLiteral("&Horários necessários"), needed,
                QStringLiteral("Vazio: a reunião ocupa todos os horários marcados; N: a geração escolhe N deles"),
                RegistryForm::Fit::Narrow);
    form.finish();

    m_slots = new AvailabilityPage(
        *this, AvailabilityGrid::meetingSlots(),
        [this] { return editor().currentValue(QStringLiteral("COD")).toInt(); },
        [this] { return QStringLiteral("REUNIÃO ") + editor().currentName(); });
    addSubPage(m_slots, m_slots, QStringLiteral("Horários"));
    m_teachers = new MeetingTeachersPage(
        *this, [this] { return editor().currentValue(QStringLiteral("COD")).toInt(); },
        [this] { return QStringLiteral("REUNIÃO ") + editor().currentName(); });
    addSubPage(m_teachers, m_teachers, QStringLiteral("Professores"));
    editor().setAfterSave([this](int key, bool inserted) {
        if (inserted)
            m_slots->rowsCreated(key);
    });
}

void MeetingTab::load() {
    if (!shiftTimesExist(m_shiftTab))
        return;
    selectDataPage();
    m_course->setItems(db::Lookups::courses(context().database.connection()));
    editor().load();
}

} // namespace registries
