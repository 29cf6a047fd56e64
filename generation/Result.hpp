#pragma once

#include <optional>
#include <string>
#include <vector>

#include "generation/QualityReport.hpp"
#include "generation/Snapshot.hpp"
#include "generation/Weekday.hpp"

namespace generation {

// Rows of the six timetable tables, each vector in insertion order: the storage gives COD_AUTO (or COD) in that
// order. Day arrays are indexed by Weekday (Sunday first) whatever the column order of the table.

struct WorkItemRow { // GERAR_HORARIOS
    int cod = 0;
    int codCurso = 0;
    std::string curso;
    std::string nivelCurso; // class name, cut to 30 characters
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

struct ClassGridRow { // CABECALHO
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
    std::array<std::optional<int>, kDayCount> codProf;
    std::array<std::optional<int>, kDayCount> codDisc;
    std::array<bool, kDayCount> fixa{}; // a locked lesson (not stored in CABECALHO; its report cell says so)
    friend bool operator==(const ClassGridRow&, const ClassGridRow&) = default;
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

struct ReportRow { // CABECALHO_REL and CABECALHO_IND_REL
    std::string horario;
    DayTexts dias;
    int semPer = 0;
    int ano = 0;
    std::string titulo; // on a timetable's title row: the class or teacher it belongs to, printed above it
    friend bool operator==(const ReportRow&, const ReportRow&) = default;
};

struct RunSummary {
    int classes = 0;
    int items = 0;
    int itemsPlaced = 0;
    int lessons = 0;
    int lessonsPlaced = 0;
    bool stopped = false;
    // No timetable places more lessons (the search's bound: proved by the exact solver when it ran); unset when
    // the search did not run.
    std::optional<int> lessonsBound{};
    int cost = 0; // of the timetable placed
    // No timetable that places as many lessons costs less; unset when not computed (no exact solver, or stopped).
    std::optional<int> costBound{};
};

// A lock the registries no longer allow, with why it was dropped (Portuguese, for the user).
struct DroppedLock {
    LockedLesson lock;
    std::string turma;      // class name
    std::string disciplina; // subject name, empty when the class has it no more
    std::string motivo;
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

// One participant of a planning meeting in one of its slots (REUNIAO_GRADE).
struct MeetingRow {
    int codReuniao = 0;
    std::string reuniao;
    int day = 0; // Weekday
    std::string turno;
    std::string horario;
    int codProfessor = 0;
    std::string professor;
    friend bool operator==(const MeetingRow&, const MeetingRow&) = default;
};

struct Result {
    std::vector<WorkItemRow> gerarHorarios;
    std::vector<WorkItemRow> semProfessor; // stored in GERAR_HORARIOS too: subjects without a teacher, pending
    std::vector<ClassGridRow> cabecalho;
    std::vector<TeacherGridRow> cabecalhoIndiv;
    std::vector<TeacherHoursRow> contabHorasProf;
    std::vector<ReportRow> cabecalhoRel;
    std::vector<ReportRow> cabecalhoIndRel;
    RunSummary summary;
    QualityReport qualidade;                      // of the timetable placed
    std::vector<LockedLesson> fixadas;            // the locks the timetable keeps (stored with it)
    std::vector<DroppedLock> fixacoesDescartadas; // the locks it could not keep
    std::vector<LessonRoomRow> salas;             // the room of each lesson that needs one
    std::vector<MeetingRow> reunioes;             // the meetings' slots, per participant
};

} // namespace generation
