#pragma once

#include <optional>

#include "db/Database.hpp"
#include "db/NamedKey.hpp"
#include "db/SeriesLoad.hpp"
#include "schoolfile/SchoolChecks.hpp"

namespace db {

// The teacher's weekly lessons in a shift set against the teacher's limit for it.
struct Workload {
    int limit = 0; // MAT_AULA, VESP_AULA or NOT_AULA
    int load = 0;  // lessons in the shift: other classes plus this one
    bool fits() const { return SchoolChecks::workloadFits(load, limit); }
};

// The teachers a subject load may be given to, and the check that keeps each teacher within the weekly lessons
// entered for the shift. Switched-off teachers are never offered.
class TeacherWorkload {
public:
    explicit TeacherWorkload(Connection& connection)
        : m_connection(connection) {}

    // Teachers registered for the subject, in any shift.
    NamedKeys teachersOf(int subject);
    // Teachers registered for the subject who work in the shift; nothing for a shift other than the three.
    std::optional<NamedKeys> teachersOf(int subject, const QString& shift);

    // The teacher's limit for the shift (0 when none is entered or the shift is another one).
    int limit(int teacher, const QString& shift);
    // The teacher's lessons in the shift in every class of the class's period and year but this one.
    int loadInOtherClasses(int teacher, int schoolClass, const QString& shift);

    // The check run when a teacher is allocated in a class: the class's loads as they stand in the window (the new
    // allocation included), matched to the teacher by name.
    Workload check(int teacher, const QString& teacherName, int schoolClass, const QString& shift,
                   const SeriesLoads& classLoads);

private:
    NamedKeys choices(const QString& sql, const QVariantList& params);
    Connection& m_connection;
};

} // namespace db
