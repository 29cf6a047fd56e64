#pragma once

#include "db/Database.hpp"
#include "db/SeriesLoad.hpp"

namespace db {

// The teacher of each load of a class (TURMA_PROFESSOR): the classes of one series share the series' loads, and
// each class gives every load a teacher of its own. A load without a row has no teacher in that class.
class ClassTeacherStore {
public:
    explicit ClassTeacherStore(QuerySource& connection)
        : m_connection(connection) {}

    // The loads of the class's series (by subject name, as the series shows them), each with this class's teacher
    // (empty where none is given) and classKey set to the class. Nothing for a class that does not exist.
    SeriesLoads loadsOf(int schoolClass);
    // Some load of the class has a teacher.
    bool hasTeachers(int schoolClass);
    // Some class names this teacher for a load.
    bool namesTeacher(const QString& teacher);

    // Gives the load (load.key) its teacher in the class (load.classKey), or takes it away when load has none.
    static void write(Transaction& transaction, const SeriesLoad& load);
    // Every teacher of the class.
    static void clearClass(Transaction& transaction, int schoolClass);
    // The teachers of one load in every class, and those of every load of a series.
    static void clearLoad(Transaction& transaction, int load);
    static void clearSeries(Transaction& transaction, int series);

private:
    QuerySource& m_connection;
};

} // namespace db
