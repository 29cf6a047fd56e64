#include "reports/QualityReportDocument.hpp"

#include <vector>

#include <QDate>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include "db/GenerationService.hpp"

namespace reports {

namespace {

QString cell(const QString& text, bool number = false) {
    return (number ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>")) + text.toHtmlEscaped() +
           QStringLiteral("</td>");
}

QString cell(int value) {
    return cell(QString::number(value), true);
}

} // namespace

QString QualityReportDocument::wishedDays(const generation::TeacherQuality& teacher) {
    if (teacher.diasMin && teacher.diasMax)
        return *teacher.diasMin == *teacher.diasMax
                   ? QString::number(*teacher.diasMin)
                   : QStringLiteral("%1 a %2").arg(*teacher.diasMin).arg(*teacher.diasMax);
    if (teacher.diasMax)
        return QStringLiteral("até %1").arg(*teacher.diasMax);
    if (teacher.diasMin)
        return QStringLiteral("no mínimo %1").arg(*teacher.diasMin);
    return QStringLiteral("sem limite");
}

namespace {

// The school's rules that cost something: their name, count and weight.
struct RuleTerm {
    const char* text;
    int count;
    int weight;
};
std::vector<RuleTerm> ruleTermsOf(const generation::QualityReport& report) {
    const generation::QualityTotals& t = report.totais;
    const generation::CostWeights& w = report.pesos;
    return {{"aulas além do máximo do dia", t.alemDoDia, w.aulasPorDia},
            {"aulas além das seguidas", t.alemDaSequencia, w.aulasSeguidas},
            {"aulas faltando em dias curtos", t.diaCurto, w.diaCurto},
            {"horas de descanso faltando", t.descansoCurto, w.descanso},
            {"aulas fora do lugar da disciplina", t.foraDoLugar, w.lugarDisciplina}};
}

QString rulesTerms(const generation::QualityReport& report) {
    QString text;
    for (const RuleTerm& term : ruleTermsOf(report))
        if (term.count > 0)
            text += QStringLiteral(" + %1 %2 × %3").arg(term.count).arg(QString::fromUtf8(term.text)).arg(term.weight);
    return text;
}

} // namespace

QString QualityReportDocument::shareLine(const generation::QualityReport& report) {
    const generation::QualityTotals& t = report.totais;
    const generation::CostWeights& w = report.pesos;
    if (t.custo <= 0)
        return {};
    std::vector<RuleTerm> terms = {{"janelas", t.janelas, w.janelas},
                                   {"dias fora", t.diasFora, w.dias},
                                   {"duplas faltando", t.duplasFaltando, w.duplas},
                                   {"horários indesejáveis", t.indesejaveis, w.indesejaveis}};
    for (const RuleTerm& term : ruleTermsOf(report))
        terms.push_back(term);
    QStringList parts;
    for (const RuleTerm& term : terms) {
        const int cost = term.count * term.weight;
        if (cost > 0)
            parts << QStringLiteral("%1 %2 (%3 %)")
                         .arg(QString::fromUtf8(term.text))
                         .arg(cost)
                         .arg(QString::number(100.0 * cost / t.custo, 'f', 0));
    }
    return QStringLiteral("Parte de cada critério no custo: ") + parts.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QString QualityReportDocument::costLine(const generation::QualityReport& report) {
    const generation::QualityTotals& totals = report.totais;
    const generation::CostWeights& weights = report.pesos;
    return QStringLiteral("Custo da grade: %1 = %2 janelas × %3 + %4 dias fora × %5 + %6 duplas faltando × %7 + "
                          "%8 aulas em horários indesejáveis × %9")
               .arg(totals.custo)
               .arg(totals.janelas)
               .arg(weights.janelas)
               .arg(totals.diasFora)
               .arg(weights.dias)
               .arg(totals.duplasFaltando)
               .arg(weights.duplas)
               .arg(totals.indesejaveis)
               .arg(weights.indesejaveis) +
           rulesTerms(report) +
           (report.custoMinimo
                ? QStringLiteral("; ") + db::GenerationService::costBoundText(totals.custo, report.custoMinimo)
                : QString());
}

QString QualityReportDocument::html(const generation::QualityReport& report, const QString& school,
                                    const QString& period, const QString& year) {
    QString text = QStringLiteral("<html><body style=\"font-family: sans-serif; font-size: 9pt\">");
    text += QStringLiteral("<h2>Qualidade da grade</h2><p>") +
            (school.isEmpty() ? QString() : school.toHtmlEscaped() + QStringLiteral(" &mdash; ")) +
            QStringLiteral("Período %1 de %2 &mdash; emitido em %3</p>")
                .arg(period.toHtmlEscaped(), year.toHtmlEscaped(),
                     QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    text += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>"
                           "<th>Professor</th><th>Aulas</th><th>Dias desejados</th><th>Dias com aulas</th>"
                           "<th>Dias fora</th><th>Janelas</th><th>Duplas desejadas</th><th>Duplas faltando</th>"
                           "<th>Aulas em horários indesejáveis</th><th>Custo</th></tr>");
    for (const generation::TeacherQuality& teacher : report.professores) {
        text += QStringLiteral("<tr>") + cell(QString::fromStdString(teacher.professor)) + cell(teacher.aulas) +
                cell(wishedDays(teacher)) + cell(teacher.dias) + cell(teacher.diasFora) + cell(teacher.janelas) +
                cell(teacher.duplasDesejadas) + cell(teacher.duplasFaltando) + cell(teacher.indesejaveis) +
                cell(teacher.custo) + QStringLiteral("</tr>");
    }
    const generation::QualityTotals& totals = report.totais;
    text += QStringLiteral("<tr><td><b>Totais</b></td>") + cell(totals.aulas) + cell(QString()) + cell(QString()) +
            cell(totals.diasFora) + cell(totals.janelas) + cell(totals.duplasDesejadas) + cell(totals.duplasFaltando) +
            cell(totals.indesejaveis) + cell(totals.custo) + QStringLiteral("</tr></table>");
    text += QStringLiteral("<p><b>") + costLine(report).toHtmlEscaped() + QStringLiteral("</b></p>");
    if (const QString share = shareLine(report); !share.isEmpty())
        text += QStringLiteral("<p>") + share.toHtmlEscaped() + QStringLiteral("</p>");
    text += QStringLiteral("<p>Janela: horário vago de um professor entre duas aulas do mesmo dia e turno. Dias fora: "
                           "dias com aulas acima do máximo ou abaixo do mínimo desejado. Os pesos são os de \"3.4 "
                           "Pesos da qualidade da grade\".</p></body></html>");
    return text;
}

bool QualityReportDocument::writePdf(const generation::QualityReport& report, const QString& school,
                                     const QString& period, const QString& year, QIODevice& device) {
    QPdfWriter writer(&device);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                                     QPageLayout::Millimeter));
    writer.setResolution(300);
    writer.setTitle(QStringLiteral("Qualidade da grade"));
    writer.setCreator(QStringLiteral("Zavonte"));
    QTextDocument document;
    document.setHtml(html(report, school, period, year));
    document.print(&writer);
    return device.isOpen();
}

} // namespace reports
