#include "views/ReportPreviewDialog.hpp"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include "db/OutputFile.hpp"

namespace reports {

QString ReportPreviewDialog::noInformationMessage(const QString& period, const QString& year) {
    return db::TimetableStore::noReportMessage(period, year);
}

ReportPreviewDialog::ReportPreviewDialog(db::Connection& connection, registries::Dialogs& dialogs, ReportLayout layout,
                                         QWidget* parent)
    : QDialog(parent)
    , m_connection(connection)
    , m_dialogs(dialogs)
    , m_layout(std::move(layout))
    , m_previewPrinter(std::make_unique<QPrinter>(QPrinter::ScreenResolution)) {
    setWindowTitle(m_layout.caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    m_previewPrinter->setPageLayout(ReportRenderer::pageLayout());
    m_previewPrinter->setFullPage(true);
    m_preview = new QPrintPreviewWidget(m_previewPrinter.get());
    m_preview->setObjectName(QStringLiteral("reportPreview"));
    m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &ReportPreviewDialog::paintPreview);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &ReportPreviewDialog::updatePageLabel);

    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->setContentsMargins(0, 0, 0, 0);
    buildToolBar();
    layoutBox->addWidget(m_preview, 1);
    if (const QScreen* screen = this->screen())
        resize(screen->availableGeometry().size() * 0.9);
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

std::unique_ptr<ReportPreviewDialog> ReportPreviewDialog::complete(db::Connection& connection,
                                                                   registries::Dialogs& dialogs, QWidget* parent) {
    std::unique_ptr<ReportPreviewDialog> window(
        new ReportPreviewDialog(connection, dialogs, ReportLayout::complete(), parent));
    window->setObjectName(QStringLiteral("FrmRelGradeCompleta"));
    return window;
}

std::unique_ptr<ReportPreviewDialog> ReportPreviewDialog::rooms(db::Connection& connection,
                                                                registries::Dialogs& dialogs, QWidget* parent) {
    std::unique_ptr<ReportPreviewDialog> window(
        new ReportPreviewDialog(connection, dialogs, ReportLayout::rooms(), parent));
    window->setObjectName(QStringLiteral("FrmRelGradeSalas"));
    return window;
}

std::unique_ptr<ReportPreviewDialog> ReportPreviewDialog::individual(db::Connection& connection,
                                                                     registries::Dialogs& dialogs, QWidget* parent) {
    std::unique_ptr<ReportPreviewDialog> window(
        new ReportPreviewDialog(connection, dialogs, ReportLayout::individual(), parent));
    window->setObjectName(QStringLiteral("FrmRelGradeIndividual"));
    return window;
}

void ReportPreviewDialog::buildToolBar() {
    auto* bar = new QToolBar;
    auto add = [&](const QString& text, const char* name, auto slot) {
        QAction* action = bar->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(QStringLiteral("Imprimir"), "printAction", [this] { print(); });
    add(QStringLiteral("Salvar"), "saveAction", [this] { save(); });
    bar->addSeparator();
    add(QStringLiteral("|<"), "firstPageAction", [this] { showPage(1); });
    add(QStringLiteral("<"), "previousPageAction", [this] { showPage(m_preview->currentPage() - 1); });
    m_pageLabel = new QLabel;
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_pageLabel);
    add(QStringLiteral(">"), "nextPageAction", [this] { showPage(m_preview->currentPage() + 1); });
    add(QStringLiteral(">|"), "lastPageAction", [this] { showPage(m_preview->pageCount()); });
    bar->addSeparator();
    add(QStringLiteral("Zoom +"), "zoomInAction", [this] { m_preview->zoomIn(); });
    add(QStringLiteral("Zoom -"), "zoomOutAction", [this] { m_preview->zoomOut(); });
    add(QStringLiteral("Largura da página"), "fitWidthAction", [this] { m_preview->fitToWidth(); });
    add(QStringLiteral("Página inteira"), "fitPageAction", [this] { m_preview->fitInView(); });
    bar->addSeparator();
    add(QStringLiteral("Fechar"), "closeAction", [this] { accept(); });
    layout()->addWidget(bar);
}

bool ReportPreviewDialog::open(const QString& period, const QString& year, const QDate& printedOn) {
    Report report{m_layout, {}, printedOn, {}};
    try {
        db::TimetableStore store(m_connection);
        report.rows = store.reportRows(m_layout.table, period, year);
        report.school = store.schoolName();
    } catch (const db::DbError& error) {
        m_dialogs.warning(error.userText());
        return false;
    }
    if (report.rows.isEmpty()) {
        m_dialogs.warning(noInformationMessage(period, year));
        return false;
    }
    m_renderer = std::make_unique<ReportRenderer>(withoutIdleDays(std::move(report)));
    m_preview->updatePreview();
    m_preview->fitInView();
    return true;
}

void ReportPreviewDialog::paintPreview(QPrinter* printer) {
    if (m_renderer)
        m_renderer->render(*printer);
}

void ReportPreviewDialog::showPage(int page) {
    m_preview->setCurrentPage(std::clamp(page, 1, std::max(1, m_preview->pageCount())));
    updatePageLabel();
}

void ReportPreviewDialog::updatePageLabel() {
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(m_preview->currentPage()).arg(m_preview->pageCount()));
}

void ReportPreviewDialog::print() {
    if (!m_renderer)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ReportRenderer::pageLayout());
    printer.setFullPage(true);
    printer.setDocName(m_layout.title);
    printer.setFromTo(1, m_renderer->pageCount());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, m_renderer->pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (printer.printRange() == QPrinter::PageRange)
        m_renderer->render(printer, printer.fromPage() - 1, printer.toPage() - 1);
    else
        m_renderer->render(printer);
}

void ReportPreviewDialog::save() {
    if (!m_renderer)
        return;
    QStringList filters;
    for (ExportFormat format : ReportExporter::formats())
        filters << ReportExporter::caption(format) + QStringLiteral(" (*.") + ReportExporter::suffix(format) + u')';
    QString chosen = filters.first();
    // Qt's own dialog: a desktop's native one is not there under every window manager (or under none).
    QString fileName =
        QFileDialog::getSaveFileName(this, QStringLiteral("Salvar relatório"), m_layout.title,
                                     filters.join(QStringLiteral(";;")), &chosen, QFileDialog::DontUseNativeDialog);
    if (fileName.isEmpty())
        return;
    const ExportFormat format = ReportExporter::formats().at(std::max<qsizetype>(0, filters.indexOf(chosen)));
    const QString suffix = QStringLiteral(".") + ReportExporter::suffix(format);
    if (!fileName.endsWith(suffix, Qt::CaseInsensitive))
        fileName += suffix;
    if (!saveAs(fileName, format)) {
        m_dialogs.warning(QStringLiteral("Não foi possível salvar o arquivo ") + fileName + u'.');
        return;
    }
    m_dialogs.information(QStringLiteral("Relatório salvo em ") + QDir::toNativeSeparators(fileName) + u'.');
}

bool ReportPreviewDialog::saveAs(const QString& fileName, ExportFormat format) {
    if (!m_renderer)
        return false;
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    return ReportExporter::write(m_renderer->report(), format, bytes) &&
           !db::OutputFile::write(fileName, bytes.data()).has_value();
}

} // namespace reports
