#pragma once

#include <string_view>
#include <vector>

#include "generation/Result.hpp"
#include "generation/Snapshot.hpp"

namespace generation {

// CABECALHO_INDIV laid out empty: for each shift (MATUTINO, VESPERTINO, NOTURNO) and each teacher with a lesson or
// a meeting in that shift, a title row and one row per slot of the shift.
std::vector<TeacherGridRow> buildTeacherGrids(const std::vector<ClassGridRow>& classRows,
                                              const std::vector<ShiftInfo>& shifts, int semPer, int ano,
                                              const std::vector<MeetingRow>& meetings = {});

// Copies every lesson into its teacher's row of the same shift and slot text.
void fillTeacherGrids(const std::vector<ClassGridRow>& classRows, std::vector<TeacherGridRow>& teacherRows);
// Writes each meeting into its participant's row of its shift and slot text: the meeting's name, with "REUNIÃO"
// where a lesson names its class.
void fillTeacherMeetings(const std::vector<MeetingRow>& meetings, std::vector<TeacherGridRow>& teacherRows);

// The text a meeting's cell carries where a lesson names its class.
inline constexpr std::string_view kMeetingCell = "REUNIÃO";

} // namespace generation
