#include "app/ResultPages.hpp"

#include <QBuffer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/OutputFile.hpp"
#include "db/ResultQueries.hpp"
#include "db/StoredClassGrid.hpp"
#include "db/TimetableStore.hpp"
#include "reports/QualityReportDocument.hpp"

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
                             {QStringLiteral("NIVEL_CURSO"), QStringLiteral("Turma"), 0},
                             {QStringLiteral("SERIE"), QStringLiteral("Série / Período"), 0},
                             {QStringLiteral("MOTIVO"), QStringLiteral("Motivo"), 0}})) {
    setObjectName(QStringLiteral("pendingSubjectsPage"));
    m_grid->setObjectName(QStringLiteral("pendingGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title(QStringLiteral("Disciplinas pendentes para realocação ou contratação")));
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

QualityPage::QualityPage(registries::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_grid(new ResultGrid({{QStringLiteral("PROFESSOR"), QStringLiteral("Professor"), 150},
                             {QStringLiteral("AULAS"), QStringLiteral("Aulas"), 50},
                             {QStringLiteral("DESEJADOS"), QStringLiteral("Dias desejados"), 100},
                             {QStringLiteral("DIAS"), QStringLiteral("Dias com aulas"), 100},
                             {QStringLiteral("DIAS_FORA"), QStringLiteral("Dias fora"), 65},
                             {QStringLiteral("JANELAS"), QStringLiteral("Janelas"), 60},
                             {QStringLiteral("DUPLAS"), QStringLiteral("Duplas desejadas"), 115},
                             {QStringLiteral("FALTANDO"), QStringLiteral("Duplas faltando"), 105},
                             {QStringLiteral("INDESEJAVEIS"), QStringLiteral("Horários indesejáveis"), 135},
                             {QStringLiteral("REGRAS"), QStringLiteral("Fora das regras"), 105},
                             {QStringLiteral("CUSTO"), QStringLiteral("Custo"), 0}}))
    , m_totals(new QLabel)
    , m_reportButton(new QPushButton(QStringLiteral("&Relatório (PDF)..."))) {
    setObjectName(QStringLiteral("qualityPage"));
    m_grid->setObjectName(QStringLiteral("qualityGrid"));
    m_totals->setObjectName(QStringLiteral("qualityTotalsLabel"));
    m_totals->setWordWrap(true);
    m_reportButton->setObjectName(QStringLiteral("qualityReportButton"));
    connect(m_reportButton, &QPushButton::clicked, this, &QualityPage::askAndSaveReport);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        title(QStringLiteral("Qualidade da grade: a semana que cada professor deseja e a que a grade dá")));
    layout->addWidget(m_grid, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_totals, 1);
    bottom->addWidget(m_reportButton, 0, Qt::AlignBottom);
    layout->addLayout(bottom);
}

void QualityPage::load() {
    m_report.reset();
    db::ResultSet rows({QStringLiteral("PROFESSOR"), QStringLiteral("AULAS"), QStringLiteral("DESEJADOS"),
                        QStringLiteral("DIAS"), QStringLiteral("DIAS_FORA"), QStringLiteral("JANELAS"),
                        QStringLiteral("DUPLAS"), QStringLiteral("FALTANDO"), QStringLiteral("INDESEJAVEIS"),
                        QStringLiteral("REGRAS"), QStringLiteral("CUSTO")});
    try {
        m_report = db::storedQuality(m_context.database.connection(), m_context.periodSelection.period().toInt(),
                                     m_context.periodSelection.year().toInt());
    } catch (const db::DbError& error) {
        m_grid->setRows(rows);
        m_totals->setText(QStringLiteral("Não foi possível ler a grade: ") + error.userText());
        m_reportButton->setEnabled(false);
        return;
    }
    m_reportButton->setEnabled(m_report.has_value());
    if (!m_report) {
        m_grid->setRows(rows);
        m_totals->setText(QStringLiteral("Não há grade gerada para o período %1 de %2.")
                              .arg(m_context.periodSelection.period(), m_context.periodSelection.year()));
        return;
    }
    for (const generation::TeacherQuality& teacher : m_report->professores)
        rows.append({QString::fromStdString(teacher.professor), teacher.aulas,
                     reports::QualityReportDocument::wishedDays(teacher), teacher.dias, teacher.diasFora,
                     teacher.janelas, teacher.duplasDesejadas, teacher.duplasFaltando, teacher.indesejaveis,
                     teacher.alemDoDia + teacher.alemDaSequencia + teacher.diaCurto + teacher.descansoCurto +
                         teacher.foraDoLugar,
                     teacher.custo});
    m_grid->setRows(rows);
    const generation::QualityTotals& totals = m_report->totais;
    m_totals->setText(QStringLiteral("Totais: %1 aulas, %2 dias fora do desejado, %3 janelas, %4 aulas duplas "
                                     "faltando (de %5 desejadas), %6 aulas em horários indesejáveis.\n")
                          .arg(totals.aulas)
                          .arg(totals.diasFora)
                          .arg(totals.janelas)
                          .arg(totals.duplasFaltando)
                          .arg(totals.duplasDesejadas)
                          .arg(totals.indesejaveis) +
                      reports::QualityReportDocument::costLine(*m_report) +
                      (reports::QualityReportDocument::shareLine(*m_report).isEmpty()
                           ? QString()
                           : QStringLiteral("\n") + reports::QualityReportDocument::shareLine(*m_report)));
}

bool QualityPage::saveReport(const QString& path) {
    if (!m_report)
        return false;
    QString school;
    try {
        school = db::TimetableStore(m_context.database.connection()).schoolName();
    } catch (const db::DbError&) {
    }
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    if (!reports::QualityReportDocument::writePdf(*m_report, school, m_context.periodSelection.period(),
                                                  m_context.periodSelection.year(), bytes)) {
        m_context.dialogs.warning(QStringLiteral("Não foi possível gravar o relatório em ") + path);
        return false;
    }
    if (const auto failure = db::OutputFile::write(path, bytes.data())) {
        m_context.dialogs.warning(QStringLiteral("Não foi possível gravar o relatório em ") + path + u'\n' + *failure +
                                  u'.');
        return false;
    }
    return true;
}

void QualityPage::askAndSaveReport() {
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Relatório de qualidade da grade"),
                                     QStringLiteral("qualidade-da-grade.pdf"), QStringLiteral("Documento PDF (*.pdf)"));
    if (!path.isEmpty() && saveReport(path))
        m_context.dialogs.success(QStringLiteral("Relatório gravado em ") + path);
}

} // namespace app
