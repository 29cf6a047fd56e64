#include "app/PublishDialog.hpp"

#include <QDateEdit>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include "db/TimetableStore.hpp"
#include "publish/PublishedTimetable.hpp"

namespace app {

PublishDialog::PublishDialog(const QString& period, const QString& year, QWidget* parent)
    : QDialog(parent)
    , m_period(period)
    , m_year(year)
    , m_folder(new QLineEdit)
    , m_start(new QDateEdit)
    , m_end(new QDateEdit) {
    setWindowTitle(QStringLiteral("Publicar Grade"));
    setObjectName(QStringLiteral("PublishDialog"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    m_folder->setObjectName(QStringLiteral("folderLineEdit"));
    m_folder->setText(QDir(documents.isEmpty() ? QDir::homePath() : documents)
                          .filePath(QStringLiteral("Grade %1-%2").arg(period, year)));
    m_folder->setMinimumWidth(360);
    auto* browse = new QPushButton(QStringLiteral("Escolher..."));
    browse->setObjectName(QStringLiteral("browseButton"));
    connect(browse, &QPushButton::clicked, this, &PublishDialog::chooseFolder);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);

    const auto [start, end] = publish::defaultTerm(period, year);
    for (auto [edit, date, name] : {std::tuple{m_start, start, "startDateEdit"}, {m_end, end, "endDateEdit"}}) {
        edit->setObjectName(QString::fromLatin1(name));
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        edit->setDate(date);
    }

    auto* text = new QLabel(QStringLiteral(
        "Grava, na pasta escolhida, páginas web da grade (uma por turma e uma por professor, para o celular e para "
        "imprimir) e um calendário (.ics) de cada uma, com as aulas semanais entre o início e o fim do período "
        "letivo. Abra index.html no navegador ou copie a pasta para o site da escola."));
    text->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Pasta:"), folderRow);
    form->addRow(QStringLiteral("Início das aulas:"), m_start);
    form->addRow(QStringLiteral("Fim das aulas:"), m_end);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("Publicar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void PublishDialog::chooseFolder() {
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Pasta da grade publicada"), m_folder->text());
    if (!folder.isEmpty())
        m_folder->setText(folder);
}

publish::PublishRequest PublishDialog::request() const {
    return {m_period, m_year, m_start->date(), m_end->date(), m_folder->text().trimmed()};
}

bool publishAndReport(registries::AppContext& context, const publish::PublishRequest& request) {
    context.showWait(true);
    const publish::PublishOutcome outcome = publish::publishTimetable(context.database.connection(), request);
    context.showWait(false);
    if (!outcome.ok) {
        context.dialogs.warning(outcome.message);
        return false;
    }
    if (context.dialogs.question(outcome.message + QStringLiteral("\n\nAbrir a página agora?\n\n<< SIM >> abre "
                                                                  "index.html no navegador.\n<< NÃO >> não abre.")))
        QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(request.folder).filePath(QStringLiteral("index.html"))));
    return true;
}

void publishTimetable(registries::AppContext& context, QWidget* parent,
                      const std::function<bool(PublishDialog&)>& runDialog) {
    const QString period = context.periodSelection.period();
    const QString year = context.periodSelection.year();
    try {
        if (!db::TimetableStore(context.database.connection()).hasClassRows(period, year)) {
            context.dialogs.warning(db::TimetableStore::noReportMessage(period, year));
            return;
        }
    } catch (const db::DbError& error) {
        context.dialogs.warning(QStringLiteral("Não foi possível ler a grade do banco de dados: ") + error.message());
        return;
    }
    PublishDialog dialog(period, year, parent);
    const bool accepted = runDialog ? runDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (accepted)
        publishAndReport(context, dialog.request());
}

} // namespace app
