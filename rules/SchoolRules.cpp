#include "rules/SchoolRules.hpp"

#include "db/CostWeightsStore.hpp"
#include "db/RulesStore.hpp"
#include "rules/Messages.hpp"
#include "schoolfile/SchoolChecks.hpp"

namespace rules {

using generation::RuleKind;

QString SchoolRules::nameOf(RuleKind kind) {
    return db::SchoolChecks::ruleName(kind);
}

generation::SchoolRule SchoolRules::defaultOf(RuleKind kind, bool nightShift) {
    switch (kind) {
    case RuleKind::AulasPorDia:
        return {true, false, 6};
    case RuleKind::AulasSeguidas:
        return {true, false, 4};
    case RuleKind::AulasMinimas:
        return {true, false, 2};
    case RuleKind::Descanso:
        return {true, nightShift, kDefaultRestHours};
    case RuleKind::LugarDisciplina:
        break;
    }
    return {true, false, 0};
}

namespace {

std::optional<QString> valueProblem(RuleKind kind, int value) {
    return db::SchoolChecks::ruleValueProblem(kind, value);
}

QString teacherText(const std::map<int, QString>& names, int cod) {
    const auto found = names.find(cod);
    return found != names.end() ? found->second : QStringLiteral("de código %1").arg(cod);
}

} // namespace

std::optional<QString> SchoolRules::problemOf(const generation::SchoolRules& rules,
                                              const std::map<int, QString>& teacherNames) {
    for (const RuleKind kind : generation::kRuleOrder) {
        const generation::SchoolRule& rule = rules.rule(kind);
        if (!rule.ativa)
            continue;
        if (const auto wrong = valueProblem(kind, rule.valor))
            return QStringLiteral("A regra \"%1\" %2.").arg(nameOf(kind), *wrong);
    }
    for (const auto& [key, value] : rules.porProfessor) {
        const auto [cod, kind] = key;
        if (!rules.rule(kind).ativa)
            return QStringLiteral("O professor %1 tem um valor próprio para a regra \"%2\", que não está "
                                  "cadastrada.")
                .arg(teacherText(teacherNames, cod), nameOf(kind));
        if (const auto wrong = valueProblem(kind, value))
            return QStringLiteral("O valor do professor %1 para a regra \"%2\" %3.")
                .arg(teacherText(teacherNames, cod), nameOf(kind), *wrong);
    }
    const auto minimumAboveMaximum = [&](int cod) {
        const auto most = rules.valueFor(RuleKind::AulasPorDia, cod);
        const auto least = rules.valueFor(RuleKind::AulasMinimas, cod);
        return most && least && *least > *most ? std::optional<std::pair<int, int>>({*least, *most}) : std::nullopt;
    };
    if (const auto both = minimumAboveMaximum(-1))
        return QStringLiteral("O mínimo de %1 aulas num dia é maior que o máximo de %2 aulas por dia.")
            .arg(both->first)
            .arg(both->second);
    for (const auto& [key, value] : rules.porProfessor)
        if (const auto both = minimumAboveMaximum(key.first))
            return QStringLiteral("Para o professor %1, o mínimo de %2 aulas num dia é maior que o máximo de %3 aulas "
                                  "por dia.")
                .arg(teacherText(teacherNames, key.first))
                .arg(both->first)
                .arg(both->second);
    for (const generation::AvoidedSlot& slot : rules.lugares)
        if (slot.posicao < 1)
            return QStringLiteral("A posição de um horário que a disciplina evita começa em 1 (o primeiro horário do "
                                  "turno).");
    return std::nullopt;
}

Outcome SchoolRules::save(db::Database& database, const generation::SchoolRules& rules,
                          const generation::CostWeights& weights) {
    std::map<int, QString> names;
    try {
        names = db::RulesStore(database).teacherNames();
    } catch (const db::DbError&) {
        return Outcome::failure(Messages::saveFailed());
    }
    if (const auto wrong = problemOf(rules, names))
        return Outcome::refused(*wrong);
    for (const int weight :
         {weights.aulasPorDia, weights.aulasSeguidas, weights.diaCurto, weights.descanso, weights.lugarDisciplina})
        if (const auto refused = db::SchoolChecks::weightProblem(weight))
            return Outcome::refused(Messages::sentence(*refused));
    try {
        database.inTransaction([&](db::Transaction& transaction) {
            db::RulesStore::write(transaction, rules);
            db::CostWeightsStore::write(transaction, weights);
        });
    } catch (const db::DbError&) {
        return Outcome::failure(Messages::saveFailed());
    }
    return Outcome::success();
}

} // namespace rules
