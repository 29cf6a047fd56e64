#pragma once

#include <QList>

#include "db/Database.hpp"
#include "rules/Outcome.hpp"
#include "rules/Registry.hpp"

namespace rules {

// REUNIAO, with the meeting's grid of slots (rules/Meetings.cpp): a name, who takes part (PARTICIPANTES: TODOS,
// CURSO with COD_CURSO, ESCOLHIDOS) and, in HORARIOS_NECESSARIOS, how many of the marked slots it needs (empty:
// every marked slot is the meeting's).
const Registry& meetingRegistry();

class MeetingRules {
public:
    // The slots a meeting of candidates may ask for at most.
    static constexpr int kMostSlots = 20;

    // "Gravar" on the meeting's "Professores": the teachers chosen, by code, written in one transaction; a meeting
    // of chosen teachers needs one at least, and every code must be a registered teacher.
    static Outcome saveTeachers(db::Database& database, int meeting, const QList<int>& teachers);
};

} // namespace rules
