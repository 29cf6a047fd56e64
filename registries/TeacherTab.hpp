#pragma once

#include <array>

#include "registries/AvailabilityPage.hpp"
#include "registries/PagedRegistryTab.hpp"
#include "registries/TeacherSubjectsPage.hpp"
#include "registries/TeacherWeekPage.hpp"
#include "schoolfile/ShiftCapacity.hpp"

class QLabel;

namespace registries {

class FlagCheckBox;

// "(7) Professor": the teachers (PROFESSOR) with the lessons they want per shift on "Dados", the subjects each
// can teach on "Disciplinas", the slots each cannot teach in on "Horários Inviáveis", the slots each would rather
// not teach in on "Horários Indesejáveis" and the days a week each wishes to come in on "Semana". The last two are
// wishes the generator weighs, not rules.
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
    TeacherWeekPage& weekPage() { return *m_week; }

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
    TeacherWeekPage* m_week;
    QWidget* m_shiftTab = nullptr;
};

} // namespace registries
