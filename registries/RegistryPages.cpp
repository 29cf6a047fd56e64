#include "registries/RegistryPages.hpp"

namespace registries {

PlaceholderPage::PlaceholderPage(const QString& objectName, QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
}

RegistryPages buildRegistryPages(AppContext& context, QWidget* parent) {
    Q_UNUSED(context);
    RegistryPages pages;
    pages.institution = new PlaceholderPage(QStringLiteral("institutionTab"), parent);
    pages.shift = new PlaceholderPage(QStringLiteral("shiftTab"), parent);
    pages.course = new PlaceholderPage(QStringLiteral("courseTab"), parent);
    pages.subject = new PlaceholderPage(QStringLiteral("subjectTab"), parent);
    pages.series = new PlaceholderPage(QStringLiteral("seriesTab"), parent);
    pages.teacher = new PlaceholderPage(QStringLiteral("teacherTab"), parent);
    pages.schoolClass = new PlaceholderPage(QStringLiteral("classTab"), parent);
    return pages;
}

} // namespace registries
