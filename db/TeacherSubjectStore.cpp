#include "db/TeacherSubjectStore.hpp"

namespace db {

namespace {

const QString missingSql = QStringLiteral("SELECT D.COD, D.DISCIPLINA FROM DISCIPLINAS D WHERE D.COD NOT IN "
                                          "(SELECT PD.COD_DISCIPLINA FROM PROFESSOR_DISCIPLINA PD WHERE PD.COD = ?) "
                                          "ORDER BY D.DISCIPLINA");

void expectOneRow(quint64 changed, const TeacherSubject& row) {
    if (changed != 1)
        throw DbError(QStringLiteral("A disciplina %1 do professor %2 foi alterada ou excluída por outro usuário")
                          .arg(row.subject)
                          .arg(row.teacher));
}

} // namespace

QList<TeacherSubject> TeacherSubjectStore::subjectsIn(const ResultSet& rows, int teacher) {
    QList<TeacherSubject> subjects;
    for (int row = 0; row < rows.size(); ++row)
        subjects.append(
            {teacher, rows.text(row, QStringLiteral("DISCIPLINA")), rows.integer(row, QStringLiteral("COD"))});
    return subjects;
}

QList<TeacherSubject> TeacherSubjectStore::subjectsOf(int teacher) {
    const ResultSet rows = m_connection.query(
        QStringLiteral("SELECT COD_DISCIPLINA AS COD, DISCIPLINA FROM PROFESSOR_DISCIPLINA WHERE COD = ? "
                       "ORDER BY DISCIPLINA ASC"),
        {teacher});
    return subjectsIn(rows, teacher);
}

bool TeacherSubjectStore::teaches(int teacher, const QString& subject) {
    return !m_connection
                .query(QStringLiteral("SELECT * FROM PROFESSOR_DISCIPLINA WHERE DISCIPLINA = ? AND COD = ?"),
                       {subject, teacher})
                .isEmpty();
}

QList<TeacherSubject> TeacherSubjectStore::missingSubjects(int teacher) {
    return subjectsIn(m_connection.query(missingSql, {teacher}), teacher);
}

void TeacherSubjectStore::add(Transaction& transaction, const TeacherSubject& row) {
    transaction.execute(
        QStringLiteral("INSERT INTO PROFESSOR_DISCIPLINA (COD, DISCIPLINA, COD_DISCIPLINA) VALUES (?, ?, ?)"),
        {row.teacher, row.subject, row.subjectKey});
}

void TeacherSubjectStore::update(Transaction& transaction, const TeacherSubject& stored,
                                 const TeacherSubject& changed) {
    expectOneRow(transaction.execute(QStringLiteral("UPDATE PROFESSOR_DISCIPLINA SET COD = ?, DISCIPLINA = ?, "
                                                    "COD_DISCIPLINA = ? WHERE COD = ? AND DISCIPLINA = ? AND "
                                                    "COD_DISCIPLINA = ? ROWS 1"),
                                     {changed.teacher, changed.subject, changed.subjectKey, stored.teacher,
                                      stored.subject, stored.subjectKey}),
                 stored);
}

void TeacherSubjectStore::remove(Transaction& transaction, const TeacherSubject& row) {
    expectOneRow(transaction.execute(QStringLiteral("DELETE FROM PROFESSOR_DISCIPLINA WHERE COD = ? AND "
                                                    "DISCIPLINA = ? AND COD_DISCIPLINA = ? ROWS 1"),
                                     {row.teacher, row.subject, row.subjectKey}),
                 row);
}

int TeacherSubjectStore::replicateAll(Transaction& transaction, int teacher) {
    const QList<TeacherSubject> missing = subjectsIn(transaction.query(missingSql, {teacher}), teacher);
    for (const TeacherSubject& row : missing)
        add(transaction, row);
    return int(missing.size());
}

} // namespace db
