#include "schoolfile/WeekWishRules.hpp"

namespace db::WeekWishRules {

namespace {
constexpr int kWeekDays = 7;
}

std::optional<QString> daysProblem(std::optional<int> minDays, std::optional<int> maxDays, int openDays) {
    for (const std::optional<int>& bound : {minDays, maxDays}) {
        if (bound && (*bound < 1 || *bound > kWeekDays))
            return QStringLiteral("o número de dias deve ser de 1 a %1 (vazio: sem limite)").arg(kWeekDays);
    }
    if (minDays && maxDays && *minDays > *maxDays)
        return QStringLiteral("o mínimo de dias (%1) é maior que o máximo (%2)").arg(*minDays).arg(*maxDays);
    if (minDays && openDays > 0 && *minDays > openDays)
        return QStringLiteral("o mínimo de dias (%1) é maior que os %2 dias em que os turnos do professor têm aulas")
            .arg(*minDays)
            .arg(openDays);
    return std::nullopt;
}

std::optional<QString> doublesProblem(int doubles, int lessons) {
    if (doubles < 0)
        return QStringLiteral("o número de aulas duplas não pode ser negativo");
    if (doubles * 2 > lessons)
        return QStringLiteral("%1 aulas duplas precisam de %2 aulas; a carga tem %3 (no máximo %4 aulas duplas)")
            .arg(doubles)
            .arg(doubles * 2)
            .arg(lessons)
            .arg(lessons / 2);
    return std::nullopt;
}

std::optional<QString> weightProblem(int weight) {
    if (weight < 0 || weight > kMostWeight)
        return QStringLiteral("o peso deve ser um número inteiro de 0 a %1").arg(kMostWeight);
    return std::nullopt;
}

} // namespace db::WeekWishRules
