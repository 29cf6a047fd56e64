#include "registries/RegistryPages.hpp"

#include "registries/ClassTab.hpp"
#include "registries/CourseTab.hpp"
#include "registries/InstitutionTab.hpp"
#include "registries/MeetingTab.hpp"
#include "registries/RoomTab.hpp"
#include "registries/SeriesTab.hpp"
#include "registries/ShiftTab.hpp"
#include "registries/SubjectTab.hpp"
#include "registries/TeacherTab.hpp"
#include "rules/Meetings.hpp"
#include "rules/Registries.hpp"

namespace registries {

PlaceholderPage::PlaceholderPage(const QString& objectName, QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
}

RegistryPages buildRegistryPages(AppContext& context, QWidget* parent) {
    RegistryPages pages;
    auto* institution = new InstitutionTab(context, parent);
    institution->load(); // the first tab on screen; others load when they are selected
    pages.institution = institution;
    pages.shift = new ShiftTab(context, parent);
    pages.course = new CourseTab(context, parent);
    auto* subject = new SubjectTab(context, parent);
    subject->setShiftTab(pages.shift);
    pages.subject = subject;
    pages.series = new SeriesTab(context, parent);
    auto* teacher = new TeacherTab(context, parent);
    teacher->setShiftTab(pages.shift);
    pages.teacher = teacher;
    auto* schoolClass = new ClassTab(context, parent);
    schoolClass->setSeriesTab(pages.series);
    pages.schoolClass = schoolClass;
    auto* room = new RoomTab(context, parent);
    room->setShiftTab(pages.shift);
    pages.room = room;
    auto* meeting = new MeetingTab(context, parent);
    meeting->setShiftTab(pages.shift);
    pages.meeting = meeting;
    pages.entries = {
        {QStringLiteral("(2) Instituição "), pages.institution, &rules::institutionRegistry()},
        {QStringLiteral("(3) Turno"), pages.shift, &rules::shiftRegistry()},
        {QStringLiteral("(4) Disciplina"), pages.subject, &rules::subjectRegistry()},
        {QStringLiteral("(5) Curso"), pages.course, &rules::courseRegistry()},
        {QStringLiteral("(6) Série / Período"), pages.series, &rules::seriesRegistry()},
        {QStringLiteral("(7) Professor"), pages.teacher, &rules::teacherRegistry()},
        {QStringLiteral("(8) Turma"), pages.schoolClass, &rules::classRegistry()},
        {QStringLiteral("(9) Salas"), pages.room, &rules::roomRegistry()},
        {QStringLiteral("(10) Reuniões"), pages.meeting, &rules::meetingRegistry()},
    };
    return pages;
}

} // namespace registries
