#include <algorithm>
#include <unordered_map>

#include "db/TimetableRows.hpp"
#include "generation/ShiftSlots.hpp"
#include "generation/Text.hpp"

namespace db {

using generation::cutUtf8;
using generation::kDayCount;
using generation::kDayNames;
using generation::kHeaderHorario;
using generation::kMondayFirst;
using generation::kShiftOrder;
using generation::MeetingRow;
using generation::ShiftInfo;
using generation::TimeSlot;
using generation::trim;

namespace {

// The class a teacher's lesson is given to, as the teacher's sheet names it: the series and the class's own name
// ("6º ANO - 6º A"; the name alone when it holds the series already), within the 50 characters of the column.
std::string classOfLesson(const ClassGridRow& lesson) {
    const std::string series = trim(lesson.seriePeriodo);
    const std::string name = trim(lesson.nivelCurso);
    if (name.empty())
        return series;
    if (generation::nameHoldsSeries(series, name))
        return cutUtf8(name, 50);
    return cutUtf8(series + " - " + name, 50);
}

std::string rowKey(const std::string& teacher, const std::string& shift, const std::string& horario) {
    return teacher + '\x1f' + shift + '\x1f' + horario;
}

TeacherGridRow teacherRow(const std::string& teacher, std::string_view shift, std::string horario, int semPer,
                          int ano) {
    TeacherGridRow row;
    row.horario = std::move(horario);
    row.professor = teacher;
    row.turno = shift;
    row.semPer = semPer;
    row.ano = ano;
    return row;
}

} // namespace

std::vector<TeacherGridRow> buildTeacherGrids(const std::vector<ClassGridRow>& classRows,
                                              const std::vector<ShiftInfo>& shifts, int semPer, int ano,
                                              const std::vector<MeetingRow>& meetings) {
    std::vector<TeacherGridRow> rows;
    for (std::string_view shift : kShiftOrder) {
        std::vector<std::string> teachers;
        for (const ClassGridRow& row : classRows)
            if (row.turno == shift)
                for (const std::string& name : row.prof)
                    if (!name.empty())
                        teachers.push_back(name);
        for (const MeetingRow& meeting : meetings)
            if (meeting.turno == shift && !meeting.professor.empty())
                teachers.push_back(meeting.professor);
        std::sort(teachers.begin(), teachers.end());
        teachers.erase(std::unique(teachers.begin(), teachers.end()), teachers.end());
        const std::vector<TimeSlot> slots = generation::slotsOfShift(shifts, shift);
        for (const std::string& teacher : teachers) {
            TeacherGridRow title = teacherRow(teacher, shift, std::string(kHeaderHorario), semPer, ano);
            for (int day = 0; day < kDayCount; ++day)
                title.dias[day] = kDayNames[day];
            title.dias[generation::Domingo] = "Domingo - " + std::string(shift);
            rows.push_back(std::move(title));
            for (const TimeSlot& slot : slots)
                rows.push_back(
                    teacherRow(teacher, shift, generation::slotText(slot.horaInicial, slot.horaFinal), semPer, ano));
        }
    }
    return rows;
}

void fillTeacherGrids(const std::vector<ClassGridRow>& classRows, std::vector<TeacherGridRow>& teacherRows) {
    std::unordered_map<std::string, std::vector<std::size_t>> rowsByKey;
    for (std::size_t i = 0; i < teacherRows.size(); ++i)
        if (teacherRows[i].horario != kHeaderHorario)
            rowsByKey[rowKey(teacherRows[i].professor, teacherRows[i].turno, teacherRows[i].horario)].push_back(i);
    for (const ClassGridRow& lesson : classRows) {
        if (lesson.horario == kHeaderHorario)
            continue;
        for (int day : kMondayFirst) {
            if (lesson.prof[day].empty())
                continue;
            const auto found = rowsByKey.find(rowKey(lesson.prof[day], lesson.turno, lesson.horario));
            if (found == rowsByKey.end())
                continue;
            for (std::size_t index : found->second) {
                TeacherGridRow& row = teacherRows[index];
                row.dias[day] = lesson.dias[day];
                row.periodo[day] = classOfLesson(lesson);
                row.curso[day] = lesson.curso;
                row.prof[day] = lesson.prof[day];
                row.siglaDisc[day] = lesson.siglaDisc[day];
                row.siglaCur[day] = lesson.siglaCurso;
                row.turno = lesson.turno;
            }
        }
    }
}

void fillTeacherMeetings(const std::vector<MeetingRow>& meetings, std::vector<TeacherGridRow>& teacherRows) {
    if (meetings.empty())
        return;
    std::unordered_map<std::string, std::vector<std::size_t>> rowsByKey;
    for (std::size_t i = 0; i < teacherRows.size(); ++i)
        if (teacherRows[i].horario != kHeaderHorario)
            rowsByKey[rowKey(teacherRows[i].professor, teacherRows[i].turno, teacherRows[i].horario)].push_back(i);
    for (const MeetingRow& meeting : meetings) {
        const auto found = rowsByKey.find(rowKey(meeting.professor, meeting.turno, meeting.horario));
        if (found == rowsByKey.end())
            continue;
        for (std::size_t index : found->second) {
            TeacherGridRow& row = teacherRows[index];
            row.dias[meeting.day] = cutUtf8(meeting.reuniao, 80);
            row.periodo[meeting.day] = std::string(kMeetingCell);
            row.curso[meeting.day].clear();
            row.prof[meeting.day] = meeting.professor;
            row.siglaDisc[meeting.day].clear();
            row.siglaCur[meeting.day].clear();
        }
    }
}

} // namespace db
