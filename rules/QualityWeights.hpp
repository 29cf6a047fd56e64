#pragma once

#include "db/Database.hpp"
#include "generation/Snapshot.hpp"
#include "rules/Outcome.hpp"

namespace rules {

// The weights of the timetable's quality criteria (PESOS_GRADE), as the weights dialog edits them.
class QualityWeights {
public:
    // "Gravar": each weight a whole number from 0 to 1000; refusals name PESO_JANELAS, PESO_DIAS, PESO_DUPLAS or
    // PESO_INDESEJAVEIS.
    static Outcome save(db::Database& database, const generation::CostWeights& weights);
};

} // namespace rules
