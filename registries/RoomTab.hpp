#pragma once

#include "registries/AvailabilityPage.hpp"
#include "registries/PagedRegistryTab.hpp"

class QComboBox;

namespace registries {

// "(9) Salas": the rooms (SALA) on "Dados", with their kind and how many classes each holds at once, and the slots
// each room cannot be used in on "Horários Indisponíveis".
class RoomTab : public PagedRegistryTab {
    Q_OBJECT

public:
    explicit RoomTab(AppContext& context, QWidget* parent = nullptr);

    void setShiftTab(QWidget* shiftTab) { m_shiftTab = shiftTab; }
    AvailabilityPage& unavailablePage() { return *m_unavailable; }
    QComboBox* kindBox() const { return m_kind; }

    void load() override;

private:
    QComboBox* m_kind;
    AvailabilityPage* m_unavailable;
    QWidget* m_shiftTab = nullptr;
};

// The kinds of room (TIPO_SALA and the rooms' own) as an editable list that takes capitals; the text stays typed.
void fillRoomKinds(QComboBox* box, db::Database& database);
QComboBox* roomKindBox(const QString& objectName);

} // namespace registries
