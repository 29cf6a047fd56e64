#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QWidget>

#include "db/AvailabilityStore.hpp"
#include "registries/AvailabilityModel.hpp"
#include "ui/AppContext.hpp"

class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace registries {

// What distinguishes the four availability grids.
struct AvailabilitySetup {
    db::AvailabilityTable table;
    QString subTabsName;              // "PageControl4", ...
    QString markAllName;              // "RadioButton1", ...
    QString unmarkAllName;            // "RadioButton2", ...
    std::array<QString, 3> helpTexts; // per shift: morning, afternoon, night
    bool followsMarks;                // series and subject: the sub-tab of the marked shift is always shown
};

// A weekly availability grid of one owner (series, subject or teacher): three sub-tabs "Matutino",
// "Vespertino" and "Noturno", each a grid of the shift's time slots by the seven weekdays with a check box per
// slot-day, a help text, and "Marcar Todos" / "Desmarcar Todos".
//
// The owner's tab places it on its grid page and:
//   - after its own Gravar inserted an owner: createAvailabilityRows(key) (a teacher: on both of its grids);
//   - when the grid page is entered: setOwner(key), setHeader(text), enter();
//   - wires its Alterar / Gravar / Desfazer to alter() / save() / undo() while the grid page is shown, and
//     follows editingChanged() to hide its own other page tabs and buttons;
//   - series only: setAlterCheck() for the check of subject rows; save() then writes the series' shift.
class AvailabilityGrid : public QWidget {
    Q_OBJECT

public:
    AvailabilityGrid(AppContext& context, AvailabilitySetup setup, QWidget* editingTab, QWidget* parent = nullptr);

    static AvailabilitySetup series();
    static AvailabilitySetup subject();
    static AvailabilitySetup teacherUnavailable();
    static AvailabilitySetup teacherUndesirable();
    static AvailabilitySetup roomUnavailable();
    static AvailabilitySetup meetingSlots();

    void setOwner(int key) { m_owner = key; }
    int owner() const { return m_owner; }
    void setHeader(const QString& text);
    void setAlterCheck(std::function<bool()> check) { m_alterCheck = std::move(check); }

    // Throws db::DbError; the owner's Gravar reports it like a failed save.
    void createAvailabilityRows(int owner);
    void loadAvailabilityGrids(int owner);
    void showAvailabilityGrid();
    std::optional<db::Shift> selectMarkedShift();
    void setAllDays(db::Shift shift, const QString& value);
    static int countMarkedSlots(db::Database& database, int seriesKey);

    // The grid page was entered: "Matutino", the marked shift where that applies, the grid shown.
    void enter();
    bool alter(); // Alterar
    bool save();  // Gravar
    void undo();  // Desfazer
    bool isEditing() const { return m_editing; }

    db::Shift activeShift() const;
    AvailabilityModel& model(db::Shift shift) { return *m_models[size_t(shift)]; }
    QTableView* view(db::Shift shift) const { return m_views[size_t(shift)]; }
    QTabWidget* subTabs() const { return m_subTabs; }
    QRadioButton* markAll() const { return m_markAll; }
    QRadioButton* unmarkAll() const { return m_unmarkAll; }
    QLabel* header() const { return m_header; }

signals:
    void editingChanged(bool editing);

private:
    void shiftChosen();
    void leaveEditing();
    void setRadiosEnabled(bool enabled);

    AppContext& m_context;
    AvailabilitySetup m_setup;
    db::AvailabilityStore m_store;
    QWidget* m_editingTab;
    int m_owner = 0;
    bool m_editing = false;
    bool m_switching = false;
    std::function<bool()> m_alterCheck;
    QLabel* m_header;
    QTabWidget* m_subTabs;
    std::array<AvailabilityModel*, 3> m_models{};
    std::array<QTableView*, 3> m_views{};
    QRadioButton* m_markAll;
    QRadioButton* m_unmarkAll;
};

} // namespace registries
