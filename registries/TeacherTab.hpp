#pragma once

#include <array>

#include "db/ShiftCapacity.hpp"
#include "registries/AvailabilityPage.hpp"
#include "registries/PagedRegistryTab.hpp"
#include "registries/TeacherSubjectsPage.hpp"

class QLabel;

namespace registries {

class FlagCheckBox;

// "(7) Professor": the teachers (PROFESSOR) with the lessons they want per shift on "Dados", the subjects each
// can teach on "Disciplinas" and the slots each cannot teach in on "Horários Inviáveis". The page of the
// undesirable slots exists, and its rows are made, but it is never shown.
class TeacherTab : public PagedRegistryTab {
    Q_OBJECT

public:
    explicit TeacherTab(AppContext& context, QWidget* parent = nullptr);

    void setShiftTab(QWidget* shiftTab) { m_shiftTab = shiftTab; }
    const db::ShiftCapacity& capacity() const { return m_capacity; }
    QLabel* capacityLabel(int shift) const { return m_capacityLabels[size_t(shift)]; }
    TeacherSubjectsPage& subjectsPage() { return *m_subjects; }
    AvailabilityPage& unavailablePage() { return *m_unavailable; }
    AvailabilityPage& undesirablePage() { return *m_undesirable; }

    void load() override;

private:
    void recountCapacity();
    bool saveCheck();

    db::ShiftCapacity m_capacity;
    std::array<QLabel*, 3> m_capacityLabels{};
    std::array<FlagCheckBox*, 3> m_shiftBoxes{};
    TeacherSubjectsPage* m_subjects;
    AvailabilityPage* m_unavailable;
    AvailabilityPage* m_undesirable;
    QWidget* m_shiftTab = nullptr;
};

} // namespace registries
