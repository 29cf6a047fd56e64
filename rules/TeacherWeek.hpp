#pragma once

#include <optional>

#include "db/Database.hpp"
#include "rules/Outcome.hpp"

namespace rules {

// The week a teacher wishes for (PROFESSOR.DIAS_MIN and DIAS_MAX): the fewest and the most days with lessons,
// each unset for no limit. The generator weighs them; they are never a hard rule.
struct TeacherWeek {
    std::optional<int> minDays;
    std::optional<int> maxDays;
};

class TeacherWeekRules {
public:
    // Throws DbError.
    static TeacherWeek read(db::Database& database, int teacher);
    // "Gravar" on the teacher's "Semana": from 1 to 7 days, the minimum not above the maximum nor above the days
    // on which the teacher's shifts run; written in one transaction. Refusals name DIAS_MIN or DIAS_MAX.
    static Outcome save(db::Database& database, int teacher, const TeacherWeek& week);
};

} // namespace rules
