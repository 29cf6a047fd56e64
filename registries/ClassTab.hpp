#pragma once

#include "db/ClassQueries.hpp"
#include "registries/ClassTeachersPage.hpp"
#include "registries/KeyComboBox.hpp"
#include "registries/LookupComboBox.hpp"
#include "registries/PagedRegistryTab.hpp"

namespace registries {

// "(8) Turma": the classes of the current period and year (TURMA) on "Dados" and the teacher of every subject
// load of the class's series on "Professor".
class ClassTab : public PagedRegistryTab {
    Q_OBJECT

public:
    explicit ClassTab(AppContext& context, QWidget* parent = nullptr);

    // The tab "(6) Série / Período", opened when the chosen series lacks its slots or its loads.
    void setSeriesTab(QWidget* seriesTab) { m_seriesTab = seriesTab; }
    ClassTeachersPage& teachersPage() { return *m_teachers; }

    void load() override;

signals:
    // The teachers' wanted hours may have changed: allocations were saved, or "Dados" was shown again.
    void wantedHoursChanged();

protected:
    void dataAlterar() override;
    void dataPageEntered() override;

private:
    void courseChosen(int key, const QString& name);
    void seriesChosen(int key, const QString& name);
    void fillSeries(int course);
    bool saveCheck();
    void sendToSeriesTab(const QString& message);
    QString period();
    QString year();

    LookupComboBox* m_courses;
    LookupComboBox* m_series;
    KeyComboBox* m_room;
    QList<db::SeriesChoice> m_seriesChoices;
    db::NamedKeys m_courseChoices;
    ClassTeachersPage* m_teachers;
    QWidget* m_seriesTab = nullptr;
};

} // namespace registries
