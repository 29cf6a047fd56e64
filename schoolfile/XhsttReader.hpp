#pragma once

#include <optional>
#include <utility>

#include <QByteArray>
#include <QList>
#include <QStringList>

#include "generation/Mode.hpp"
#include "schoolfile/SchoolFileReader.hpp"

namespace db {

// One block of a published solution: the lessons of an event from a slot on, in the names the school file gives.
struct XhsttBlock {
    QString event;   // the event's Id
    QString turma;   // class name
    QString subject; // subject name
    QString teacher; // teacher name, empty when the event has none
    int day = 0;     // Sunday (0) to Saturday (6)
    int slot = 0;    // index in the shift's slots
    int duration = 1;
};

// A solution group's timetable. Its mode and locked events are those export-xhstt records in the group's Remarks
// ("Grade GEMINADA; aulas fixadas: E3_1 E4_5"): DISTRIBUÍDA without locks when the group records none. A school
// whose double lessons may cross the break says so after the mode ("Grade DISTRIBUÍDA; dupla atravessa o
// intervalo"), and the school read keeps that choice.
struct XhsttSolution {
    QList<XhsttBlock> blocks;
    generation::Mode mode = generation::Mode::Distribuida;
    QStringList lockedEvents;
    bool doubleAcrossBreak = false;
};

// An XHSTT 2014 instance (the XHSTT archive's format) read as a School: the times become the morning shift
// (one day per Day group, one slot per time of a day), class resources a series and its class each, teacher
// resources teachers, events loads (one subject per event course), required unavailable times the unavailable
// slots (of a class: slot-days its series has no lessons), and the soft constraints the program weighs: teachers'
// days (ClusterBusyTimes), idle times (LimitIdleTimes), double lessons (DistributeSplitEvents), undesirable times
// (soft AvoidUnavailableTimes), planning meetings (kMeetingPrefix). Constraints that are the program's own hard rules
// in DISTRIBUÍDA (split into blocks of one or two, one block a day, no double in the last slot, no clashes) are
// accepted; anything else is refused with its place and name. The school read obeys the rules of every school
// (SchoolChecks), each refusal said at the XML element its part comes from. Needs no database.
class XhsttReader {
public:
    struct Result {
        std::optional<School> school; // nothing when refused
        QList<SchoolFileProblem> problems;
        QStringList solutionGroups; // the file's solution groups, in order
        XhsttSolution solution;     // the solution asked for
        int unplacedSubEvents = 0;  // blocks of that solution without a time
    };

    // solutionGroup empty: no solution is read. The school takes the period and year of the options.
    static Result read(const QByteArray& xml, const QString& solutionGroup, const SchoolFileOptions& options);

    // Whether the bytes look like an XML document rather than a JSON school file.
    static bool isXml(const QByteArray& bytes);

    // The slot texts the shift receives: 50-minute lessons from 07:00, one after the other.
    static QString slotText(int slot);
    // The Remarks of a solution group that records the timetable's mode and locked events.
    static QString solutionRemarks(generation::Mode mode, const QStringList& lockedEvents,
                                   bool doubleAcrossBreak = false);
    // A class resource in a resource group whose Id starts so takes the group's Name as its course.
    static constexpr const char* kCourseGroupPrefix = "gr_Course";
    // The role of an event's room that is its class's own room.
    static constexpr const char* kClassRoomRole = "SalaPropria";
    // A required AvoidUnavailableTimesConstraint whose Id starts so, over teachers only, is a planning meeting (its
    // Name) of those teachers fixed at those times, as export-xhstt writes the school's meetings.
    static constexpr const char* kMeetingPrefix = "Meeting_";
    static constexpr int kMostSlots = 20;
    // Bounds of a file read, far above any school's instance (the XHSTT archive's largest have some MiB and tens
    // of thousands of elements): beyond them the file is refused before its tree grows further.
    static constexpr qsizetype kMostBytes = qsizetype(32) << 20;
    static constexpr qint64 kMostElements = 500'000;
    static constexpr int kMostDepth = 64;
    // Why a file of that many bytes is refused.
    static QString tooLargeMessage(qint64 bytes);
};

} // namespace db
