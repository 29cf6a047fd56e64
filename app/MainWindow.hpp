#pragma once

#include <memory>

#include <QMainWindow>

#include "db/Roles.hpp"
#include "generation/Mode.hpp"
#include "registries/RegistryPages.hpp"
#include "ui/AppContext.hpp"

class QTabWidget;

namespace registries {
class PeriodYearTab;
}
namespace reports {
class TimetableViewMode;
}

namespace app {

class WaitWindow;
class GenerationController;
class PendingSubjectsPage;
class TeacherHoursPage;
class QualityPage;

// The main window: the tabs of every registry and result, and the main menu.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(db::Database& database, const db::Settings& settings, registries::Dialogs& dialogs,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    registries::AppContext& context() { return *m_context; }
    QTabWidget* topTabs() const { return m_topTabs; }
    QTabWidget* registryTabs() const { return m_registryTabs; }
    registries::PeriodYearTab* periodTab() const { return m_periodTab; }
    const registries::RegistryPages& registryPages() const { return m_pages; }
    WaitWindow* waitWindow() const { return m_wait; }
    QAction* action(const QString& objectName) const;

    // "Zavonte - Período/Semestre (p) / Ano (a)" from the period tab's lists.
    void updateCaption();
    // "1 - Sair": asks, and on Yes closes the window and emits leaveConfirmed().
    void leave();
    void openCalculator();
    void openQualityWeights();
    // "2 - Cadastrar Usuários": the users window, modal.
    void openUsers();
    // "3.1" and "3.2": generates the timetable of the current period and year.
    bool generate(generation::Mode mode);
    // The program is ending (a termination signal): a generation in progress stops without storing anything.
    void abortGeneration();
    PendingSubjectsPage* pendingPage() const { return m_pendingPage; }
    TeacherHoursPage* hoursPage() const { return m_hoursPage; }
    QualityPage* qualityPage() const { return m_qualityPage; }

    static QString captionFor(const QString& period, const QString& year);
    // Where the window's size and place are kept between runs (the user's settings, not Configuracao.ini).
    static QString geometryKey() { return QStringLiteral("janela/principal"); }

    // What the user who logged in may do: the menu entries and buttons of everything else are hidden (the
    // server refuses those writes as well). Everything is allowed until a role is applied.
    void applyRole(db::Role role);
    db::Role role() const { return m_role; }

signals:
    void leaveConfirmed();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void buildTabs();
    void applyEditingState(bool editing, QWidget* editingTab);
    void changeRegistryTab(int index);
    void changeTopTab(int index);
    QList<QWidget*> registryPagesInOrder() const;

    db::Database& m_database;
    const db::Settings& m_settings;
    registries::Dialogs& m_dialogs;
    registries::EditingState m_editing;
    std::unique_ptr<registries::AppContext> m_context;
    QTabWidget* m_topTabs = nullptr;
    QTabWidget* m_registryTabs = nullptr;
    registries::PeriodYearTab* m_periodTab = nullptr;
    registries::RegistryPages m_pages;
    WaitWindow* m_wait = nullptr;
    PendingSubjectsPage* m_pendingPage = nullptr;
    TeacherHoursPage* m_hoursPage = nullptr;
    QualityPage* m_qualityPage = nullptr;
    GenerationController* m_generation = nullptr;
    reports::TimetableViewMode* m_viewMode = nullptr;
    QList<QAction*> m_hiddenWhileEditing;
    QAction* m_closeView = nullptr;
    bool m_leaving = false;
    db::Role m_role = db::Role::Administrador;
};

} // namespace app
