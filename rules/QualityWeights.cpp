#include "rules/QualityWeights.hpp"

#include "db/CostWeightsStore.hpp"
#include "rules/Messages.hpp"
#include "schoolfile/SchoolChecks.hpp"

namespace rules {

Outcome QualityWeights::save(db::Database& database, const generation::CostWeights& weights) {
    const std::array<std::pair<int, const char*>, 4> checked = {{{weights.janelas, "PESO_JANELAS"},
                                                                 {weights.dias, "PESO_DIAS"},
                                                                 {weights.duplas, "PESO_DUPLAS"},
                                                                 {weights.indesejaveis, "PESO_INDESEJAVEIS"}}};
    for (const auto& [weight, column] : checked) {
        if (const auto refused = db::SchoolChecks::weightProblem(weight))
            return Outcome::refused(Messages::sentence(*refused), QString::fromLatin1(column));
    }
    try {
        db::CostWeightsStore(database).write(weights);
    } catch (const db::DbError&) {
        return Outcome::failure(Messages::saveFailed());
    }
    return Outcome::success();
}

} // namespace rules
