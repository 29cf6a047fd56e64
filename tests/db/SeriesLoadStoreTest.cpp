#include "db/SeriesLoadStore.hpp"

#include <QTest>

#include "db/ClassTeacherStore.hpp"

#include "support/SchoolRows.hpp"
#include "support/TestDatabase.hpp"

using testsupport::SchoolRows;
using testsupport::TestDatabase;

class SeriesLoadStoreTest : public QObject {
    Q_OBJECT

private slots:
    void loadsOf_onlyTheSeriesRowsByName() {
        TestDatabase fixture;
        SchoolRows rows(fixture.database());
        const int course = rows.course("TÉCNICO D'ÁGUA");
        const int first = rows.series(course, "1º SÉRIE");
        const int second = rows.series(course, "2º SÉRIE");
        rows.load(first, rows.subject("QUÍMICA", "QUI"), 3);
        rows.load(first, rows.subject("ARTES", "ART"), 2);
        rows.load(second, rows.subject("BIOLOGIA", "BIO"), 4);
        db::SeriesLoadStore store(fixture.database().connection());
        const db::SeriesLoads loads = store.loadsOf(first);
        QCOMPARE(loads.size(), 2);
        QCOMPARE(loads[0].subject, QStringLiteral("ARTES"));
        QCOMPARE(loads[0].abbreviation, QStringLiteral("ART"));
        QCOMPARE(loads[1].lessons, 3);
        QVERIFY(!loads[1].hasTeacher());
        QVERIFY(store.hasLoads(second));
        QVERIFY(!store.hasLoads(second + 1));
    }

    // Loads have no key: two equal rows must still each get their own teacher.
    void update_findsEachOfTwoEqualRowsByItsOldValues() {
        TestDatabase fixture;
        SchoolRows rows(fixture.database());
        const int series = rows.series(rows.course("C"), "S");
        const int subject = rows.subject("MATEMÁTICA", "MAT");
        rows.load(series, subject, 2);
        rows.load(series, subject, 2);
        db::SeriesLoadStore store(fixture.database().connection());
        const db::SeriesLoads stored = store.loadsOf(series);
        db::SeriesLoads changed = stored;
        changed[0].teacher = QStringLiteral("ANA D'AVILA");
        changed[0].teacherKey = 7;
        changed[1].teacher = QStringLiteral("JOÃO");
        changed[1].teacherKey = 8;
        fixture.database().inTransaction([&](db::Transaction& t) {
            db::SeriesLoadStore::update(t, stored[0], changed[0]);
            db::SeriesLoadStore::update(t, stored[1], changed[1]);
        });
        const db::SeriesLoads after = store.loadsOf(series);
        QStringList teachers{after[0].teacher, after[1].teacher};
        teachers.sort();
        QCOMPARE(teachers, (QStringList{"ANA D'AVILA", "JOÃO"}));
        // The old values are gone: a stale row is refused and the transaction rolled back.
        QVERIFY_THROWS_EXCEPTION(db::DbError, fixture.database().inTransaction([&](db::Transaction& t) {
            db::SeriesLoadStore::update(t, stored[0], changed[0]);
        }));
    }

    // The teachers of a class: each class of a series its own; an empty teacher takes the row away; clearing one
    // class, or deleting the loads of one series, leaves the others' teachers.
    void classTeachers_actOnOneClassOrSeries() {
        TestDatabase fixture;
        SchoolRows rows(fixture.database());
        const int course = rows.course("C");
        const int series = rows.series(course, "S1");
        const int other = rows.series(course, "S2");
        const int subject = rows.subject("FÍSICA", "FIS");
        const int teacher = rows.teacher("O'NEIL", "MATUTINO", 10);
        rows.load(series, subject, 2);
        const int a = rows.schoolClass(series, "A", 1, 2026);
        const int b = rows.schoolClass(series, "B", 1, 2026);
        rows.load(other, subject, 4, teacher);
        const int c = rows.schoolClass(other, "C", 1, 2026);
        db::ClassTeacherStore store(fixture.database().connection());
        QVERIFY(!store.hasTeachers(a));
        db::SeriesLoad load = store.loadsOf(a).at(0);
        QCOMPARE(load.classKey.toInt(), a);
        load.teacher = QStringLiteral("O'NEIL");
        load.teacherKey = teacher;
        const auto write = [&](const db::SeriesLoad& written) {
            fixture.database().inTransaction([&](db::Transaction& t) { db::ClassTeacherStore::write(t, written); });
        };
        write(load);
        write(load); // written again: still one row
        QVERIFY(store.hasTeachers(a));
        QVERIFY(!store.hasTeachers(b));
        QCOMPARE(store.loadsOf(a).at(0).teacher, QStringLiteral("O'NEIL"));
        QVERIFY(store.loadsOf(b).at(0).teacherKey.isNull());
        QCOMPARE(rows.count("SELECT COUNT(*) FROM TURMA_PROFESSOR WHERE COD_TURMA = ?", {a}), 1);
        QVERIFY(store.namesTeacher(QStringLiteral("O'NEIL")));
        QVERIFY(!store.namesTeacher(QStringLiteral("O'NE")));
        load.teacher.clear();
        write(load);
        QVERIFY(!store.hasTeachers(a));
        load.teacher = QStringLiteral("O'NEIL");
        write(load);
        fixture.database().inTransaction([&](db::Transaction& t) { db::ClassTeacherStore::clearClass(t, a); });
        QVERIFY(!store.hasTeachers(a));
        QVERIFY(store.hasTeachers(c));
        fixture.database().inTransaction([&](db::Transaction& t) { db::SeriesLoadStore::removeAll(t, other); });
        QVERIFY(!store.hasTeachers(c));
        QVERIFY(store.loadsOf(c).isEmpty());
        QCOMPARE(store.loadsOf(b).size(), 1);
        QVERIFY(store.loadsOf(c + 100).isEmpty());
    }

    void insert_writesEveryColumn() {
        TestDatabase fixture;
        db::SeriesLoad load{5, "LÍNGUA D'OESTE", 9, 4, {}, {}, {}, 2, 2026, "LDO"};
        fixture.database().inTransaction([&](db::Transaction& t) { db::SeriesLoadStore::insert(t, load); });
        db::SeriesLoadStore store(fixture.database().connection());
        const db::SeriesLoads stored = store.loadsOf(5);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].subject, load.subject);
        QCOMPARE(stored[0].period.toInt(), 2);
        QCOMPARE(stored[0].year.toInt(), 2026);
        QVERIFY(stored[0].teacher.isEmpty());
        QVERIFY(fixture.database()
                    .connection()
                    .query("SELECT NOME_PROFESSOR FROM SERIE_MODULO_DISCIPLINA")
                    .value(0, "NOME_PROFESSOR")
                    .isNull());
    }
};

QTEST_GUILESS_MAIN(SeriesLoadStoreTest)
#include "SeriesLoadStoreTest.moc"
