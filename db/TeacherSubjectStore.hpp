#pragma once

#include "db/Database.hpp"

namespace db {

struct TeacherSubject {
    int teacher = 0;    // COD
    QString subject;    // DISCIPLINA
    int subjectKey = 0; // COD_DISCIPLINA
};

// The subjects a teacher can teach (PROFESSOR_DISCIPLINA). Rows have no key: teacher, name and subject key
// identify them.
class TeacherSubjectStore {
public:
    explicit TeacherSubjectStore(QuerySource& connection)
        : m_connection(connection) {}

    QList<TeacherSubject> subjectsOf(int teacher);
    // The teacher already has a subject of this name (names, not keys, are compared).
    bool teaches(int teacher, const QString& subject);
    // The subjects of DISCIPLINAS that the teacher does not teach yet, by name.
    QList<TeacherSubject> missingSubjects(int teacher);

    static void add(Transaction& transaction, const TeacherSubject& row);
    // Rewrites one row holding stored's values; throws DbError when none does.
    static void update(Transaction& transaction, const TeacherSubject& stored, const TeacherSubject& changed);
    static void remove(Transaction& transaction, const TeacherSubject& row);
    // Adds every missing subject in one go; returns how many.
    static int replicateAll(Transaction& transaction, int teacher);

private:
    static QList<TeacherSubject> subjectsIn(const ResultSet& rows, int teacher);
    QuerySource& m_connection;
};

} // namespace db
