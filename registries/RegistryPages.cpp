#include "registries/RegistryPages.hpp"

#include "registries/CourseTab.hpp"
#include "registries/InstitutionTab.hpp"
#include "registries/ShiftTab.hpp"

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
    pages.subject = new PlaceholderPage(QStringLiteral("subjectTab"), parent);
    pages.series = new PlaceholderPage(QStringLiteral("seriesTab"), parent);
    pages.teacher = new PlaceholderPage(QStringLiteral("teacherTab"), parent);
    pages.schoolClass = new PlaceholderPage(QStringLiteral("classTab"), parent);
    return pages;
}

} // namespace registries
