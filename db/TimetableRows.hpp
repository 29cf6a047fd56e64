#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/Result.hpp"
#include "generation/Snapshot.hpp"

namespace db {

// The rows a timetable is stored as, made from the engine's timetable (generation::Result): the six timetable
// tables and the lessons' rooms, each vector in insertion order (the storage gives COD_AUTO, or COD, in that order).
// Day arrays are indexed by Weekday (Sunday first) whatever the column order of the table. Plain C++: the engine's
// tests read them too.

using generation::DayTexts;

// A row of a class's week (CABECALHO): the slot, the subject of each day, the class it belongs to and each day's
// teacher and codes. Read back, a stored timetable is a TimetableView (TimetableView.hpp).
struct ClassGridRow {
    std::string horario;
    DayTexts dias;
    std::string curso;
    std::string nivelCurso;
    std::string seriePeriodo;
    std::string turno;
    int semPer = 0;
    int ano = 0;
    DayTexts prof;
    std::string siglaCurso;
    DayTexts siglaDisc;
    std::array<std::optional<int>, generation::kDayCount> codProf;
    std::array<std::optional<int>, generation::kDayCount> codDisc;
    std::array<bool, generation::kDayCount>
        fixa{}; // a locked lesson (not stored in CABECALHO; its report cell says so)
    friend bool operator==(const ClassGridRow&, const ClassGridRow&) = default;
};

struct WorkItemRow { // GERAR_HORARIOS
    int cod = 0;
    int codCurso = 0;
    std::string curso;
    std::string nivelCurso;
    int codSerie = 0;
    std::string serie;
    std::string turno;
    std::string nomeProfessor;
    int qtdAula = 0;
    bool placed = false; // stored as ALOCADA "S" / "N"
    int codProf = 0;
    int codDisciplina = 0;
    int semPer = 0;
    int ano = 0;
    std::string prioridade; // "S" or empty (NULL)
    std::string siglaCurso;
    std::string siglaDisc;
    std::string disciplina;
    std::string motivo; // why the item is pending, empty when placed
    friend bool operator==(const WorkItemRow&, const WorkItemRow&) = default;
};

struct TeacherGridRow { // CABECALHO_INDIV
    std::string horario;
    DayTexts dias;
    int semPer = 0;
    int ano = 0;
    std::string professor;
    DayTexts periodo;
    DayTexts curso;
    DayTexts prof;
    std::string turno;
    DayTexts siglaDisc;
    DayTexts siglaCur;
    friend bool operator==(const TeacherGridRow&, const TeacherGridRow&) = default;
};

struct TeacherHoursRow { // CONTAB_HORAS_PROF
    std::string professor;
    std::string turno;
    std::string curso;
    int totalHoras = 0;
    int semPer = 0;
    int ano = 0;
    friend bool operator==(const TeacherHoursRow&, const TeacherHoursRow&) = default;
};

struct PrintRow { // CABECALHO_REL and CABECALHO_IND_REL
    std::string horario;
    DayTexts dias;
    int semPer = 0;
    int ano = 0;
    std::string titulo; // on a timetable's title row: the class or teacher it belongs to, printed above it
    friend bool operator==(const PrintRow&, const PrintRow&) = default;
};

// The room of one lesson of a class (AULA_SALA): the cell by day and slot text.
struct LessonRoomRow {
    int codTurma = 0;
    int day = 0; // Weekday
    std::string horario;
    int codSala = 0;
    std::string sala;
    std::string turma; // the class's name, series and shift, as its class grid rows carry them
    std::string serie;
    std::string turno;
    std::string disciplina;
    friend bool operator==(const LessonRoomRow&, const LessonRoomRow&) = default;
};

struct TimetableRows {
    std::vector<WorkItemRow> gerarHorarios;
    std::vector<WorkItemRow> semProfessor; // stored in GERAR_HORARIOS too: subjects without a teacher, pending
    std::vector<ClassGridRow> cabecalho;
    std::vector<TeacherGridRow> cabecalhoIndiv;
    std::vector<TeacherHoursRow> contabHorasProf;
    std::vector<PrintRow> cabecalhoRel;
    std::vector<PrintRow> cabecalhoIndRel;
    std::vector<LessonRoomRow> salas;              // the room of each lesson that needs one
    std::vector<generation::LockedLesson> fixadas; // AULA_FIXADA
    std::vector<generation::MeetingRow> reunioes;  // REUNIAO_GRADE
};

// Every table of the timetable.
TimetableRows timetableRows(const generation::Result& result);

// GERAR_HORARIOS: one row per class and taught subject, in the work list's order; then one per subject no teacher
// gives (semProfessor), never placed.
std::vector<WorkItemRow> workListRows(const generation::Result& result,
                                      const std::vector<generation::TimetableItem>& items);
// CABECALHO: per class a header row and one row per slot, in the weeks' order.
std::vector<ClassGridRow> classGridRows(const generation::Result& result);

// CABECALHO_INDIV laid out empty: for each shift (MATUTINO, VESPERTINO, NOTURNO) and each teacher with a lesson or
// a meeting in that shift, a title row and one row per slot of the shift.
std::vector<TeacherGridRow> buildTeacherGrids(const std::vector<ClassGridRow>& classRows,
                                              const std::vector<generation::ShiftInfo>& shifts, int semPer, int ano,
                                              const std::vector<generation::MeetingRow>& meetings = {});
// Copies every lesson into its teacher's row of the same shift and slot text.
void fillTeacherGrids(const std::vector<ClassGridRow>& classRows, std::vector<TeacherGridRow>& teacherRows);
// Writes each meeting into its participant's row of its shift and slot text: the meeting's name, with "REUNIÃO"
// where a lesson names its class.
void fillTeacherMeetings(const std::vector<generation::MeetingRow>& meetings, std::vector<TeacherGridRow>& teacherRows);

// The text a meeting's cell carries where a lesson names its class.
inline constexpr std::string_view kMeetingCell = "REUNIÃO";

// Distinct non-empty teacher names of the class rows, in name order.
std::vector<std::string> teacherList(const std::vector<ClassGridRow>& rows);
// CONTAB_HORAS_PROF: per shift (MATUTINO, VESPERTINO, NOTURNO) and teacher, the lessons of the teacher in that
// shift, with the course of the last of them (walking Monday to Sunday, each day down the rows).
std::vector<TeacherHoursRow> countTeacherHours(const std::vector<ClassGridRow>& rows, int semPer, int ano);

// CABECALHO_REL: each class row worded for print ("subject - teacher - series").
std::vector<PrintRow> buildClassReportTable(const std::vector<ClassGridRow>& rows, int semPer, int ano);
// CABECALHO_IND_REL: the same for the teacher rows, the series taken from the lesson's day.
std::vector<PrintRow> buildTeacherReportTable(const std::vector<TeacherGridRow>& rows, int semPer, int ano);

// AULA_SALA: the rooms of the lessons that have one, in the lessons' order.
std::vector<LessonRoomRow> lessonRoomRows(const generation::Result& result);
// Appends each lesson's room to its printed cell of the classes' report.
void addRoomsToReport(TimetableRows& rows);

} // namespace db
