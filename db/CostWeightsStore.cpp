#include "db/CostWeightsStore.hpp"

#include "generation/cost/Terms.hpp"

namespace db {

namespace {

int& weightOf(generation::CostWeights& weights, generation::cost::Criterion criterion) {
    switch (criterion) {
    case generation::cost::Criterion::Gaps:
        return weights.janelas;
    case generation::cost::Criterion::DaysOff:
        return weights.dias;
    case generation::cost::Criterion::Doubles:
        return weights.duplas;
    case generation::cost::Criterion::Undesirable:
        return weights.indesejaveis;
    case generation::cost::Criterion::PerDay:
        return weights.aulasPorDia;
    case generation::cost::Criterion::InARow:
        return weights.aulasSeguidas;
    case generation::cost::Criterion::ShortDay:
        return weights.diaCurto;
    case generation::cost::Criterion::Rest:
        return weights.descanso;
    case generation::cost::Criterion::SubjectSlot:
        break;
    }
    return weights.lugarDisciplina;
}

QString nameOf(const generation::cost::CriterionInfo& criterion) {
    return QString::fromLatin1(criterion.key.data(), static_cast<qsizetype>(criterion.key.size()));
}

} // namespace

generation::CostWeights CostWeightsStore::read() {
    auto transaction = m_database.connection().beginRead();
    const generation::CostWeights weights = read(*transaction);
    transaction->commit();
    return weights;
}

generation::CostWeights CostWeightsStore::read(Transaction& transaction) {
    generation::CostWeights weights;
    const ResultSet rows = transaction.query(QStringLiteral("SELECT CRITERIO, PESO FROM PESOS_CRITERIO"));
    for (const generation::cost::CriterionInfo& criterion : generation::cost::kCriterionInfo)
        for (int i = 0; i < rows.size(); ++i)
            if (rows.text(i, QStringLiteral("CRITERIO")).trimmed() == nameOf(criterion))
                weightOf(weights, criterion.criterion) = rows.integer(i, QStringLiteral("PESO"));
    const ResultSet setting =
        transaction.query(QStringLiteral("SELECT DUPLA_INTERVALO FROM PESOS_GRADE WHERE COD = 1"));
    weights.duplaAtravessaIntervalo =
        !setting.isEmpty() && setting.text(0, QStringLiteral("DUPLA_INTERVALO")) == QLatin1String("S");
    return weights;
}

void CostWeightsStore::write(const generation::CostWeights& weights) {
    m_database.inTransaction([&](Transaction& transaction) { write(transaction, weights); });
}

void CostWeightsStore::write(Transaction& transaction, const generation::CostWeights& weights) {
    generation::CostWeights values = weights;
    for (const generation::cost::CriterionInfo& criterion : generation::cost::kCriterionInfo)
        transaction.execute(
            QStringLiteral("UPDATE OR INSERT INTO PESOS_CRITERIO (CRITERIO, PESO) VALUES (?, ?) MATCHING (CRITERIO)"),
            {nameOf(criterion), weightOf(values, criterion.criterion)});
    transaction.execute(QStringLiteral("UPDATE OR INSERT INTO PESOS_GRADE (COD, PESO_JANELAS, PESO_DIAS, PESO_DUPLAS, "
                                       "PESO_INDESEJAVEIS, DUPLA_INTERVALO) VALUES (1, ?, ?, ?, ?, ?) MATCHING (COD)"),
                        {weights.janelas, weights.dias, weights.duplas, weights.indesejaveis,
                         weights.duplaAtravessaIntervalo ? QStringLiteral("S") : QStringLiteral("N")});
}

} // namespace db
