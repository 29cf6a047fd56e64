#pragma once

#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "generation/Mode.hpp"
#include "generation/Snapshot.hpp"
#include "generation/StoredLessons.hpp"

namespace db {

// The school of a period and year and its generated timetable as an XHSTT 2014 archive with one instance and one
// solution ("Zavonte"), so that any XHSTT evaluator can score it. Times: per shift, each day it runs, each slot;
// one Day group per weekday, over every shift. Resources: the teachers and classes of the run. Events: one per
// class and load with a teacher (the subject is its course). Constraints: the hard rules (no clashes, the teachers'
// unavailable slots, a class's slots outside its series' marks; in DISTRIBUÍDA blocks of one or two, one a day, no
// double in the last slot of a shift; a subject tied to slots) and, where their weight is above 0, the four
// criteria of the program's cost with its weights, and the rules "Aulas por dia" and "Mínimo de aulas no dia" as
// limits of each day's busy times. Each class is also in the resource group of its course, named as
// the course. A lesson run of a day is written as doubles plus a single, so that the archive counts the doubles the
// program counts. The solution group's Remarks record the timetable's mode and its locked lessons' events, which
// import --solution takes back.
//
// Rooms, where the school has them: resources of type Room, each in the resource group of its kind (named as the
// kind), their unavailable times required; an event whose lessons need one room is given it (the class's own room
// under the role "SalaPropria"), one that needs a kind gets a room to assign (role "Room") from its kind's group.
class XhsttWriter {
public:
    // Why the school cannot be written as XHSTT: a room that holds more than one class at once (an XHSTT room holds
    // one event at a time). Nothing when it can.
    static std::optional<QString> refusal(const generation::Snapshot& snapshot);
    static QByteArray write(const generation::Snapshot& snapshot, const generation::StoredLessons& timetable,
                            generation::Mode mode, const QString& instanceName);
    // The registered rules the archive has no constraint for (lessons in a row, the rest between days, a subject's
    // place in the day): not in the file, so an XHSTT evaluator's cost leaves them out. Their names.
    static QStringList rulesLeftOut(const generation::Snapshot& snapshot);
};

} // namespace db
