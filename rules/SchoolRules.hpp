#pragma once

#include <map>
#include <optional>

#include <QString>

#include "db/Database.hpp"
#include "generation/Snapshot.hpp"
#include "rules/Outcome.hpp"
#include "schoolfile/SchoolChecks.hpp"

namespace rules {

// The school's rules on a teacher's day and a subject's place in the day, as the rules window edits them: which are
// registered, each a requirement or a wish, the school's values, the teachers' own values and the weights of the
// wishes. Lessons are whole numbers from 1 to kMostLessons, the rest whole hours from 1 to kMostRestHours.
class SchoolRules {
public:
    static constexpr int kMostLessons = db::SchoolChecks::kMostRuleLessons;
    static constexpr int kMostRestHours = db::SchoolChecks::kMostRestHours;
    // The rest a school gets when it registers the rule: the labour law's 11 hours.
    static constexpr int kDefaultRestHours = 11;

    // The rule's name as the user reads it ("Aulas por dia", ...).
    static QString nameOf(generation::RuleKind kind);
    // The values when a rule is first registered: lessons per day 6, in a row 4, at least 2 a day, 11 hours' rest;
    // a requirement where the school has a night shift for the rest, a wish for the others.
    static generation::SchoolRule defaultOf(generation::RuleKind kind, bool nightShift);

    // What is wrong with them, as one sentence naming the rule (and the teacher, by the names given), if anything: a
    // value out of range, a teacher's value for a rule not registered, a day's minimum above its maximum.
    static std::optional<QString> problemOf(const generation::SchoolRules& rules,
                                            const std::map<int, QString>& teacherNames);
    // "Gravar": the rules and the weights together, checked first (nothing is written when refused).
    static Outcome save(db::Database& database, const generation::SchoolRules& rules,
                        const generation::CostWeights& weights);
};

} // namespace rules
