#pragma once

#include <vector>

#include "generation/QualityReport.hpp"
#include "generation/Snapshot.hpp"
#include "generation/StoredLessons.hpp"

namespace generation {

class TimetableState;

// One lesson as the evaluation sees it: the class (index in Snapshot::turmas), the load (index in the series'
// disciplinas), the day (Weekday) and the slot (index in the shift's slots by start time).
struct QualityLesson {
    int turma = 0;
    int load = 0;
    int day = 0;
    int slot = 0;
};

// The core: lessons of the snapshot's period and year. Lessons naming no class or load of the run are ignored.
QualityReport evaluateQuality(const Snapshot& snapshot, const std::vector<QualityLesson>& lessons);
// The timetable a run is building.
QualityReport evaluateQuality(const TimetableState& state);
// A stored timetable (or one about to be stored): each lesson is matched to its class by course, series, class name
// and shift, to its slot by the slot's text, and to the load by subject and teacher codes (names where a code is
// missing).
QualityReport evaluateQuality(const Snapshot& snapshot, const StoredLessons& timetable);

// Doubles a day's lessons of one load give: each run of consecutive slots of length k gives k / 2. A slot that
// breakBefore marks (by slot index; empty: none) starts a run of its own: the break stands between it and the one
// before.
int doublesOfRuns(std::vector<int> slots, const std::vector<char>& breakBefore = {});
// The slots ("HH:mm - HH:mm", in order) that begin later than the one before ends: a break lies between them. None
// when the school counts a double across the break.
std::vector<char> breaksBefore(const std::vector<std::string>& slotTexts, bool doubleAcrossBreak);

} // namespace generation
