#include "rules/TeacherSubjects.hpp"

#include "rules/Command.hpp"
#include "rules/Messages.hpp"

namespace rules {

Outcome TeacherSubjects::write(const std::function<Outcome(db::Transaction&)>& work, const QString& failed) {
    // Two windows adding the same subject at once: the unique key refuses the second.
    return inOneTransaction(m_database, work, failed, Messages::alreadyStored());
}

Outcome TeacherSubjects::add(const db::TeacherSubject& row) {
    return write(
        [&](db::Transaction& transaction) {
            if (db::TeacherSubjectStore(transaction).teaches(row.teacher, row.subject))
                return Outcome::refused(Messages::alreadyStored());
            db::TeacherSubjectStore::add(transaction, row);
            return Outcome::success();
        },
        Messages::saveFailed());
}

Outcome TeacherSubjects::change(const db::TeacherSubject& stored, const db::TeacherSubject& changed) {
    return writeInOneTransaction(
        m_database,
        [&](db::Transaction& transaction) { db::TeacherSubjectStore::update(transaction, stored, changed); },
        Messages::saveFailed(), Messages::alreadyStored());
}

Outcome TeacherSubjects::remove(const db::TeacherSubject& row) {
    return writeInOneTransaction(
        m_database, [&](db::Transaction& transaction) { db::TeacherSubjectStore::remove(transaction, row); },
        Messages::deleteFailed(), Messages::alreadyStored());
}

Outcome TeacherSubjects::addAll(int teacher) {
    return writeInOneTransaction(
        m_database, [&](db::Transaction& transaction) { db::TeacherSubjectStore::replicateAll(transaction, teacher); },
        Messages::saveFailed(), Messages::alreadyStored());
}

} // namespace rules
