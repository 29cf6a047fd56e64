#pragma once

#include <memory>

#include <QList>
#include <QObject>
#include <QSize>

#include "ui/AppContext.hpp"

class QAction;
class QMainWindow;
class QTabWidget;

namespace reports {

class TimetableEditController;
class TimetableViewPage;

// The main window while a timetable view is shown: the window filling the screen, the view tab shown (with a
// button that closes it) and, while that tab is selected, the menu entries that do not act on the timetable
// hidden. Other tabs may be visited meanwhile; the view ends only by "Fechar visualização" or its tab's button.
class TimetableViewMode : public QObject {
    Q_OBJECT

public:
    static QString nothingGeneratedMessage() { return QStringLiteral("Ainda não existe GRADE pra exibição!"); }

    TimetableViewMode(registries::AppContext& context, QMainWindow& window, QTabWidget& topTabs,
                      TimetableViewPage& page, QList<QAction*> reducedMenu);
    ~TimetableViewMode() override;
    // The hand edits of the class view; nullptr on the teachers' view or without a stored generation.
    TimetableEditController* editing() const { return m_editing.get(); }

    // "4.1 Grade Completa dos Professores" and "4.2 Grade Individual dos Professores".
    // Whether the complete view offers its hand edits (not to a consulting user).
    void setEditable(bool editable) { m_editable = editable; }
    void showComplete();
    void showIndividual();
    // "4.3 Grade das Salas": each room's week.
    void showRooms();
    bool isShowing() const { return m_showing; }
    // "Fechar visualização" and the view tab's button: back to "Cadastros".
    void close();
    // After a generation: the view shows the new timetable (without moving to it).
    void refresh();
    // While a registry row is edited the view tab is hidden, as the other result tabs are.
    void setRegistryEditing(bool editing);

    // The view tab's caption says what it shows.
    static QString completeCaption() { return QStringLiteral("Grade Completa das Turmas"); }
    static QString individualCaption() { return QStringLiteral("Grade Individual dos Professores"); }
    static QString roomsCaption() { return QStringLiteral("Grade das Salas"); }
    static QString noRoomsMessage() {
        return QStringLiteral("A grade gerada não tem aulas com sala: cadastre as salas na aba (SALAS), diga de que "
                              "sala cada disciplina ou turma precisa e gere a grade de novo.");
    }

signals:
    void showingChanged(bool showing);

private:
    enum class View { Complete, Individual, Rooms };
    void show(View view);
    void build(View view);
    void enter();
    void leave();
    void changeTab(int index);
    void reduceMenu();
    void restoreMenu();

    registries::AppContext& m_context;
    QMainWindow& m_window;
    QTabWidget& m_topTabs;
    TimetableViewPage& m_page;
    QList<QAction*> m_reducedMenu;
    // The entries the view hid: only these come back when it ends (one hidden for the user's profile stays so).
    QList<QAction*> m_hiddenByView;
    QSize m_normalSize;
    QSize m_normalMinimum;
    bool m_showing = false;
    View m_view = View::Complete;
    std::unique_ptr<TimetableEditController> m_editing; // on the class view of a generated timetable
    bool m_editable = true;
};

} // namespace reports
