#pragma once

#include "db/Database.hpp"
#include "db/TeacherSubjectStore.hpp"
#include "rules/Outcome.hpp"

namespace rules {

// The subjects a teacher teaches (PROFESSOR_DISCIPLINA): each command checks and writes in one transaction.
class TeacherSubjects {
public:
    explicit TeacherSubjects(db::Database& database)
        : m_database(database) {}

    // A new subject of the teacher; refused when the teacher already has a subject of that name.
    Outcome add(const db::TeacherSubject& row);
    // The stored row becomes changed.
    Outcome change(const db::TeacherSubject& stored, const db::TeacherSubject& changed);
    Outcome remove(const db::TeacherSubject& row);
    // Every subject the teacher does not teach yet.
    Outcome addAll(int teacher);

private:
    Outcome write(const std::function<Outcome(db::Transaction&)>& work, const QString& failed);

    db::Database& m_database;
};

} // namespace rules
