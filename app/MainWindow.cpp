#include "app/MainWindow.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "app/Calculator.hpp"
#include "app/GenerationController.hpp"
#include "app/PublishDialog.hpp"
#include "app/QualityWeightsDialog.hpp"
#include "app/ResultPages.hpp"
#include "app/SchoolRulesDialog.hpp"
#include "app/SchoolTransfer.hpp"
#include "app/TimetableViewMode.hpp"
#include "app/UsersDialog.hpp"
#include "app/WaitWindow.hpp"
#include "registries/ClassTab.hpp"
#include "registries/PeriodYearTab.hpp"
#include "registries/RegistryButtons.hpp"
#include "ui/Guarded.hpp"
#include "views/ReportPreviewDialog.hpp"
#include "views/TimetableViewPage.hpp"

namespace app {

namespace {

using ReportWindow = std::unique_ptr<reports::ReportPreviewDialog> (*)(db::Connection&, registries::Dialogs&, QWidget*);

void showReport(ReportWindow make, registries::AppContext& context, QWidget* parent) {
    const std::unique_ptr<reports::ReportPreviewDialog> window =
        make(context.database.connection(), context.dialogs, parent);
    if (window->open(context.periodSelection.period(), context.periodSelection.year()))
        window->exec();
}

} // namespace

MainWindow::MainWindow(db::Database& database, const db::Settings& settings, registries::Dialogs& dialogs,
                       QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_database(database)
    , m_settings(settings)
    , m_dialogs(dialogs)
    , m_wait(new WaitWindow(this)) {
    setObjectName(QStringLiteral("FrmGradeHoraria"));
    m_periodTab = new registries::PeriodYearTab(m_database, m_dialogs);
    m_context.reset(new registries::AppContext{m_database, m_dialogs, m_editing, *m_periodTab, m_settings});
    m_context->showWait = [this](bool on) {
        if (on) {
            m_wait->showCentred();
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        } else {
            m_wait->hide();
        }
    };
    m_context->selectRegistryPage = [this](QWidget* page) { m_registryTabs->setCurrentWidget(page); };

    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xEA, 0xFF, 0xEA)); // 15400938 as the original BGR value
    setPalette(colours);
    setAutoFillBackground(true);

    buildMenu();
    buildTabs();
    m_generation = new GenerationController(*m_context, this, *m_wait);
    // The result tabs show what the last generation stored, also when one of them stays selected during a run.
    connect(m_generation, &GenerationController::generated, m_pendingPage, &PendingSubjectsPage::load);
    connect(m_generation, &GenerationController::generated, m_hoursPage, &TeacherHoursPage::load);
    connect(m_generation, &GenerationController::generated, m_qualityPage, &QualityPage::load);
    connect(m_generation, &GenerationController::generated, m_viewMode, &reports::TimetableViewMode::refresh);
    connect(m_generation, &GenerationController::pendingToShow, this,
            [this] { m_topTabs->setCurrentWidget(m_pendingPage); });
    connect(m_generation, &GenerationController::classViewRequested, this, [this] { m_viewMode->showComplete(); });
    connect(m_viewMode, &reports::TimetableViewMode::showingChanged, m_closeView, &QAction::setVisible);
    connect(m_closeView, &QAction::triggered, m_viewMode, &reports::TimetableViewMode::close);
    connect(action(QStringLiteral("gerarGradeGeminada")), &QAction::triggered, this,
            [this] { generate(generation::Mode::Geminada); });
    connect(action(QStringLiteral("gerarGradeNaoGeminada")), &QAction::triggered, this,
            [this] { generate(generation::Mode::NaoGeminada); });
    connect(action(QStringLiteral("Distribuida1")), &QAction::triggered, this,
            [this] { generate(generation::Mode::Distribuida); });
    connect(&m_editing, &registries::EditingState::changed, this, &MainWindow::applyEditingState);
    connect(m_periodTab, &registries::PeriodYearTab::selectionChanged, this, &MainWindow::updateCaption);

    // Successes are told in the status bar; failures and questions stay in boxes.
    if (auto* boxes = dynamic_cast<registries::MessageBoxDialogs*>(&m_dialogs))
        boxes->setStatusBar(statusBar());
    // The smallest size is 782 x 495 plus the menu; the window may grow, be maximised, and opens as it was left.
    setMinimumSize(782, 495 + menuBar()->sizeHint().height());
    resize(minimumSize());
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Without a size kept from an earlier session (a first start), the window fills the screen.
    if (!restoreGeometry(QSettings().value(geometryKey()).toByteArray()))
        setWindowState(windowState() | Qt::WindowMaximized);

    registries::runGuarded(m_dialogs, [this] { m_periodTab->load(); });
    updateCaption();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenu() {
    QMenuBar* bar = menuBar();
    // Every entry has a mnemonic (Alt+1 ... Alt+7, then the entry's digit); the tip says what it does.
    auto named = [](QAction* action, const char* name, const QString& tip = {}) {
        action->setObjectName(QString::fromLatin1(name));
        if (!tip.isEmpty()) {
            action->setStatusTip(tip);
            action->setToolTip(tip);
        }
        return action;
    };
    connect(named(bar->addAction(QStringLiteral("&1 - Sair")), "Sair1", QStringLiteral("Sair do programa")),
            &QAction::triggered, this, &MainWindow::leave);
    QAction* users = named(bar->addAction(QStringLiteral("&2 - Cadastrar Usuários")), "CadastrarUsuarios1",
                           QStringLiteral("Cadastrar os usuários que podem entrar no programa"));
    connect(users, &QAction::triggered, this, &MainWindow::openUsers);

    QMenu* grade = bar->addMenu(QStringLiteral("&3 - Grade"));
    grade->setToolTipsVisible(true);
    named(grade->menuAction(), "Grade1");
    named(grade->addAction(QStringLiteral("3.&1 Gerar grade GEMINADA")), "gerarGradeGeminada",
          GenerationController::modeExplanation(generation::Mode::Geminada));
    named(grade->addAction(QStringLiteral("3.&2 Gerar grade NÃO GEMINADA")), "gerarGradeNaoGeminada",
          GenerationController::modeExplanation(generation::Mode::NaoGeminada));
    named(grade->addAction(QStringLiteral("3.&3 Gerar grade DISTRIBUÍDA")), "Distribuida1",
          GenerationController::modeExplanation(generation::Mode::Distribuida));
    connect(named(grade->addAction(QStringLiteral("3.&4 Pesos da qualidade da grade...")), "PesosQualidade1",
                  QStringLiteral("Quanto pesa cada janela, dia fora do desejado, aula dupla faltando e horário "
                                 "indesejável no custo da grade")),
            &QAction::triggered, this, &MainWindow::openQualityWeights);
    connect(named(grade->addAction(QStringLiteral("3.&5 Regras da escola...")), "RegrasEscola1",
                  QStringLiteral("Aulas por dia e seguidas, mínimo de aulas no dia, descanso entre jornadas e "
                                 "lugar das disciplinas no dia, como exigências ou desejos")),
            &QAction::triggered, this, [this] {
                SchoolRulesDialog rules(m_database, m_dialogs, this);
                rules.exec();
            });

    QMenu* views = bar->addMenu(QStringLiteral("&4 - Visualizar Grade"));
    named(views->menuAction(), "VisualizarGrade1");
    connect(named(views->addAction(QStringLiteral("4.&1 Grade Completa das Turmas")), "GradeCompleta1",
                  QStringLiteral("Mostrar a grade horária de cada turma")),
            &QAction::triggered, this, [this] {
                m_generation->sayIfReplaced();
                m_viewMode->showComplete();
            });
    connect(named(views->addAction(QStringLiteral("4.&2 Grade Individual dos Professores")), "GradeIndividual1",
                  QStringLiteral("Mostrar a grade horária de cada professor")),
            &QAction::triggered, this, [this] {
                m_generation->sayIfReplaced();
                m_viewMode->showIndividual();
            });

    connect(named(views->addAction(QStringLiteral("4.&3 Grade das Salas")), "GradeSalas1",
                  QStringLiteral("Mostrar a semana de cada sala: que turma e disciplina está nela em cada horário")),
            &QAction::triggered, this, [this] {
                m_generation->sayIfReplaced();
                m_viewMode->showRooms();
            });

    QMenu* reports = bar->addMenu(QStringLiteral("&5 Relatórios"));
    named(reports->menuAction(), "Relatorios1");
    connect(named(reports->addAction(QStringLiteral("5.&1 Grade Completa das Turmas")), "RelGradeCompleta1",
                  QStringLiteral("Imprimir a grade horária de cada turma")),
            &QAction::triggered, this, [this] {
                m_generation->sayIfReplaced();
                showReport(&reports::ReportPreviewDialog::complete, *m_context, this);
            });
    connect(named(reports->addAction(QStringLiteral("5.&2 Grade Individual dos Professores")), "RelGradeIndividual1",
                  QStringLiteral("Imprimir a grade horária de cada professor")),
            &QAction::triggered, this, [this] {
                m_generation->sayIfReplaced();
                showReport(&reports::ReportPreviewDialog::individual, *m_context, this);
            });
    connect(named(reports->addAction(QStringLiteral("5.&4 Grade das Salas")), "RelGradeSalas1",
                  QStringLiteral("Imprimir a semana de cada sala")),
            &QAction::triggered, this, [this] {
                m_generation->sayIfReplaced();
                showReport(&reports::ReportPreviewDialog::rooms, *m_context, this);
            });
    connect(named(reports->addAction(QStringLiteral("5.&3 Publicar Grade (páginas e calendários)")), "PublicarGrade1",
                  QStringLiteral("Gravar a grade como páginas e calendários para publicação")),
            &QAction::triggered, this, [this] { publishTimetable(*m_context, this); });

    QMenu* misc = bar->addMenu(QStringLiteral("&7 - Diversos"));
    named(misc->menuAction(), "Diversos1");
    connect(named(misc->addAction(QStringLiteral("6.&1 Importar escola...")), "ImportarEscola1",
                  QStringLiteral("Cadastrar uma escola inteira de uma planilha (.xlsx, .ods), de um arquivo de escola "
                                 "(.json) ou de uma instância XHSTT, em um banco sem cadastros")),
            &QAction::triggered, this, [this] {
                if (SchoolTransfer::importSchool(m_database, m_dialogs)) {
                    registries::runGuarded(m_dialogs, [this] { m_periodTab->load(); });
                    changeRegistryTab(m_registryTabs->currentIndex());
                }
            });
    connect(named(misc->addAction(QStringLiteral("6.&2 Exportar escola...")), "ExportarEscola1",
                  QStringLiteral("Gravar os cadastros da escola em uma planilha (.xlsx, .ods) ou em um arquivo de "
                                 "escola (.json), com as turmas do período e ano atuais")),
            &QAction::triggered, this, [this] {
                SchoolTransfer::exportSchool(m_database, m_dialogs, m_periodTab->period().toInt(),
                                             m_periodTab->year().toInt());
            });
    connect(named(misc->addAction(QStringLiteral("6.&4 Calculadora")), "Calculadora1",
                  QStringLiteral("Abrir a calculadora")),
            &QAction::triggered, this, &MainWindow::openCalculator);

    // Shown only while a timetable view fills the window.
    m_closeView = named(bar->addAction(QStringLiteral("&Fechar visualização")), "FecharVisualizacao1",
                        QStringLiteral("Fechar a visualização da grade e voltar aos cadastros"));
    m_closeView->setVisible(false);

    // F10 opens the menu bar from the keyboard, as on other desktops.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [bar] {
        bar->setFocus(Qt::MenuBarFocusReason);
        for (QAction* entry : bar->actions()) {
            if (entry->isVisible()) {
                bar->setActiveAction(entry);
                break;
            }
        }
    });

    m_hiddenWhileEditing = {users, grade->menuAction(), views->menuAction(), reports->menuAction(), misc->menuAction()};
}

void MainWindow::buildTabs() {
    m_topTabs = new QTabWidget;
    m_topTabs->setObjectName(QStringLiteral("PageControl10"));
    m_registryTabs = new QTabWidget;
    m_registryTabs->setObjectName(QStringLiteral("PageControl3"));
    // Nine registry tabs must fit the fixed window width without scroll arrows.
    m_registryTabs->tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 4px 2px; border: 1px solid #a6a6a6; border-bottom: none;"
        " border-top-left-radius: 3px; border-top-right-radius: 3px; background: #e4e4e4; margin-right: 1px; }"
        "QTabBar::tab:selected { background: #fcfcfc; }"));

    m_pages = registries::buildRegistryPages(*m_context, m_registryTabs);
    // In the order their numbers give, the order in which the data is meant to be entered.
    m_registryTabs->addTab(m_periodTab, QStringLiteral("(1) Período / Ano grade"));
    for (const registries::RegistryEntry& entry : std::as_const(m_pages.entries))
        m_registryTabs->addTab(entry.page, entry.caption);

    m_pendingPage = new PendingSubjectsPage(*m_context);
    m_hoursPage = new TeacherHoursPage(*m_context);
    m_qualityPage = new QualityPage(*m_context);
    // Allocations on the class tab change the wanted hours shown below the generated ones.
    if (auto* classes = qobject_cast<registries::ClassTab*>(m_pages.schoolClass))
        connect(classes, &registries::ClassTab::wantedHoursChanged, m_hoursPage, &TeacherHoursPage::load);
    auto* complete = new QWidget;
    complete->setObjectName(QStringLiteral("completeViewPage"));
    // Both timetable views are shown on "Grade Horária Individual".
    auto* individual = new reports::TimetableViewPage;
    individual->setObjectName(QStringLiteral("individualViewPage"));
    // The generation ("3 - Grade") and the reports ("5 Relatórios") stay at hand beside a view.
    QList<QAction*> hiddenByView = m_hiddenWhileEditing;
    hiddenByView.removeAll(action(QStringLiteral("Grade1")));
    hiddenByView.removeAll(action(QStringLiteral("Relatorios1")));
    m_viewMode = new reports::TimetableViewMode(*m_context, *this, *m_topTabs, *individual, hiddenByView);
    m_topTabs->addTab(m_registryTabs, QStringLiteral("Cadastros"));
    m_topTabs->addTab(m_pendingPage, QStringLiteral("Disciplinas Pendentes"));
    m_topTabs->addTab(m_hoursPage, QStringLiteral("Carga horária desejada Vs Gerada"));
    m_topTabs->addTab(complete, QStringLiteral("Grade Completa"));
    m_topTabs->addTab(individual, QStringLiteral("Grade Horária Individual"));
    // The quality of the timetable, the last result tab: the view tabs keep their places.
    m_topTabs->addTab(m_qualityPage, QStringLiteral("Qualidade da grade"));
    m_topTabs->setTabVisible(3, false);
    m_topTabs->setTabVisible(4, false);
    setCentralWidget(m_topTabs);

    m_topTabs->setCurrentIndex(0);
    m_registryTabs->setCurrentWidget(m_pages.institution);
    connect(m_registryTabs, &QTabWidget::currentChanged, this, &MainWindow::changeRegistryTab);
    connect(m_topTabs, &QTabWidget::currentChanged, this, &MainWindow::changeTopTab);
}

void MainWindow::changeTopTab(int index) {
    registries::runGuarded(m_dialogs, [&] {
        if (m_topTabs->widget(index) == m_pendingPage)
            m_pendingPage->load();
        else if (m_topTabs->widget(index) == m_hoursPage)
            m_hoursPage->load();
        else if (m_topTabs->widget(index) == m_qualityPage)
            m_qualityPage->load();
    });
}

bool MainWindow::generate(generation::Mode mode) {
    if (!db::mayWrite(m_role))
        return false;
    return m_generation->generate(mode);
}

void MainWindow::abortGeneration() {
    m_generation->abort();
}

QList<QWidget*> MainWindow::registryPagesInOrder() const {
    QList<QWidget*> pages;
    for (const registries::RegistryEntry& entry : m_pages.entries)
        pages << entry.page;
    return pages << m_periodTab;
}

void MainWindow::changeRegistryTab(int index) {
    for (QWidget* page : registryPagesInOrder()) {
        if (auto* registry = dynamic_cast<registries::RegistryPage*>(page))
            registry->returnToBrowsing();
    }
    // A tab whose rows cannot be read says so and keeps what it showed.
    if (auto* selected = dynamic_cast<registries::RegistryPage*>(m_registryTabs->widget(index)))
        registries::runGuarded(m_dialogs, [selected] { selected->load(); });
}

void MainWindow::applyRole(db::Role role) {
    m_role = role;
    QAction* users = action(QStringLiteral("CadastrarUsuarios1"));
    QAction* grade = action(QStringLiteral("Grade1"));
    for (const auto& [entry, allowed] :
         {std::pair{users, db::mayManageUsers(role)}, std::pair{grade, db::mayWrite(role)}}) {
        entry->setVisible(allowed);
        if (!allowed)
            m_hiddenWhileEditing.removeAll(entry); // stays hidden after an edit too
    }
    const bool writes = db::mayWrite(role);
    for (const registries::RegistryEntry& entry : std::as_const(m_pages.entries)) {
        for (auto* buttons : entry.page->findChildren<registries::RegistryButtons*>()) {
            buttons->setVisible(entry.writableBy(role));
            buttons->setEnabled(entry.writableBy(role));
        }
    }
    if (auto* store = m_periodTab->findChild<QToolButton*>(QStringLiteral("storePeriodButton")))
        store->setVisible(writes);
    m_viewMode->setEditable(writes);
}

void MainWindow::applyEditingState(bool editing, QWidget* editingTab) {
    if (editing && !db::mayWrite(m_role)) {
        // A double click on a grid still asks for editing: a consulting user only looks.
        for (QWidget* page : registryPagesInOrder()) {
            if (auto* registry = dynamic_cast<registries::RegistryPage*>(page))
                registry->returnToBrowsing();
        }
        m_dialogs.warning(QStringLiteral("Seu perfil (CONSULTA) permite consultar os cadastros, mas não alterá-los."));
        return;
    }
    for (QAction* action : m_hiddenWhileEditing)
        action->setVisible(!editing);
    for (int i = 0; i < m_registryTabs->count(); ++i)
        m_registryTabs->setTabVisible(i, !editing || m_registryTabs->widget(i) == editingTab);
    m_topTabs->setTabVisible(1, !editing);
    m_topTabs->setTabVisible(2, !editing);
    m_topTabs->setTabVisible(m_topTabs->indexOf(m_qualityPage), !editing);
    m_viewMode->setRegistryEditing(editing);
}

QAction* MainWindow::action(const QString& objectName) const {
    return findChild<QAction*>(objectName);
}

QString MainWindow::captionFor(const QString& period, const QString& year) {
    // The desktop adds the program's name after it (" — Zavonte").
    return QStringLiteral("Período/Semestre (") + period + QStringLiteral(") / Ano (") + year + QStringLiteral(")");
}

void MainWindow::updateCaption() {
    setWindowTitle(captionFor(m_periodTab->period(), m_periodTab->year()));
}

void MainWindow::leave() {
    if (!m_dialogs.question(QStringLiteral("Deseja sair da aplicação?")))
        return;
    m_leaving = true;
    if (!m_viewMode->isShowing())
        QSettings().setValue(geometryKey(), saveGeometry());
    close();
    emit leaveConfirmed();
}

void MainWindow::openUsers() {
    if (!db::mayManageUsers(m_role))
        return;
    UsersDialog users(m_database, m_dialogs, this);
    users.exec();
}

void MainWindow::openQualityWeights() {
    QualityWeightsDialog weights(m_database, m_dialogs, this);
    weights.exec();
}

void MainWindow::openCalculator() {
    if (!Calculator::start(m_settings.calculator()))
        m_dialogs.warning(QStringLiteral("Não foi possível abrir a calculadora!"));
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        updateCaption();
    QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The program is left through "1 - Sair" only.
    if (m_leaving)
        event->accept();
    else
        event->ignore();
}

} // namespace app
