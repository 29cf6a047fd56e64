#pragma once

#include <functional>
#include <string>
#include <vector>

#include "generation/Snapshot.hpp"

namespace generation {

// A meeting as a timetable holds it: the slots it takes and its participants (teacher codes, sorted).
struct ScheduledMeeting {
    int meeting = 0; // index in Snapshot::reunioes
    std::vector<MeetingSlot> horarios;
    std::vector<int> teachers;
};

// The marked slots of a meeting's grid, Monday first, then by start and shift: the order candidates are tried in.
std::vector<MeetingSlot> slotsOf(const Meeting& meeting);
// The teachers who take part: every teacher not disabled, the teachers of the loads of the course's classes of the
// snapshot's period and year, or the chosen ones who are registered; sorted, each once.
std::vector<int> participantsOf(const Snapshot& snapshot, const Meeting& meeting);
// Whether the slot overlaps, on its day, one of the teacher's locked lessons; the locked lesson's class code is
// given back through lockedClass.
bool lockedLessonAt(const Snapshot& snapshot, int teacher, const MeetingSlot& slot, int* lockedClass = nullptr);

// What holding a meeting in a slot costs: for each participant, the weight of an undesirable slot when the teacher
// marked one overlapping it, and 1 when one of the teacher's classes has school then (a slot the teacher's lessons
// could have taken). schoolAt(teacher, slot) says the latter.
using SchoolAt = std::function<bool(int teacher, const MeetingSlot& slot)>;
int meetingSlotCost(const Snapshot& snapshot, const std::vector<int>& teachers, const MeetingSlot& slot,
                    const SchoolAt& schoolAt);

// The slots of every meeting of the snapshot: all of a fixed meeting's; of a meeting of candidates, the slots the
// stored timetable gave it when set, else the necessarios cheapest candidates no participant has a locked lesson
// in (ties: the earlier candidate). The same snapshot always gives the same slots.
std::vector<ScheduledMeeting> scheduleMeetings(const Snapshot& snapshot, const SchoolAt& schoolAt);

// What contradicts the meetings before a generation, one Portuguese line each naming the meeting, the teacher and
// the slot: a participant's locked lesson in a fixed slot, fewer free candidates than the meeting needs.
std::vector<std::string> meetingConflicts(const Snapshot& snapshot);

// "Segunda 07:00 - 07:50 (MATUTINO)".
std::string meetingSlotText(const MeetingSlot& slot);

} // namespace generation
