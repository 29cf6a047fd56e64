#include "registries/TeacherTab.hpp"

#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "db/SeriesLoadStore.hpp"
#include "registries/FlagCheckBox.hpp"
#include "registries/Messages.hpp"
#include "registries/RegistryForm.hpp"
#include "registries/UpperCaseValidator.hpp"

namespace registries {

namespace {

RegistryTabSetup teacherSetup() {
    RegistryTabSetup setup;
    setup.objectName = QStringLiteral("teacherTab");
    setup.buttons = {QStringLiteral("SpeedButton30"), QStringLiteral("SpeedButton20"), QStringLiteral("SpeedButton10"),
                     QStringLiteral("SpeedButton31"), QStringLiteral("SpeedButton40"), QStringLiteral("SpeedButton11")};
    setup.gridName = QStringLiteral("DBGrid6");
    setup.table = TeacherTab::table();
    setup.gridColumns = {{QStringLiteral("PROFESSOR"), QStringLiteral("Professor"), 0},
                         {QStringLiteral("MAT_AULA"), QStringLiteral("Matutino Hrs"), 105},
                         {QStringLiteral("VESP_AULA"), QStringLiteral("Vespertino Hrs"), 105},
                         {QStringLiteral("NOT_AULA"), QStringLiteral("Noturno Hrs"), 105}};
    setup.showCount = true;
    return setup;
}

const QString kShiftMissing = QStringLiteral("É necessário selecionar pelo menos um turno.");
const QString kCapacityCaption = QStringLiteral("Carga horária máxima permitida: ");

} // namespace

const std::array<TeacherTab::ShiftRow, 3>& TeacherTab::shiftRows() {
    static const std::array<ShiftRow, 3> rows = {ShiftRow{QStringLiteral("MATUTINO"), QStringLiteral("MAT_AULA")},
                                                 ShiftRow{QStringLiteral("VESPERTINO"), QStringLiteral("VESP_AULA")},
                                                 ShiftRow{QStringLiteral("NOTURNO"), QStringLiteral("NOT_AULA")}};
    return rows;
}

db::TableLayout TeacherTab::table() {
    return {QStringLiteral("PROFESSOR"),
            QStringLiteral("COD"),
            {QStringLiteral("COD"), QStringLiteral("PROFESSOR"), QStringLiteral("MAT_AULA"),
             QStringLiteral("VESP_AULA"), QStringLiteral("NOT_AULA"), QStringLiteral("MATUTINO"),
             QStringLiteral("VESPERTINO"), QStringLiteral("NOTURNO"), QStringLiteral("DESATIVADO")},
            QStringLiteral("PROFESSOR ASC"),
            db::Generator::Professor};
}

TeacherTab::TeacherTab(AppContext& context, QWidget* parent)
    : PagedRegistryTab(context, teacherSetup(), QStringLiteral("Cadastre primeiro um professor."), parent) {
    QLineEdit* name = UpperCaseValidator::edit(QStringLiteral("teacherNameEdit"), 50);
    editor().bind(name, QStringLiteral("PROFESSOR"));
    editor().setNameField(QStringLiteral("PROFESSOR"), name, QStringLiteral("Entre com o nome do professor."));

    RegistryForm form(this->form());
    form.addRow(QStringLiteral("Código"), keyField(), {}, false);
    form.addRow(QStringLiteral("&Nome"), name);
    form.addWidget(new QLabel(QStringLiteral("Selecione o turno e digite a quantidade de aulas do professor \n"
                                             "em cada turno.")));
    auto* shifts = new QWidget;
    auto* shiftGrid = new QGridLayout(shifts);
    shiftGrid->setContentsMargins(0, 0, 0, 0);
    shiftGrid->setHorizontalSpacing(10);
    const QStringList captions = {QStringLiteral("&Matutino"), QStringLiteral("&Vespertino"),
                                  QStringLiteral("N&oturno")};
    const QStringList names = {QStringLiteral("morning"), QStringLiteral("afternoon"), QStringLiteral("night")};
    for (int shift = 0; shift < 3; ++shift) {
        auto* box = new FlagCheckBox(captions[shift], names[shift] + QStringLiteral("ShiftBox"));
        auto* lessons = new QLineEdit;
        lessons->setObjectName(names[shift] + QStringLiteral("LessonsEdit"));
        lessons->setMaxLength(2);
        lessons->setValidator(new QIntValidator(0, 99, lessons));
        lessons->setFixedWidth(50);
        auto* maximum = new QLabel(kCapacityCaption + QStringLiteral("0"));
        maximum->setObjectName(names[shift] + QStringLiteral("CapacityLabel"));
        editor().bind(box, shiftRows()[size_t(shift)].flag);
        editor().bind(lessons, shiftRows()[size_t(shift)].lessons);
        connect(box, &QCheckBox::clicked, lessons, [this, lessons](bool ticked) {
            if (ticked && isVisible())
                lessons->setFocus();
        });
        shiftGrid->addWidget(box, shift, 0);
        shiftGrid->addWidget(lessons, shift, 1);
        shiftGrid->addWidget(maximum, shift, 2);
        m_shiftBoxes[size_t(shift)] = box;
        m_capacityLabels[size_t(shift)] = maximum;
    }
    shiftGrid->setColumnStretch(2, 1);
    form.addWidget(shifts);
    auto* switchedOff = new FlagCheckBox(QStringLiteral("&Desativar professor"), QStringLiteral("switchedOffBox"));
    editor().bind(switchedOff, QStringLiteral("DESATIVADO"));
    form.addWidget(switchedOff);
    form.finish();

    editor().setNewRowHook([this](int row) {
        for (const ShiftRow& shift : shiftRows())
            editor().model().setValue(row, shift.flag, QStringLiteral("N"));
        editor().model().setValue(row, QStringLiteral("DESATIVADO"), QStringLiteral("N"));
    });
    editor().setSaveCheck([this] { return saveCheck(); });
    editor().setAfterSave([this](int key, bool inserted) {
        return !inserted || (m_unavailable->createRows(key) && m_undesirable->createRows(key));
    });

    const auto key = [this] { return editor().currentValue(QStringLiteral("COD")).toInt(); };
    const auto header = [this] { return QStringLiteral("PROFESSOR(A) ") + editor().currentName(); };
    m_subjects = new TeacherSubjectsPage(*this, [this, key] {
        return TeacherSubjectsPage::Teacher{key(), editor().currentName()};
    });
    m_unavailable = new AvailabilityPage(*this, AvailabilityGrid::teacherUnavailable(), key, header);
    m_undesirable = new AvailabilityPage(*this, AvailabilityGrid::teacherUndesirable(), key, header);
    m_undesirable->setProperty("neverShown", true);
    addSubPage(m_subjects, m_subjects, QStringLiteral("Disciplinas"));
    addSubPage(m_unavailable, m_unavailable, QStringLiteral("Horários Inviáveis"));
    addSubPage(m_undesirable, m_undesirable, QStringLiteral("Horários Indesejáveis"));
    pages()->setTabVisible(pages()->indexOf(m_undesirable), false);
}

void TeacherTab::recountCapacity() {
    m_capacity = db::ShiftCapacity::read(context().database.connection());
    const std::array<int, 3> values = {m_capacity.morning, m_capacity.afternoon, m_capacity.night};
    for (size_t shift = 0; shift < 3; ++shift)
        m_capacityLabels[shift]->setText(kCapacityCaption + QString::number(values[shift]));
}

bool TeacherTab::saveCheck() {
    RecordModel& rows = editor().model();
    const int row = rows.pendingRow();
    bool anyShift = false;
    for (const ShiftRow& shift : shiftRows()) {
        const bool ticked = rows.value(row, shift.flag).toString() == QLatin1String("S");
        const int lessons = rows.value(row, shift.lessons).toInt();
        if ((ticked && lessons < 1) || (!ticked && lessons > 0)) {
            context().dialogs.warning(kShiftMissing);
            return false;
        }
        anyShift = anyShift || ticked;
    }
    if (!anyShift) {
        context().dialogs.warning(kShiftMissing);
        return false;
    }
    try {
        recountCapacity();
    } catch (const db::DbError&) {
        context().dialogs.warning(Messages::saveFailed());
        return false;
    }
    const std::array<int, 3> maxima = {m_capacity.morning, m_capacity.afternoon, m_capacity.night};
    for (size_t shift = 0; shift < 3; ++shift) {
        const bool ticked = rows.value(row, shiftRows()[shift].flag).toString() == QLatin1String("S");
        if (ticked && rows.value(row, shiftRows()[shift].lessons).toInt() > maxima[shift]) {
            context().dialogs.warning(
                QStringLiteral("A quantidade máxima de aulas que um Professor pode ministrar na instituição conforme "
                               "cadastrado na aba TURNO é:\r\n\r\nTurno Matutino: ") +
                QString::number(m_capacity.morning) + QStringLiteral("\r\n\r\nTurno Vespertino: ") +
                QString::number(m_capacity.afternoon) + QStringLiteral("\r\n\r\nTurno Noturno: ") +
                QString::number(m_capacity.night));
            return false;
        }
    }
    return true;
}

void TeacherTab::dataExcluir() {
    const QString name = editor().currentName();
    if (name.isEmpty()) {
        context().dialogs.warning(Messages::nothingToDelete());
        return;
    }
    bool allocated = false;
    try {
        allocated = db::SeriesLoadStore(context().database.connection()).namesTeacher(name);
    } catch (const db::DbError&) {
    }
    if (allocated) {
        context().dialogs.warning(QStringLiteral("Professor já se encontra alocado para uma da(s) turma(s)\r\n\r\nÉ "
                                                 "necessário excluí-lo primeiro."));
        return;
    }
    editor().removeCurrent();
}

void TeacherTab::load() {
    if (!shiftTimesExist(m_shiftTab))
        return;
    selectDataPage();
    m_subjects->reload();
    editor().load();
    try {
        recountCapacity();
    } catch (const db::DbError&) {
    }
}

} // namespace registries
