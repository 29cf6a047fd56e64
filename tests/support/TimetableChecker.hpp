#pragma once

#include <map>
#include <string>
#include <vector>

#include "db/TimetableRows.hpp"
#include "generation/Mode.hpp"
#include "generation/Result.hpp"
#include "generation/Snapshot.hpp"

namespace generation {

// Checks a generated timetable against the registries, independently of how it was made: class blocks laid out
// with the shift's slots, "Não Letivo" exactly where the series has no lesson, lessons only in school cells, every
// placed item with exactly its lessons in its own class in one shape of the mode, pending items without lessons,
// tied subjects starting at marked slots, no lesson in a slot overlapping one where the teacher is unavailable, and
// no teacher (by code) in two lessons of one day whose slots overlap in time, whatever their shifts, and every
// requirement of the school's rules (a teacher's lessons per day, in a row, on a day with any, the rest between
// days; a subject off its avoided slots). Rooms: every lesson that needs one (the load's room, else a room of the
// load's or subject's kind, else the class's own room) has exactly one of those, no other lesson has any, no room
// is used in a slot overlapping one where it is unavailable, and no room holds more lessons at any minute than its
// capacity. Meetings: each has its grid's slots (or as many of them as it needs), every participant in each, and no
// participant teaches in a slot overlapping one of them. Returns one line per broken rule; empty when the timetable is
// sound.
class TimetableChecker {
public:
    TimetableChecker(const Snapshot& snapshot, Mode mode);
    std::vector<std::string> check(const Result& result) const { return check(db::timetableRows(result)); }
    // The timetable as its rows are stored.
    std::vector<std::string> check(const db::TimetableRows& tables) const;

private:
    void checkDayRequirements(
        const std::map<std::pair<int, int>, std::vector<std::pair<std::string, std::string>>>& teacherSlots,
        std::vector<std::string>& problems) const;

    struct Lesson {
        const ClassInfo* turma = nullptr;
        int day = 0;
        std::string horario;
        int codDisc = 0;
        int codProf = 0;
        std::string where;
    };
    void checkRooms(const db::TimetableRows& tables, const std::vector<Lesson>& lessons,
                    std::vector<std::string>& problems) const;
    void checkMeetings(const db::TimetableRows& tables, const std::vector<Lesson>& lessons,
                       std::vector<std::string>& problems) const;
    const Snapshot& m_snapshot;
    Mode m_mode;
};

} // namespace generation
