#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "generation/Result.hpp"
#include "generation/RoomNeeds.hpp"
#include "generation/TimetableState.hpp"

namespace generation {

// Why a subject of a class is pending when its series gives it no teacher.
inline constexpr std::string_view kNoTeacherReason =
    "nenhum professor foi escolhido para a disciplina; escolha um e gere a grade de novo";

// The timetable the state holds: its classes and their weeks, the work list with the reasons of its pending items
// (by item; empty when placed), the subjects no teacher gives (pending too, with kNoTeacherReason: they have no work
// item, nothing to place), the lessons with their cells, locks and blocks, the summary, the cost and the locks.
// No lesson has a room yet (setLessonRooms).
Result buildTimetableResult(const TimetableState& state, const std::vector<std::string>& reasons);
// The meetings the timetable holds: each slot of each meeting, once per participant.
std::vector<MeetingRow> meetingRows(const TimetableState& state);
// Gives the lessons their rooms (the rooms' indices are those of the snapshot).
void setLessonRooms(Result& result, const std::vector<LessonRoom>& rooms);

} // namespace generation
