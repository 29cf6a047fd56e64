#pragma once

#include "registries/AvailabilityPage.hpp"
#include "registries/LookupComboBox.hpp"
#include "registries/PagedRegistryTab.hpp"
#include "registries/SeriesLoadsPage.hpp"

namespace registries {

// "(6) Série / Período": the series of each course (SERIE_MODULO) on "Dados", the slots in which each has
// lessons on "Horários" and its weekly subject loads on "Disciplinas".
class SeriesTab : public PagedRegistryTab {
    Q_OBJECT

public:
    explicit SeriesTab(AppContext& context, QWidget* parent = nullptr);

    AvailabilityPage& hoursPage() { return *m_hours; }
    SeriesLoadsPage& loadsPage() { return *m_loads; }

    void load() override;
    void returnToBrowsing() override;

protected:
    // The grid may have written the series' shift meanwhile: the row on screen follows, so that a later save
    // of the series keeps it.
    void dataPageEntered() override;

private:
    void courseChosen(int key, const QString& name);
    bool gridMayChange();
    QString header();

    LookupComboBox* m_courses;
    AvailabilityPage* m_hours;
    SeriesLoadsPage* m_loads;
};

} // namespace registries
