#pragma once

#include "db/Database.hpp"
#include "generation/Snapshot.hpp"

namespace db {

// The weights of the timetable's quality criteria: a row of PESOS_CRITERIO per criterion, by its name (and, for
// earlier versions, the same values in the one row of PESOS_GRADE).
class CostWeightsStore {
public:
    explicit CostWeightsStore(Database& database)
        : m_database(database) {}

    // The stored weights; a criterion without its row has its default.
    generation::CostWeights read();
    static generation::CostWeights read(Transaction& transaction);
    // Throws DbError; the caller checks the values (SchoolChecks::weightProblem).
    void write(const generation::CostWeights& weights);
    static void write(Transaction& transaction, const generation::CostWeights& weights);

private:
    Database& m_database;
};

} // namespace db
