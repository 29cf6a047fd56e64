#pragma once

#include <optional>
#include <vector>

#include <QStringList>

#include "db/Connection.hpp"
#include "db/NamedKey.hpp"
#include "generation/Result.hpp"
#include "generation/Snapshot.hpp"

namespace db {

// The reads and writes of the planning meetings: REUNIAO, its chosen teachers (REUNIAO_PROFESSOR), its grid
// (REUNIAO_HORARIO) and the meetings a stored timetable holds (REUNIAO_GRADE).
class MeetingStore {
public:
    explicit MeetingStore(QuerySource& reader)
        : m_reader(reader) {}

    // REUNIAO.PARTICIPANTES: "TODOS", "CURSO", "ESCOLHIDOS".
    static QString participantsKey(generation::MeetingParticipants participants);
    static std::optional<generation::MeetingParticipants> participantsNamed(const QString& key);

    // The teachers not disabled, by name, as the meeting's teachers page offers them.
    NamedKeys activeTeachers();
    // The chosen teachers of a meeting, by code.
    QList<int> chosenTeachers(int meeting);
    static void setChosenTeachers(Transaction& transaction, int meeting, const QList<int>& teachers);
    // The marked slots of the meeting's grid.
    int markedSlots(int meeting);
    // A meeting's rows in the other tables, removed with it.
    static void removeOwned(Transaction& transaction, int meeting);
    // The names of the meetings a teacher is chosen for, and a teacher's rows there, removed with the teacher.
    QStringList meetingsOfTeacher(int teacher);
    static void removeTeacher(Transaction& transaction, int teacher);
    // The names of the meetings of a course's teachers.
    QStringList meetingsOfCourse(int course);

    // The meetings a stored timetable of the period and year holds, ordered by teacher, meeting, day and slot.
    std::vector<generation::MeetingRow> stored(int period, int year);
    static void writeStored(Transaction& transaction, int period, int year,
                            const std::vector<generation::MeetingRow>& rows);
    // Gives each meeting of the snapshot the slots the stored timetable of its period and year gave it (none for
    // a meeting registered since), so that a change by hand keeps them.
    void keepStoredSlots(generation::Snapshot& snapshot);

private:
    QuerySource& m_reader;
};

} // namespace db
