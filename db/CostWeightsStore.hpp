#pragma once

#include "db/Database.hpp"
#include "generation/Snapshot.hpp"

namespace db {

// The weights of the timetable's quality criteria: the one row of PESOS_GRADE.
class CostWeightsStore {
public:
    explicit CostWeightsStore(Database& database)
        : m_database(database) {}

    // The stored weights; the defaults when the row is missing.
    generation::CostWeights read();
    static generation::CostWeights read(Transaction& transaction);
    // Throws DbError; the caller checks the values (WeekWishRules::weightProblem).
    void write(const generation::CostWeights& weights);

private:
    Database& m_database;
};

} // namespace db
