#pragma once

#include <array>
#include <optional>
#include <string>

#include "generation/Snapshot.hpp"
#include "generation/Weekday.hpp"

namespace generation {

// A row of a class's stored week (CABECALHO): the slot, the subject of each day, the class it belongs to and each
// day's teacher and codes. What the quality of a stored timetable and its XHSTT export read.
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
    std::array<std::optional<int>, kDayCount> codProf;
    std::array<std::optional<int>, kDayCount> codDisc;
    std::array<bool, kDayCount> fixa{}; // a locked lesson (not stored in CABECALHO; its report cell says so)
    friend bool operator==(const ClassGridRow&, const ClassGridRow&) = default;
};

} // namespace generation
