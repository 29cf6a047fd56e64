#include "db/CostWeightsStore.hpp"

namespace db {

generation::CostWeights CostWeightsStore::read() {
    auto transaction = m_database.connection().beginRead();
    const generation::CostWeights weights = read(*transaction);
    transaction->commit();
    return weights;
}

generation::CostWeights CostWeightsStore::read(Transaction& transaction) {
    generation::CostWeights weights;
    const ResultSet rows = transaction.query(QStringLiteral(
        "SELECT PESO_JANELAS, PESO_DIAS, PESO_DUPLAS, PESO_INDESEJAVEIS FROM PESOS_GRADE WHERE COD = 1"));
    if (rows.isEmpty())
        return weights;
    weights.janelas = rows.integer(0, QStringLiteral("PESO_JANELAS"));
    weights.dias = rows.integer(0, QStringLiteral("PESO_DIAS"));
    weights.duplas = rows.integer(0, QStringLiteral("PESO_DUPLAS"));
    weights.indesejaveis = rows.integer(0, QStringLiteral("PESO_INDESEJAVEIS"));
    return weights;
}

void CostWeightsStore::write(const generation::CostWeights& weights) {
    m_database.inTransaction([&](Transaction& transaction) {
        transaction.execute(QStringLiteral("UPDATE OR INSERT INTO PESOS_GRADE (COD, PESO_JANELAS, PESO_DIAS, "
                                           "PESO_DUPLAS, PESO_INDESEJAVEIS) VALUES (1, ?, ?, ?, ?) MATCHING (COD)"),
                            {weights.janelas, weights.dias, weights.duplas, weights.indesejaveis});
    });
}

} // namespace db
