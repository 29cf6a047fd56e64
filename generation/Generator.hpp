#pragma once

#include "generation/GenerationOptions.hpp"
#include "generation/Result.hpp"
#include "generation/RoomAssignment.hpp"
#include "generation/Snapshot.hpp"
#include "generation/TimetableState.hpp"

namespace generation {

// A generation run over a snapshot: the class grids and work list, the first placement pass, the displacement
// passes (in DISTRIBUÍDA a first-fit pass instead), the search and the rooms of the lessons; the timetable it gives
// (Result.hpp) has the lessons placed, their rooms, the pending items and the cost. The snapshot must outlive the
// generator.
class Generator {
public:
    Generator(const Snapshot& snapshot, GenerationOptions options);

    bool hasClasses() const { return !m_state.grids().empty(); }
    TimetableState& state() { return m_state; }
    const TimetableState& state() const { return m_state; }

    void placeLessons();
    Result buildResult() const;
    Result run();

private:
    const Snapshot& m_snapshot;
    std::vector<DroppedLock> m_dropped;
    GenerationOptions m_options;
    TimetableState m_state;
    std::vector<std::string> m_reasons; // per work item, empty when placed
    std::vector<LessonRoom> m_rooms;
    bool m_stopped = false;
    std::optional<int> m_lessonsBound;
    std::optional<int> m_costBound;
};

} // namespace generation
