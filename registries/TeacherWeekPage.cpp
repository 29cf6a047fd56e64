#include "registries/TeacherWeekPage.hpp"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "registries/DetailGrid.hpp"
#include "registries/PagedRegistryTab.hpp"
#include "registries/RegistryForm.hpp"
#include "rules/Messages.hpp"
#include "rules/TeacherWeek.hpp"

namespace registries {

namespace {

QLineEdit* daysEdit(const QString& name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaxLength(1);
    edit->setValidator(new QIntValidator(1, 7, edit));
    edit->setFixedWidth(50);
    return edit;
}

std::optional<int> daysOf(const QLineEdit* edit) {
    bool ok = false;
    const int days = edit->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(days) : std::nullopt;
}

QString textOf(const std::optional<int>& days) {
    return days ? QString::number(*days) : QString();
}

} // namespace

TeacherWeekPage::TeacherWeekPage(PagedRegistryTab& tab, std::function<int()> teacher, std::function<QString()> header,
                                 QWidget* parent)
    : RecordPage(tab, std::move(teacher), std::move(header), QStringLiteral("teacherWeekHeader"), parent)
    , m_minimum(daysEdit(QStringLiteral("teacherMinDaysEdit")))
    , m_maximum(daysEdit(QStringLiteral("teacherMaxDaysEdit"))) {
    auto* fields = new QWidget;
    RegistryForm form(fields);
    form.addRow(QStringLiteral("Mí&nimo de dias com aulas por semana"), m_minimum, {}, RegistryForm::Fit::Narrow);
    form.addRow(QStringLiteral("Má&ximo de dias com aulas por semana"), m_maximum, {}, RegistryForm::Fit::Narrow);
    QLabel* hint = RegistryForm::hint(
        QStringLiteral("Deixe em branco para não limitar. A geração da grade procura respeitar estes desejos, junto "
                       "com os horários indesejáveis, sem deixar de colocar aulas por causa deles."));
    hint->setWordWrap(true);
    form.addWidget(hint);
    form.finish();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(headerLabel());
    layout->addWidget(fields, 1);
    m_minimum->setEnabled(false);
    m_maximum->setEnabled(false);
}

bool TeacherWeekPage::reread() {
    try {
        const rules::TeacherWeek week = rules::TeacherWeekRules::read(tab().context().database, key());
        m_minimum->setText(textOf(week.minDays));
        m_maximum->setText(textOf(week.maxDays));
        return true;
    } catch (const db::DbError& error) {
        tab().context().dialogs.warning(rules::Messages::readFailed(error.userText()));
        return false;
    }
}

void TeacherWeekPage::setFieldsEnabled(bool enabled) {
    m_minimum->setEnabled(enabled);
    m_maximum->setEnabled(enabled);
}

void TeacherWeekPage::focusFields() {
    m_minimum->setFocus();
}

bool TeacherWeekPage::save() {
    const rules::Outcome saved =
        rules::TeacherWeekRules::save(tab().context().database, key(), {daysOf(m_minimum), daysOf(m_maximum)});
    if (!saved) {
        tab().context().dialogs.warning(saved.message);
        (saved.column == QLatin1String("DIAS_MAX") ? m_maximum : m_minimum)->setFocus();
    }
    return static_cast<bool>(saved);
}

} // namespace registries
