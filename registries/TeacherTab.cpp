#include "registries/TeacherTab.hpp"

#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "db/Columns.hpp"
#include "registries/FlagCheckBox.hpp"
#include "registries/Messages.hpp"
#include "registries/RegistryForm.hpp"
#include "rules/Registries.hpp"
#include "schoolfile/FieldLengths.hpp"
#include "ui/CapitalsValidator.hpp"

namespace registries {

namespace {

RegistryTabSetup teacherSetup() {
    RegistryTabSetup setup;
    setup.objectName = QStringLiteral("teacherTab");
    setup.buttons = {QStringLiteral("SpeedButton30"), QStringLiteral("SpeedButton20"), QStringLiteral("SpeedButton10"),
                     QStringLiteral("SpeedButton31"), QStringLiteral("SpeedButton40"), QStringLiteral("SpeedButton11")};
    setup.gridName = QStringLiteral("DBGrid6");
    setup.registry = &rules::teacherRegistry();
    setup.gridColumns = {{QStringLiteral("PROFESSOR"), QStringLiteral("Professor"), 0},
                         {QStringLiteral("MAT_AULA"), QStringLiteral("Matutino Hrs"), 105},
                         {QStringLiteral("VESP_AULA"), QStringLiteral("Vespertino Hrs"), 105},
                         {QStringLiteral("NOT_AULA"), QStringLiteral("Noturno Hrs"), 105}};
    setup.showCount = true;
    return setup;
}

const QString kCapacityCaption = QStringLiteral("Carga horária máxima permitida: ");

} // namespace

TeacherTab::TeacherTab(AppContext& context, QWidget* parent)
    : PagedRegistryTab(context, teacherSetup(), QStringLiteral("Cadastre primeiro um professor."), parent) {
    QLineEdit* name = CapitalsValidator::edit(QStringLiteral("teacherNameEdit"), db::length::kTeacherName);
    editor().bind(name, db::col::PROFESSOR);

    RegistryForm form(this->form());
    form.addRow(QStringLiteral("Código"), keyField(), {}, RegistryForm::Fit::Narrow);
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
        lessons->setMaxLength(db::length::kLessonDigits);
        lessons->setValidator(new QIntValidator(0, db::length::kMostLessons, lessons));
        lessons->setFixedWidth(50);
        auto* maximum = new QLabel(kCapacityCaption + QStringLiteral("0"));
        maximum->setObjectName(names[shift] + QStringLiteral("CapacityLabel"));
        editor().bind(box, rules::teacherShiftColumns()[size_t(shift)].flag);
        editor().bind(lessons, rules::teacherShiftColumns()[size_t(shift)].lessons);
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
        for (const rules::TeacherShiftColumns& shift : rules::teacherShiftColumns())
            editor().model().setValue(row, shift.flag, QStringLiteral("N"));
        editor().model().setValue(row, QStringLiteral("DESATIVADO"), QStringLiteral("N"));
    });
    editor().setSaveCheck([this] { return saveCheck(); });
    editor().setAfterSave([this](int key, bool inserted) {
        if (!inserted)
            return;
        m_unavailable->rowsCreated(key);
        m_undesirable->rowsCreated(key);
    });

    const auto key = [this] { return editor().currentValue(QStringLiteral("COD")).toInt(); };
    const auto header = [this] { return QStringLiteral("PROFESSOR(A) ") + editor().currentName(); };
    m_subjects = new TeacherSubjectsPage(*this, [this, key] {
        return TeacherSubjectsPage::Teacher{key(), editor().currentName()};
    });
    m_unavailable = new AvailabilityPage(*this, AvailabilityGrid::teacherUnavailable(), key, header);
    m_undesirable = new AvailabilityPage(*this, AvailabilityGrid::teacherUndesirable(), key, header);
    m_week = new TeacherWeekPage(*this, key, header);
    addSubPage(m_subjects, m_subjects, QStringLiteral("Disciplinas"));
    addSubPage(m_unavailable, m_unavailable, QStringLiteral("Horários Inviáveis"));
    addSubPage(m_undesirable, m_undesirable, QStringLiteral("Horários Indesejáveis"));
    addSubPage(m_week, m_week, QStringLiteral("Semana"));
}

void TeacherTab::recountCapacity() {
    m_capacity = db::ShiftCapacity::read(context().database.connection());
    const std::array<int, 3> values = {m_capacity.morning, m_capacity.afternoon, m_capacity.night};
    for (size_t shift = 0; shift < 3; ++shift)
        m_capacityLabels[shift]->setText(kCapacityCaption + QString::number(values[shift]));
}

bool TeacherTab::saveCheck() {
    // The captions follow the shifts as the save finds them; the registry checks the lessons against them.
    recountCapacity();
    return true;
}

void TeacherTab::load() {
    if (!shiftTimesExist(m_shiftTab))
        return;
    selectDataPage();
    m_subjects->reload();
    editor().load();
    recountCapacity();
}

} // namespace registries
