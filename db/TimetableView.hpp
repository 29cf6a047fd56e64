#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "db/TimetableRows.hpp"
#include "generation/StoredLessons.hpp"

namespace db {

// A stored timetable as the screens, the printed and published forms and the quality read it: the classes with
// their weeks and the lessons in them (generation::StoredLessons), the teachers' weeks and hours as stored, the
// meetings, the pending items with why, and the cost bound of the generation. TimetableStore::view reads it from
// the tables; timetableView makes it from the rows a timetable is about to be stored as (what an edit shows before
// it is stored). Plain C++.
struct TimetableView : generation::StoredLessons {
    std::vector<TeacherGridRow> teacherRows;      // CABECALHO_INDIV, in layout order
    std::vector<TeacherHoursRow> teacherHours;    // CONTAB_HORAS_PROF, by teacher
    std::vector<std::string> teachers;            // the teachers the teachers' view lays out, in name order
    std::vector<generation::MeetingRow> meetings; // REUNIAO_GRADE
    std::vector<WorkItemRow> pending;             // the items of the work list not placed, with why
    std::optional<int> costBound;                 // no timetable of the generation's data costs less; unset: unknown

    bool empty() const { return classes.empty(); }
};

// The registered classes by course, name, series and shift: their codes (TURMA.COD).
using ClassCodes = std::map<std::tuple<std::string, std::string, std::string, std::string>, int>;

// The view of the rows of a timetable: the weeks and lessons from the class rows (a week under each title row),
// each lesson given its room (by series, class name, shift, day and slot, blanks aside) and its lock (from
// `fixadas`, by class code, subject, day and slot, or from the row's own flag).
TimetableView timetableView(const TimetableRows& rows, const ClassCodes& classCodes = {});

} // namespace db
