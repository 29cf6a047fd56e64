#include "db/TeacherSubjectStore.hpp"

#include <QTest>

#include "support/SchoolRows.hpp"
#include "support/TestDatabase.hpp"

using testsupport::SchoolRows;
using testsupport::TestDatabase;

class TeacherSubjectStoreTest : public QObject {
    Q_OBJECT

private slots:
    void teaches_comparesNamesOfTheTeacherOnly() {
        TestDatabase fixture;
        SchoolRows rows(fixture.database());
        const int teacher = rows.teacher("ANA", "MATUTINO", 5);
        const int other = rows.teacher("BIA", "MATUTINO", 5);
        const int subject = rows.subject("HISTÓRIA D'OESTE", "HO");
        rows.teaches(teacher, subject);
        db::TeacherSubjectStore store(fixture.database().connection());
        QVERIFY(store.teaches(teacher, QStringLiteral("HISTÓRIA D'OESTE")));
        QVERIFY(!store.teaches(other, QStringLiteral("HISTÓRIA D'OESTE")));
        QVERIFY(!store.teaches(teacher, QStringLiteral("HISTÓRIA D")));
        // Another subject of the same name counts as the same one.
        const int namesake = rows.subject("HISTÓRIA D'OESTE", "HO2");
        QVERIFY(namesake != subject);
        QVERIFY(store.teaches(teacher, QStringLiteral("HISTÓRIA D'OESTE")));
    }

    void updateAndRemove_touchOneRowOnly() {
        TestDatabase fixture;
        SchoolRows rows(fixture.database());
        const int teacher = rows.teacher("ANA", "MATUTINO", 5);
        const int math = rows.subject("MATEMÁTICA", "MAT");
        const int art = rows.subject("ARTES", "ART");
        const int biology = rows.subject("BIOLOGIA", "BIO");
        rows.teaches(teacher, math);
        rows.teaches(teacher, biology);
        db::TeacherSubjectStore store(fixture.database().connection());
        const db::TeacherSubject stored = store.subjectsOf(teacher).first();
        QCOMPARE(stored.subject, QStringLiteral("BIOLOGIA"));
        fixture.database().inTransaction([&](db::Transaction& t) {
            db::TeacherSubjectStore::update(t, stored, {teacher, "ARTES", art});
        });
        QList<db::TeacherSubject> subjects = store.subjectsOf(teacher);
        QCOMPARE(subjects.size(), 2);
        QCOMPARE(subjects[0].subject, QStringLiteral("ARTES"));
        QCOMPARE(subjects[0].subjectKey, art);
        QCOMPARE(subjects[1].subject, QStringLiteral("MATEMÁTICA"));
        fixture.database().inTransaction([&](db::Transaction& t) { db::TeacherSubjectStore::remove(t, subjects[1]); });
        QCOMPARE(store.subjectsOf(teacher).size(), 1);
        QVERIFY_THROWS_EXCEPTION(db::DbError, fixture.database().inTransaction([&](db::Transaction& t) {
            db::TeacherSubjectStore::remove(t, subjects[1]);
        }));
    }

    void replicateAll_addsEveryMissingSubjectOnce() {
        TestDatabase fixture;
        SchoolRows rows(fixture.database());
        const int teacher = rows.teacher("ANA", "MATUTINO", 5);
        const int other = rows.teacher("BIA", "MATUTINO", 5);
        const int math = rows.subject("MATEMÁTICA", "MAT");
        rows.subject("ARTES", "ART");
        rows.subject("BIOLOGIA D'ÁGUA", "BIO");
        rows.teaches(teacher, math);
        db::TeacherSubjectStore store(fixture.database().connection());
        QCOMPARE(store.missingSubjects(teacher).size(), 2);
        int added = -1;
        fixture.database().inTransaction(
            [&](db::Transaction& t) { added = db::TeacherSubjectStore::replicateAll(t, teacher); });
        QCOMPARE(added, 2);
        QStringList names;
        for (const db::TeacherSubject& s : store.subjectsOf(teacher))
            names << s.subject;
        QCOMPARE(names, (QStringList{"ARTES", "BIOLOGIA D'ÁGUA", "MATEMÁTICA"}));
        fixture.database().inTransaction(
            [&](db::Transaction& t) { added = db::TeacherSubjectStore::replicateAll(t, teacher); });
        QCOMPARE(added, 0);
        QCOMPARE(store.subjectsOf(teacher).size(), 3);
        QCOMPARE(store.subjectsOf(other).size(), 0);
    }
};

QTEST_GUILESS_MAIN(TeacherSubjectStoreTest)
#include "TeacherSubjectStoreTest.moc"
