#include "app/ResultPages.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "db/ResultQueries.hpp"

namespace app {
namespace {

QLabel* title(const QString& text) {
    auto* label = new QLabel(text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setStyleSheet(QStringLiteral("color: #800000;"));
    return label;
}

} // namespace

PendingSubjectsPage::PendingSubjectsPage(registries::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_grid(new ResultGrid({{QStringLiteral("NOME_PROFESSOR"), QStringLiteral("Professor"), 239},
                             {QStringLiteral("TURNO"), QStringLiteral("Turno"), 112},
                             {QStringLiteral("DISCIPLINA"), QStringLiteral("Disciplina"), 209},
                             {QStringLiteral("QTD_AULA"), QStringLiteral("Carga Horária"), 81},
                             {QStringLiteral("CURSO"), QStringLiteral("Curso"), 0},
                             {QStringLiteral("NIVEL_CURSO"), QStringLiteral("NIVEL_CURSO"), 0},
                             {QStringLiteral("SERIE"), QStringLiteral("Série / Período"), 0},
                             {QStringLiteral("MOTIVO"), QStringLiteral("Motivo"), 0}})) {
    setObjectName(QStringLiteral("pendingSubjectsPage"));
    m_grid->setObjectName(QStringLiteral("pendingGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title(QStringLiteral("Disciplinas pendentes para realocação ou contração")));
    layout->addWidget(m_grid);
}

void PendingSubjectsPage::load() {
    try {
        m_grid->setRows(db::ResultQueries(m_context.database.connection())
                            .pendingLessons(m_context.periodSelection.period(), m_context.periodSelection.year()));
    } catch (const db::DbError&) {
        m_grid->setRows({});
    }
}

TeacherHoursPage::TeacherHoursPage(registries::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_generated(new ResultGrid({{QStringLiteral("PROFESSOR"), QStringLiteral("Professor"), 210},
                                  {QStringLiteral("TOTAL_HORAS"), QStringLiteral("Carga Horária Total"), 111},
                                  {QStringLiteral("TURNO"), QStringLiteral("Turno"), 105},
                                  {QStringLiteral("CURSO"), QStringLiteral("Curso"), 0}}))
    , m_wanted(new ResultGrid({{QStringLiteral("NOME_PROFESSOR"), QStringLiteral("Professor"), 210},
                               {QStringLiteral("QTD_AULA"), QStringLiteral("Carga Horária"), 0}})) {
    setObjectName(QStringLiteral("teacherHoursPage"));
    m_generated->setObjectName(QStringLiteral("generatedHoursGrid"));
    m_wanted->setObjectName(QStringLiteral("wantedHoursGrid"));
    auto* upper = new QWidget;
    upper->setFixedHeight(224);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(title(QStringLiteral("Carga horária dos professores gerada pela GRADE")));
    upperLayout->addWidget(m_generated);
    auto* lower = new QWidget;
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(title(QStringLiteral("Carga horária dos professores cadastrado nas TURMAS")));
    lowerLayout->addWidget(m_wanted);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(upper);
    layout->addWidget(lower, 1);
}

void TeacherHoursPage::load() {
    db::ResultQueries queries(m_context.database.connection());
    const QString period = m_context.periodSelection.period();
    const QString year = m_context.periodSelection.year();
    try {
        m_generated->setRows(queries.generatedHours(period, year));
        m_wanted->setRows(queries.wantedHours(period, year));
    } catch (const db::DbError&) {
        m_generated->setRows({});
        m_wanted->setRows({});
    }
}

} // namespace app
