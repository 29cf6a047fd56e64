#pragma once

#include <QWidget>

#include "registries/RecordEditor.hpp"
#include "registries/RegistryButtons.hpp"

class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;

namespace registries {

class MaskedLineEdit;

// "(3) Turno": the weekday flags of the three shifts on "Dados", their lesson time slots on "Horários". The
// shifts are never created or deleted here; "Novo" and "Excluir" act on time slots only.
class ShiftTab : public QWidget, public RegistryPage {
    Q_OBJECT

public:
    explicit ShiftTab(AppContext& context, QWidget* parent = nullptr);

    // A time as the system's long time format writes it ("19:00:00").
    static QString longTime(const QTime& time);

    RecordEditor& shifts() { return *m_shifts; }
    RecordEditor& slotEditor() { return *m_slots; }
    RegistryButtons& buttons() { return *m_buttons; }
    QTabWidget* pages() const { return m_pages; }
    QTableView* shiftGrid() const { return m_shiftGrid; }
    QTableView* slotGrid() const { return m_slotGrid; }
    MaskedLineEdit* startField() const { return m_start; }
    MaskedLineEdit* endField() const { return m_end; }

    void returnToBrowsing() override;
    void load() override;

private:
    QWidget* buildDataPage();
    QWidget* buildSlotPage();
    bool onSlotPage() const;
    void pageChanged(int index);
    void shiftEditingChanged(bool editing);
    void slotEditingChanged(bool editing);
    void loadSlots();
    bool slotTimesGiven();
    void askSlotDelete();
    void updateCount();

    AppContext& m_context;
    RecordEditor* m_shifts;
    RecordEditor* m_slots;
    RegistryButtons* m_buttons;
    QTabWidget* m_pages;
    QWidget* m_dataPage;
    QWidget* m_slotPage;
    QWidget* m_days;
    QTableView* m_shiftGrid;
    QTableView* m_slotGrid;
    QLabel* m_count;
    QLabel* m_slotHeader;
    MaskedLineEdit* m_start;
    MaskedLineEdit* m_end;
};

} // namespace registries
