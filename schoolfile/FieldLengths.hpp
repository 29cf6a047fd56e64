#pragma once

// The longest texts the registry columns hold (VARCHAR lengths of schema.sql), in characters. The edit fields,
// the school-file reader and the checks of the registries all take them from here; a test compares them with
// the schema.
namespace db::length {

constexpr int kInstitutionName = 50; // ESCOLA.NOME
constexpr int kShiftName = 40;       // TURNO.NOME, and every TURNO column that repeats it
constexpr int kCourseName = 50;      // CURSOS.CURSO, and every CURSO column that repeats it
constexpr int kAbbreviation = 10;    // CURSOS.SIGLA, DISCIPLINAS.SIGLA, TURMA.SIGLA_CURSO
constexpr int kSubjectName = 80;     // DISCIPLINAS.DISCIPLINA, PROFESSOR_DISCIPLINA.DISCIPLINA
constexpr int kTeacherName = 50;     // PROFESSOR.PROFESSOR
constexpr int kSeriesName = 50;      // SERIE_MODULO.NOME, TURMA.SERIE
constexpr int kClassName = 50;       // TURMA.NOME
constexpr int kRoomName = 40;        // SALA.NOME
constexpr int kMeetingName = 50;     // REUNIAO.NOME
constexpr int kRoomKind = 40;        // SALA.TIPO, TIPO_SALA.NOME, DISCIPLINAS.TIPO_SALA, ...
// Lesson counts take two digits on the registry tabs.
constexpr int kLessonDigits = 2;
constexpr int kMostLessons = 99;

} // namespace db::length
