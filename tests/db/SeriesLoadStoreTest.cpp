#include "db/SeriesLoadStore.hpp"

#include <QTest>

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
        QVERIFY(store.namesTeacher(QStringLiteral("ANA D'AVILA")));
        QVERIFY(!store.namesTeacher(QStringLiteral("ANA D")));
        // The old values are gone: a stale row is refused and the transaction rolled back.
        QVERIFY_THROWS_EXCEPTION(db::DbError, fixture.database().inTransaction([&](db::Transaction& t) {
            db::SeriesLoadStore::update(t, stored[0], changed[0]);
        }));
    }

    void hasTeachers_clearTeachers_removeAll_actOnOneSeries() {
        TestDatabase fixture;
        SchoolRows rows(fixture.database());
        const int course = rows.course("C");
        const int series = rows.series(course, "S1");
        const int other = rows.series(course, "S2");
        const int subject = rows.subject("FÍSICA", "FIS");
        const int teacher = rows.teacher("O'NEIL", "MATUTINO", 10);
        rows.load(series, subject, 2);
        db::SeriesLoadStore store(fixture.database().connection());
        QVERIFY(!store.hasTeachers(series));
        fixture.database().connection().execute("UPDATE SERIE_MODULO_DISCIPLINA SET NOME_PROFESSOR = ''");
        QVERIFY(!store.hasTeachers(series)); // an empty name is no teacher
        rows.load(series, subject, 3, teacher);
        rows.load(other, subject, 4, teacher);
        QVERIFY(store.hasTeachers(series));
        fixture.database().inTransaction([&](db::Transaction& t) { db::SeriesLoadStore::clearTeachers(t, series); });
        QVERIFY(!store.hasTeachers(series));
        QVERIFY(store.loadsOf(series)[1].teacherKey.isNull());
        QVERIFY(store.hasTeachers(other));
        fixture.database().inTransaction([&](db::Transaction& t) { db::SeriesLoadStore::removeAll(t, series); });
        QVERIFY(!store.hasLoads(series));
        QCOMPARE(store.loadsOf(other).size(), 1);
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
