#include "app/GenerationController.hpp"

#include <exception>
#include <thread>

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>

#include "app/WaitWindow.hpp"
#include "db/GenerationService.hpp"
#include "ui/Guarded.hpp"

namespace app {

GenerationController::GenerationController(registries::AppContext& context, QWidget* mainWindow, WaitWindow& wait)
    : QObject(mainWindow)
    , m_context(context)
    , m_mainWindow(mainWindow)
    , m_wait(wait) {
    connect(&m_wait, &WaitWindow::stopRequested, this, &GenerationController::requestStop);
}

QString GenerationController::overwriteQuestion(const QString& period, const QString& year) {
    return QStringLiteral("Já existe uma GRADE gerada com o Período/Semestre (") + period +
           QStringLiteral(") e Ano (") + year +
           QStringLiteral(").\r\n\r\nCaso deseje alterar o Período/Semestre e Ano, selecione a ABA Período / "
                          "Ano Grade para fazer as alterações.\r\n\r\n<< SIM >>  para sobrescrever a GRADE!\r"
                          "<< NÃO >> para Sair!");
}

QString GenerationController::modeExplanation(generation::Mode mode) {
    switch (mode) {
    case generation::Mode::Geminada:
        return QStringLiteral("GEMINADA: todas as aulas de cada disciplina num só bloco de horários seguidos, num "
                              "mesmo dia.");
    case generation::Mode::NaoGeminada:
        return QStringLiteral("NÃO GEMINADA: as aulas de cada disciplina em pares, na segunda e na quarta ou na "
                              "terça e na quinta.");
    case generation::Mode::Distribuida:
        return QStringLiteral("DISTRIBUÍDA: aulas simples e duplas de cada disciplina, em dias diferentes.");
    }
    return {};
}

QString GenerationController::outcomeMessage(const generation::RunSummary& summary) {
    const int pending = summary.lessons - summary.lessonsPlaced;
    const QString placed = db::GenerationService::lessonsPlacedText(summary.lessonsPlaced, summary.lessons);
    QString stopped;
    if (summary.stopped)
        stopped = QStringLiteral(" (busca interrompida)");
    // What the generation proved: the most lessons that can be placed, and the least cost possible.
    if (const QString bound = db::GenerationService::lessonsBoundText(summary); !bound.isEmpty())
        stopped += QStringLiteral("; ") + bound;
    if (const QString bound = db::GenerationService::costBoundText(summary.cost, summary.costBound); !bound.isEmpty())
        stopped += QStringLiteral(".\r\nCusto da grade: %1; ").arg(summary.cost) + bound;
    if (pending <= 0)
        return QStringLiteral("Grade horária gerada com Sucesso!\r\n\r\n") + placed + stopped +
               QStringLiteral(".\r\n\r\nDeseja visualizar a grade das turmas?\r\n\r\n<< SIM >> para visualizar a "
                              "grade\r<< NÃO >> para continuar");
    const QString pendingText =
        pending == 1 ? QStringLiteral("1 aula pendente") : QStringLiteral("%1 aulas pendentes").arg(pending);
    const QString head = summary.lessonsPlaced == 0 ? QStringLiteral("Nenhuma aula foi alocada na grade horária!")
                                                    : QStringLiteral("Grade horária gerada com pendências.");
    return head + QStringLiteral("\r\n\r\n") + placed + QStringLiteral(", ") + pendingText + stopped +
           QStringLiteral(".\r\n\r\nAs disciplinas pendentes e o motivo de cada uma estão na aba \"Disciplinas "
                          "Pendentes\", aberta a seguir.");
}

void GenerationController::sayIfReplaced() {
    if (!m_ownRun || m_ownRun->period != m_context.periodSelection.period().toInt() ||
        m_ownRun->year != m_context.periodSelection.year().toInt())
        return;
    std::optional<QDateTime> at;
    // The view itself reports what it cannot read.
    if (!registries::runQuietly(
            [&] { at = db::GenerationService(m_context.database).generatedAt(m_ownRun->period, m_ownRun->year); }))
        return;
    if (at && *at == m_ownRun->generatedAt)
        return;
    m_ownRun.reset();
    m_context.dialogs.warning(
        at ? QStringLiteral("A grade que você gerou foi substituída por outra geração, feita depois por outro usuário "
                            "em %1. O que aparece agora é a grade dessa geração.")
                 .arg(at->toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm")))
           : QStringLiteral("A grade que você gerou foi apagada por outro usuário."));
}

bool GenerationController::generate(generation::Mode mode) {
    const QString periodText = m_context.periodSelection.period();
    const QString yearText = m_context.periodSelection.year();
    const int period = periodText.toInt();
    const int year = yearText.toInt();
    db::GenerationService service(m_context.database);
    bool hasClasses = false;
    // A database that cannot be read is not a school without classes: the failure is said as it is.
    if (!registries::runGuarded(
            m_context.dialogs, [&] { hasClasses = service.hasClassesToGenerate(period, year); },
            [](const db::DbError& error) {
                return error.isConnectionLost()
                           ? error.message()
                           : QStringLiteral("Não foi possível ler as turmas do banco de dados: ") + error.userText();
            }))
        return false;
    if (!hasClasses) {
        m_context.dialogs.warning(db::GenerationService::noClassesText());
        return false;
    }
    bool registered = false;
    // Not knowing whether a timetable would be overwritten, nothing is generated.
    if (!registries::runGuarded(
            m_context.dialogs, [&] { registered = service.hasStoredTimetable(period, year); },
            [](const db::DbError& error) { return error.userText(); }))
        return false;
    QStringList conflicts;
    if (!registries::runGuarded(
            m_context.dialogs, [&] { conflicts = service.ruleConflicts(period, year, mode); },
            [](const db::DbError& error) { return error.userText(); }))
        return false;
    if (!conflicts.isEmpty()) {
        m_context.dialogs.warning(db::GenerationService::ruleConflictsText(conflicts));
        return false;
    }
    if (registered && !m_context.dialogs.question(overwriteQuestion(periodText, yearText)))
        return false;

    m_mainWindow->hide();
    m_wait.setPurpose(modeExplanation(mode));
    m_wait.setStopVisible(true);
    m_wait.setDetail(QStringLiteral("Preparando a grade..."));
    m_wait.showCentred();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    bool stored = false;
    QString lostConnection;
    generation::RunSummary summary;
    std::vector<generation::DroppedLock> dropped;
    try {
        const generation::Result result = computeInBackground(service, period, year, mode);
        summary = result.summary;
        dropped = result.fixacoesDescartadas;
        if (m_aborted) {
            m_wait.hide();
            return false;
        }
        m_wait.setDetail(QStringLiteral("Gravando a grade..."));
        m_wait.stopButton()->setEnabled(false);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        service.store(result, period, year, mode);
        stored = true;
        m_ownRun.reset();
        if (const auto at = service.generatedAt(period, year))
            m_ownRun = OwnRun{period, year, *at};
    } catch (const db::DbError& error) {
        if (error.isConnectionLost())
            lostConnection = QStringLiteral("\r\r") + error.message();
    } catch (const std::exception&) {
    }
    m_wait.setDetail({});
    m_wait.setPurpose({});
    m_wait.setStopVisible(false);
    m_wait.hide();
    m_mainWindow->show();
    if (!stored) {
        // Nothing of the run was kept: the previous timetable of the period and year is intact.
        m_context.dialogs.warning(QStringLiteral("Não foi possível efetuar a gravação da grade!") + lostConnection);
        return false;
    }
    emit generated();
    if (!dropped.empty()) {
        QString lines;
        for (const generation::DroppedLock& lock : dropped)
            lines += QStringLiteral("\r\n  ") + db::GenerationService::droppedLockText(lock);
        m_context.dialogs.warning(QStringLiteral("Aulas fixadas que os cadastros não permitem mais foram liberadas "
                                                 "e geradas de novo:") +
                                  lines);
    }
    if (summary.lessonsPlaced < summary.lessons) {
        m_context.dialogs.warning(outcomeMessage(summary));
        emit pendingToShow();
    } else if (m_context.dialogs.question(outcomeMessage(summary))) {
        emit classViewRequested();
    }
    return true;
}

generation::Result GenerationController::computeInBackground(db::GenerationService& service, int period, int year,
                                                             generation::Mode mode) {
    m_stop = m_aborted;
    generation::GenerationOptions options;
    options.mode = mode;
    options.searchSeconds = m_context.settings.searchSeconds();
    options.stop = &m_stop;
    QPointer<WaitWindow> wait(&m_wait);
    options.progress = [wait](std::string_view phase, int placed, int total) {
        const QString text = QString::fromUtf8(phase.data(), qsizetype(phase.size())) + QStringLiteral("\n") +
                             db::GenerationService::lessonsPlacedText(placed, total);
        QMetaObject::invokeMethod(
            qApp,
            [wait, text] {
                if (wait)
                    wait->setDetail(text);
            },
            Qt::QueuedConnection);
    };
    // The service reads the registries here, on the thread that owns the connection; only the engine runs on the
    // worker.
    const auto onWorker = [](const std::function<generation::Result()>& run) {
        generation::Result result;
        std::exception_ptr failure;
        QEventLoop loop;
        std::thread worker([&] {
            try {
                result = run();
            } catch (...) {
                failure = std::current_exception();
            }
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec(); // user input stays on: "Parar" must be clickable
        worker.join();
        if (failure)
            std::rethrow_exception(failure);
        return result;
    };
    return service.compute(period, year, options, onWorker);
}

} // namespace app
