#pragma once

#include <QWidget>

#include "app/ResultGrid.hpp"
#include "ui/AppContext.hpp"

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

} // namespace app
