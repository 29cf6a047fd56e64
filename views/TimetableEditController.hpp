#pragma once

#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "db/TimetableEditStore.hpp"
#include "generation/TimetableEditor.hpp"
#include "ui/AppContext.hpp"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QShortcut;
class QTableWidget;

namespace reports {

class TimetableViewPage;

// Hand edits on the class view: the page shows the editor's timetable; selecting a lesson holds it (its cells lit,
// every cell of its class green where it may go and red with the reason where it may not); a click, a drop or
// Enter on a cell moves it there (a swap, or after a question a displacement to the pending list); the panel beside
// the blocks lists the pending subjects to place, locks, removes and undoes. Every accepted edit is stored at once.
class TimetableEditController : public QObject {
    Q_OBJECT

public:
    // Nothing is editable when the period and year have no stored generation.
    static std::unique_ptr<TimetableEditController> open(registries::AppContext& context, TimetableViewPage& page,
                                                         int period, int year);
    ~TimetableEditController() override;

    const generation::TimetableEditor& editor() const { return *m_editor; }
    // What the mouse and the keyboard do, for the page and for tests.
    void holdAt(int grid, generation::CellRef cell);
    void holdPending(int item);
    void dropAt(int grid, generation::CellRef cell);
    void release();
    bool undo();
    bool redo();
    void toggleLock();
    void lockClass(bool locked);
    void removeHeld();
    // "Sala da aula": the held lesson goes to the room codSala, or the reason is said.
    void changeRoom(int codSala);
    QComboBox* roomBox() const { return m_room; }
    std::optional<generation::HeldLesson> held() const { return m_held; }
    int heldPending() const { return m_pending; }
    QTableWidget* gridWidget(int grid) const;
    QListWidget* pendingList() const { return m_pendingList; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TimetableEditController(registries::AppContext& context, TimetableViewPage& page, int period, int year,
                            db::StoredTimetable stored);
    void buildPanel();
    void render();
    void decorate();
    void computeVerdicts();
    // Stores the editor's timetable after an accepted edit; on a failure the edit is taken back.
    void commit(const generation::EditOutcome& outcome, bool undoing = false);
    void reload(const QString& message);
    // Stores the editor's timetable; after the session's first store only the rows that changed are written.
    void storeNow();
    int gridOf(QObject* watched) const;
    std::optional<generation::CellRef> cellAt(QTableWidget* table, const QPoint& position) const;
    void moveCursor(int rows, int days);
    void say(const QString& text);
    // The rooms the held lesson may be given, its own selected; disabled when none is held or it needs none.
    void showRooms();

    registries::AppContext& m_context;
    TimetableViewPage& m_page;
    int m_period;
    int m_year;
    db::StoredTimetable m_stored;
    std::optional<generation::Result> m_written; // what this session stored last, at m_stored.version
    std::unique_ptr<generation::TimetableEditor> m_editor;
    std::optional<generation::HeldLesson> m_held;
    int m_pending = -1;
    int m_heldGrid = -1;
    std::vector<generation::CellVerdict> m_verdicts;
    int m_cursorGrid = -1;
    generation::CellRef m_cursor;
    QPoint m_pressAt;
    QPointer<QWidget> m_panel;
    QPointer<QShortcut> m_undoKey;
    QPointer<QShortcut> m_redoKey;
    QListWidget* m_pendingList = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_undo = nullptr;
    QPushButton* m_redo = nullptr;
    QPushButton* m_lock = nullptr;
    QComboBox* m_room = nullptr;
};

} // namespace reports
