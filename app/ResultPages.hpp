#pragma once

#include <optional>

#include <QWidget>

#include "app/ResultGrid.hpp"
#include "generation/QualityReport.hpp"
#include "ui/AppContext.hpp"

class QLabel;
class QPushButton;

namespace app {

// "Disciplinas Pendentes": the work items that could not be placed.
class PendingSubjectsPage : public QWidget {
    Q_OBJECT

public:
    explicit PendingSubjectsPage(registries::AppContext& context, QWidget* parent = nullptr);
    void load();
    ResultGrid* grid() const { return m_grid; }

private:
    registries::AppContext& m_context;
    ResultGrid* m_grid;
};

// "Carga horária desejada Vs Gerada": generated hours above, wanted hours below.
class TeacherHoursPage : public QWidget {
    Q_OBJECT

public:
    explicit TeacherHoursPage(registries::AppContext& context, QWidget* parent = nullptr);
    void load();
    ResultGrid* generatedGrid() const { return m_generated; }
    ResultGrid* wantedGrid() const { return m_wanted; }

private:
    registries::AppContext& m_context;
    ResultGrid* m_generated;
    ResultGrid* m_wanted;
};

// "Qualidade da grade": per teacher the days wished for and given, idle slots, missing doubles and lessons in
// undesirable slots of the stored timetable, the totals and the weighted cost; "Relatório (PDF)..." prints it.
class QualityPage : public QWidget {
    Q_OBJECT

public:
    explicit QualityPage(registries::AppContext& context, QWidget* parent = nullptr);
    void load();
    ResultGrid* grid() const { return m_grid; }
    QLabel* totalsLabel() const { return m_totals; }
    const std::optional<generation::QualityReport>& report() const { return m_report; }
    // Writes the printed report into the file; false (after a message) when it cannot.
    bool saveReport(const QString& path);

private:
    void askAndSaveReport();

    registries::AppContext& m_context;
    ResultGrid* m_grid;
    QLabel* m_totals;
    QPushButton* m_reportButton;
    std::optional<generation::QualityReport> m_report;
};

} // namespace app
