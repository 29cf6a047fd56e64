#include "registries/CourseTab.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "db/Columns.hpp"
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

QLabel* hint(const QString& text) {
    auto* label = new QLabel(text);
    label->setEnabled(false);
    return label;
}

} // namespace

CourseTab::CourseTab(AppContext& context, QWidget* parent)
    : RegistryTab(context, courseSetup(), parent) {
    QLineEdit* course = CapitalsValidator::edit(QStringLiteral("courseEdit"), db::length::kCourseName);
    QLineEdit* abbreviation = CapitalsValidator::edit(QStringLiteral("abbreviationEdit"), db::length::kAbbreviation);
    abbreviation->setFixedWidth(120);
    editor().bind(course, db::col::CURSO);
    editor().bind(abbreviation, db::col::SIGLA);

    auto* grid = new QGridLayout(form());
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    const auto caption = [](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text);
        label->setBuddy(buddy);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    grid->addWidget(caption(QStringLiteral("Código"), keyField()), 0, 0);
    grid->addWidget(keyField(), 0, 1, Qt::AlignLeft);
    grid->addWidget(caption(QStringLiteral("&Curso"), course), 1, 0);
    grid->addWidget(course, 1, 1);
    grid->addWidget(hint(QStringLiteral("Ex.: Sistemas de Informação")), 1, 2);
    grid->addWidget(caption(QStringLiteral("&Sigla"), abbreviation), 2, 0);
    grid->addWidget(abbreviation, 2, 1, Qt::AlignLeft);
    grid->addWidget(hint(QStringLiteral("Ex.: SI")), 2, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
}

} // namespace registries
