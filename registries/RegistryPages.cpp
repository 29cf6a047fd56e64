#include "registries/RegistryPages.hpp"

#include "registries/ClassTab.hpp"
#include "registries/CourseTab.hpp"
#include "registries/InstitutionTab.hpp"
#include "registries/SeriesTab.hpp"
#include "registries/ShiftTab.hpp"
#include "registries/SubjectTab.hpp"
#include "registries/TeacherTab.hpp"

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
    return pages;
}

} // namespace registries
