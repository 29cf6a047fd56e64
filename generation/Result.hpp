#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "generation/QualityReport.hpp"
#include "generation/Snapshot.hpp"
#include "generation/TimeLine.hpp"
#include "generation/Weekday.hpp"

namespace generation {

// A timetable as the engine gives it: the classes with the layout of their weeks, what each class is taught, the
// lessons placed (each in a cell of its class's week, with its time, its lock and its room), the pending items with
// why, the locks and the cost. The storage makes its tables from it (db/TimetableRows.hpp).

// A class of the run's period and year (TURMA), in the registries' order.
struct TimetableClass {
    int cod = 0;
    int codCurso = 0;
    std::string curso;
    int codSerie = 0;
    std::string serie;
    std::string nome;
    std::string turno;
    std::string siglaCurso;
    // The class's week, when it has one (some subject of its series with a teacher): its index in Result::weeks.
    std::optional<int> week;
};

// The week of a class: one row per slot of its shift, in order, and the days of each row its series has no
// lesson ("Não Letivo").
struct ClassWeek {
    int turma = 0;                                      // index in Result::classes
    std::vector<std::string> horarios;                  // the slots' texts, one per row
    std::vector<Interval> spans;                        // the slots' minutes of the day, one per row
    std::vector<std::array<bool, kDayCount>> naoLetivo; // one per row, by Weekday

    int rows() const { return static_cast<int>(horarios.size()); }
};

// A subject of a class and its teacher: what a run places, as many lessons as qtdAula. A subject no teacher gives
// (Result::semProfessor) has codProf 0 and no teacher's name.
struct TimetableItem {
    int turma = 0; // index in Result::classes
    int codProf = 0;
    int codDisciplina = 0;
    int qtdAula = 0;
    std::string nomeProfessor;
    std::string disciplina;
    std::string siglaDisc;
    bool prioridade = false;
    bool placed = false;
    std::string motivo; // why the item is pending, empty when placed
    friend bool operator==(const TimetableItem&, const TimetableItem&) = default;
};

struct TimetableRoom {
    int cod = 0;
    std::string nome;
};

// One lesson placed: its item, its cell of the class's week (row and Weekday) and that slot's minutes, whether the
// user locked it, the block it belongs to (the item's lessons of one day in consecutive rows; numbered from 0 per
// item, days Sunday first) and its room, when it needs one.
struct TimetableLesson {
    int item = 0; // index in Result::itens
    int row = 0;
    int day = 0;
    Interval span;
    bool locked = false;
    int block = 0;
    std::optional<int> room; // index in Result::rooms
    friend bool operator==(const TimetableLesson&, const TimetableLesson&) = default;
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
    int semPer = 0;
    int ano = 0;
    std::vector<TimetableClass> classes;
    std::vector<ClassWeek> weeks;            // in the work list's order of classes
    std::vector<TimetableItem> itens;        // the work list, in its order
    std::vector<TimetableItem> semProfessor; // subjects without a teacher: pending, with nothing to place
    std::vector<TimetableLesson> lessons;    // week by week, each row by row and day by day
    std::vector<TimetableRoom> rooms;        // the school's rooms
    std::vector<ShiftInfo> turnos;           // the shifts and their slots: the teachers' weeks are laid out with them
    RunSummary summary;
    QualityReport qualidade;                      // of the timetable placed
    std::vector<LockedLesson> fixadas;            // the locks the timetable keeps (stored with it)
    std::vector<DroppedLock> fixacoesDescartadas; // the locks it could not keep
    std::vector<MeetingRow> reunioes;             // the meetings' slots, per participant

    const TimetableClass& classOf(const TimetableItem& item) const { return classes[std::size_t(item.turma)]; }
    const TimetableItem& itemOf(const TimetableLesson& lesson) const { return itens[std::size_t(lesson.item)]; }
};

} // namespace generation
