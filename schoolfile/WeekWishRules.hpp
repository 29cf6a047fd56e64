#pragma once

#include <optional>

#include <QString>

namespace db {

// The rules of the teachers' week wishes, the double lessons of a load and the quality weights, shared by the
// school files and the registry tabs. Each check gives the reason of a refusal, in Portuguese, or nothing.
namespace WeekWishRules {

constexpr int kMostWeight = 1000;

// Days with lessons per week, each unset for no limit: from 1 to 7, the minimum not above the maximum, and the
// minimum not above openDays, the days on which the teacher's shifts run (not checked when openDays is 0).
std::optional<QString> daysProblem(std::optional<int> minDays, std::optional<int> maxDays, int openDays);

// Double lessons wanted in a load of `lessons` weekly lessons: each takes two of them.
std::optional<QString> doublesProblem(int doubles, int lessons);

// One weight of the quality criteria: a whole number from 0 to kMostWeight.
std::optional<QString> weightProblem(int weight);

} // namespace WeekWishRules
} // namespace db
