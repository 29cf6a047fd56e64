#pragma once

#include <atomic>
#include <optional>

#include <QDateTime>
#include <QObject>

#include "generation/Mode.hpp"
#include "generation/Result.hpp"
#include "ui/AppContext.hpp"

namespace db {
class GenerationService;
}

namespace app {

class WaitWindow;

// The menu commands "3 - Grade": checks, the overwrite question, the run behind the wait window, storing the
// result and the closing message. The engine runs on a worker thread so that the window stays responsive.
class GenerationController : public QObject {
    Q_OBJECT

public:
    GenerationController(registries::AppContext& context, QWidget* mainWindow, WaitWindow& wait);

    // True when a timetable was generated and stored.
    bool generate(generation::Mode mode);
    // Before the views and reports of the current period and year: when the timetable this window generated
    // has since been replaced by another generation (another user's), says so once.
    void sayIfReplaced();
    void requestStop() { m_stop = true; }
    // The program is ending: a run in progress stops and stores nothing; no message is shown.
    void abort() {
        m_aborted = true;
        m_stop = true;
    }

    static QString overwriteQuestion(const QString& period, const QString& year);
    // What the mode does, in a menu entry's status tip and in the wait window.
    static QString modeExplanation(generation::Mode mode);
    // The closing message: how many lessons were placed and how many are pending.
    static QString outcomeMessage(const generation::RunSummary& summary);

signals:
    void generated();
    // Some lessons are pending: their list is to be shown.
    void pendingToShow();
    // The user wants to see the class timetables just generated.
    void classViewRequested();

private:
    generation::Result computeInBackground(db::GenerationService& service, int period, int year, generation::Mode mode);

    registries::AppContext& m_context;
    QWidget* m_mainWindow;
    WaitWindow& m_wait;
    std::atomic<bool> m_stop{false};
    struct OwnRun {
        int period;
        int year;
        QDateTime generatedAt;
    };
    std::optional<OwnRun> m_ownRun;
    bool m_aborted = false;
};

} // namespace app
