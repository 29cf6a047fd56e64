#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "generation/TimeLine.hpp"
#include "generation/Weekday.hpp"

namespace generation {

// A stored timetable read back as its classes' weeks and the lessons in them: what the screens, the printed and
// published forms, the quality of a stored timetable and its XHSTT export read (db::TimetableView reads it from
// the storage). Plain C++, so that the engine and the school files read it too.

// A class of the stored timetable and its week: one row per slot, in order.
struct StoredClass {
    int cod = 0; // the registered class (TURMA.COD); 0 when it is registered no more
    std::string curso;
    std::string serie;
    std::string nome;
    std::string turno;
    bool titled = false;               // the week is stored under a title row (every week written by the program is)
    std::vector<std::string> horarios; // the slots' texts, one per row
    std::vector<std::optional<Interval>> spans;         // the slots' minutes of the day; nothing for other texts
    std::vector<std::array<bool, kDayCount>> naoLetivo; // one per row, by Weekday
    friend bool operator==(const StoredClass&, const StoredClass&) = default;
};

// One lesson of a class's week: its cell (row and Weekday) and that slot's minutes, its subject and teacher (by
// code where the storage has it, and by name), its room and whether the user locked it.
struct StoredLesson {
    int turma = 0; // index in StoredLessons::classes
    int row = 0;
    int day = 0;
    std::optional<Interval> span;
    std::optional<int> codDisciplina;
    std::string disciplina;
    std::string siglaDisc;
    std::optional<int> codProf;
    std::string professor;
    int codSala = 0;  // 0: no room
    std::string sala; // empty: no room
    bool locked = false;
    friend bool operator==(const StoredLesson&, const StoredLesson&) = default;
};

struct StoredLessons {
    int semPer = 0;
    int ano = 0;
    std::vector<StoredClass> classes;
    std::vector<StoredLesson> lessons; // class by class, row by row, day by day

    const StoredClass& classOf(const StoredLesson& lesson) const { return classes[std::size_t(lesson.turma)]; }
};

} // namespace generation
