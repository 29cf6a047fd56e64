#include "registries/CourseTab.hpp"

#include <QLineEdit>

#include "db/Columns.hpp"
#include "registries/RegistryForm.hpp"
#include "rules/Registries.hpp"
#include "schoolfile/FieldLengths.hpp"
#include "ui/CapitalsValidator.hpp"

namespace registries {

namespace {

RegistryTabSetup courseSetup() {
    RegistryTabSetup setup;
    setup.objectName = QStringLiteral("courseTab");
    setup.buttons = {QStringLiteral("SpeedButton26"), QStringLiteral("SpeedButton16"), QStringLiteral("SpeedButton4"),
                     QStringLiteral("SpeedButton27"), QStringLiteral("SpeedButton38"), QStringLiteral("SpeedButton5")};
    setup.gridName = QStringLiteral("DBGrid3");
    setup.registry = &rules::courseRegistry();
    setup.gridColumns = {{QStringLiteral("CURSO"), QStringLiteral("Curso"), 0},
                         {QStringLiteral("SIGLA"), QStringLiteral("Sigla"), 120}};
    setup.showCount = true;
    setup.pageCaption = QStringLiteral("Dados");
    return setup;
}

} // namespace

CourseTab::CourseTab(AppContext& context, QWidget* parent)
    : RegistryTab(context, courseSetup(), parent) {
    QLineEdit* course = CapitalsValidator::edit(QStringLiteral("courseEdit"), db::length::kCourseName);
    QLineEdit* abbreviation = CapitalsValidator::edit(QStringLiteral("abbreviationEdit"), db::length::kAbbreviation);
    abbreviation->setFixedWidth(120);
    editor().bind(course, db::col::CURSO);
    editor().bind(abbreviation, db::col::SIGLA);

    RegistryForm form(this->form());
    form.addRow(QStringLiteral("Código"), keyField(), {}, RegistryForm::Fit::Left);
    form.addRow(QStringLiteral("&Curso"), course, QStringLiteral("Ex.: Sistemas de Informação"));
    form.addRow(QStringLiteral("&Sigla"), abbreviation, QStringLiteral("Ex.: SI"), RegistryForm::Fit::Left);
    form.finish();
}

} // namespace registries
