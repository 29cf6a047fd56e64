#pragma once

#include <optional>
#include <string>
#include <vector>

#include "generation/GenerationOptions.hpp"
#include "generation/SearchModel.hpp"
#include "generation/TimetableState.hpp"
#include "generation/search/Solver.hpp"

namespace generation {

// The search after the passes: pending items take room by moving placed ones (the search's ejection chains), and
// the best timetable found is written back into the state. Where lessons need rooms it chooses them too, never
// more classes in a room than it holds nor in a slot it is unavailable (SearchModel). It never ends with fewer
// lessons than it started with, but for the passes' lessons that found no room, and every lesson it writes passes the
// state's checks at that moment. It also names why each item left is pending.
class SearchPhase {
public:
    SearchPhase(TimetableState& state, const GenerationOptions& options);

    // DISTRIBUÍDA's first pass: each item in the work list's order takes the first blocks that fit, doubles first.
    void placeFirstFit();
    // Stops when nothing is pending, nothing more can fit, at the time limit or at the stop flag.
    void run();

    // Per work item: why it is pending, empty when placed.
    const std::vector<std::string>& reasons() const { return m_reasons; }
    search::StopReason stopReason() const { return m_stopReason; }
    // No timetable places more lessons; no timetable with as many lessons costs less (unset: not computed).
    std::optional<int> lessonsBound() const { return m_lessonsBound; }
    std::optional<int> costBound() const { return m_costBound; }
    // The rooms of the lessons the search placed, when it ran to its end: set also when no lesson needs one.
    const std::optional<std::vector<LessonRoom>>& rooms() const { return m_rooms; }

private:
    // Writes the choices that differ from the state's; on a refused lesson puts the state back and returns false.
    bool apply(const search::Assignment& target, const search::Assignment& current);
    void setReasons(const search::Assignment& assignment, const std::vector<std::string>& reasons);
    // The placement search keeps the requirements on the teachers' days but the least lessons of a day; the quality
    // step sees them only as a heavy cost. What is left broken is taken out here (an item at a time, the shortest of
    // the teacher's on that day, pending with the rule it would break), and the pending items then go back wherever
    // they break none.
    void keepRequirements();
    // Whether the item would fit where the other lessons leave its class and teacher free: its room is what is
    // missing.
    bool onlyRoomMissing(const search::Assignment& assignment, int problemItem) const;

    TimetableState& m_state;
    const GenerationOptions& m_options;
    SearchModel m_model;
    std::vector<std::string> m_reasons;
    search::StopReason m_stopReason = search::StopReason::Stopped;
    std::optional<int> m_lessonsBound;
    std::optional<int> m_costBound;
    std::optional<std::vector<LessonRoom>> m_rooms;
};

} // namespace generation
