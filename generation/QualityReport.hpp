#pragma once

#include <optional>
#include <string>
#include <vector>

#include "generation/Snapshot.hpp"

namespace generation {

// The quality of a timetable as the teachers judge their week, one row per teacher of the run (the teachers of the
// loads of the classes that take part, in the order of the registry), and the totals. Lower cost is better; the
// criteria and their default weights are those of the XHSTT archive's Brazilian instances.
struct TeacherQuality {
    int codProfessor = 0;
    std::string professor;
    int aulas = 0;              // lessons placed
    std::optional<int> diasMin; // wished, unset = no limit
    std::optional<int> diasMax;
    int dias = 0;            // days with at least one lesson
    int diasFora = 0;        // days above the maximum or below the minimum
    int janelas = 0;         // free slots between the first and the last lesson of a day, within a shift
    int duplasDesejadas = 0; // doubles wanted, over the teacher's loads
    int duplasFaltando = 0;  // per load wanting doubles: those it lacks and those beyond the wish (cost::doublesOff)
    int indesejaveis = 0;    // lessons in undesirable slots
    int custo = 0;           // the counts weighted
    // The school's rules (SchoolRules), zero where a rule is not registered: lessons beyond a day's maximum and
    // beyond a row's, lessons short of a day's minimum, hours short of the rest between two days, lessons of the
    // teacher's subjects in slots the school keeps them off.
    int alemDoDia = 0;
    int alemDaSequencia = 0;
    int diaCurto = 0;
    int descansoCurto = 0;
    int foraDoLugar = 0;
};

struct QualityTotals {
    int aulas = 0;
    int diasFora = 0;
    int janelas = 0;
    int duplasDesejadas = 0;
    int duplasFaltando = 0;
    int indesejaveis = 0;
    int custo = 0;
    int alemDoDia = 0;
    int alemDaSequencia = 0;
    int diaCurto = 0;
    int descansoCurto = 0;
    int foraDoLugar = 0;
};

struct QualityReport {
    std::vector<TeacherQuality> professores;
    QualityTotals totais;
    CostWeights pesos;
    // Of the generation: no timetable with as many lessons costs less (with its data and weights); unset when
    // not computed.
    std::optional<int> custoMinimo;
};

} // namespace generation
