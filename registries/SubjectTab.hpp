#pragma once

#include "registries/AvailabilityPage.hpp"
#include "registries/PagedRegistryTab.hpp"

class QComboBox;

namespace registries {

// "(4) Disciplina": the subjects (DISCIPLINAS) on "Dados" and the slots each must be given in on "Horários".
class SubjectTab : public PagedRegistryTab {
    Q_OBJECT

public:
    explicit SubjectTab(AppContext& context, QWidget* parent = nullptr);

    // The tab "(3) Turno", opened instead when no shift has time slots.
    void setShiftTab(QWidget* shiftTab) { m_shiftTab = shiftTab; }
    AvailabilityPage& hoursPage() { return *m_hours; }

    void load() override;

private:
    AvailabilityPage* m_hours;
    QComboBox* m_roomKind;
    QWidget* m_shiftTab = nullptr;
};

} // namespace registries
