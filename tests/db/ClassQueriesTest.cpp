#include "db/ClassQueries.hpp"

#include <QTest>

#include "support/SchoolRows.hpp"
#include "support/TestDatabase.hpp"

using testsupport::SchoolRows;
using testsupport::TestDatabase;

class ClassQueriesTest : public QObject {
    Q_OBJECT

private slots:
    void classesOf_filtersPeriodAndYear_andEmptyTextsMatchNothing() {
        TestDatabase fixture;
        SchoolRows rows(fixture.database());
        const int series = rows.series(rows.course("C"), "S", "MATUTINO");
        rows.schoolClass(series, "A", 1, 2026);
        rows.schoolClass(series, "B", 2, 2026);
        rows.schoolClass(series, "C", 1, 2025);
        db::ClassQueries queries(fixture.database().connection());
        const db::ResultSet classes = queries.classesOf("1", "2026");
        QCOMPARE(classes.size(), 1);
        QCOMPARE(classes.text(0, "NOME"), QStringLiteral("A"));
        QCOMPARE(queries.classesOf("", "").size(), 0);
        QCOMPARE(queries.classesOf("1", "").size(), 0);
    }

    void seriesQueries_matchCourseAndSeriesNamesWithQuotes() {
        TestDatabase fixture;
        SchoolRows rows(fixture.database());
        rows.timeSlots("MATUTINO", 2);
        const int course = rows.course("TÉCNICO D'ÁGUA");
        const int ready = rows.series(course, "2º D'ANO", "MATUTINO");
        rows.series(course, "1º SÉRIE"); // no shift, no slots
        rows.load(ready, rows.subject("ARTES", "ART"), 2);
        db::ClassQueries queries(fixture.database().connection());
        const QList<db::SeriesChoice> series = queries.seriesOfCourse(course);
        QCOMPARE(series.size(), 2);
        QCOMPARE(series[0].name, QStringLiteral("1º SÉRIE"));
        QCOMPARE(series[1].name, QStringLiteral("2º D'ANO"));
        QCOMPARE(series[1].shift, QStringLiteral("MATUTINO"));
        QCOMPARE(series[1].key, ready);
        QVERIFY(queries.seriesHasSlots("TÉCNICO D'ÁGUA", "2º D'ANO"));
        QVERIFY(queries.seriesHasLoads("TÉCNICO D'ÁGUA", "2º D'ANO"));
        QVERIFY(!queries.seriesHasSlots("TÉCNICO D'ÁGUA", "1º SÉRIE"));
        QVERIFY(!queries.seriesHasSlots("TÉCNICO D", "2º D'ANO"));
        // Rows of a series whose shift was never set do not count.
        fixture.database().connection().execute("UPDATE SERIE_MODULO SET TURNO = NULL");
        QVERIFY(!queries.seriesHasSlots("TÉCNICO D'ÁGUA", "2º D'ANO"));
        QVERIFY(!queries.seriesHasLoads("TÉCNICO D'ÁGUA", "2º D'ANO"));
    }

    void classExists_needsEveryPartToMatch_data() {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::newRow("all match") << "1"
                                   << "2026"
                                   << "O'SÉRIE"
                                   << "D'CURSO"
                                   << "MATUTINO"
                                   << "BACHAREL" << true;
        QTest::newRow("other period") << "2"
                                      << "2026"
                                      << "O'SÉRIE"
                                      << "D'CURSO"
                                      << "MATUTINO"
                                      << "BACHAREL" << false;
        QTest::newRow("other year") << "1"
                                    << "2025"
                                    << "O'SÉRIE"
                                    << "D'CURSO"
                                    << "MATUTINO"
                                    << "BACHAREL" << false;
        QTest::newRow("other series") << "1"
                                      << "2026"
                                      << "O'SERIE"
                                      << "D'CURSO"
                                      << "MATUTINO"
                                      << "BACHAREL" << false;
        QTest::newRow("other course") << "1"
                                      << "2026"
                                      << "O'SÉRIE"
                                      << "D"
                                      << "MATUTINO"
                                      << "BACHAREL" << false;
        QTest::newRow("other shift") << "1"
                                     << "2026"
                                     << "O'SÉRIE"
                                     << "D'CURSO"
                                     << "NOTURNO"
                                     << "BACHAREL" << false;
        QTest::newRow("no period") << ""
                                   << "2026"
                                   << "O'SÉRIE"
                                   << "D'CURSO"
                                   << "MATUTINO"
                                   << "BACHAREL" << false;
        // Several classes share a series: another name is another class.
        QTest::newRow("other name") << "1"
                                    << "2026"
                                    << "O'SÉRIE"
                                    << "D'CURSO"
                                    << "MATUTINO"
                                    << "TÉCNICO" << false;
    }
    void classExists_needsEveryPartToMatch() {
        QFETCH(QString, period);
        QFETCH(QString, year);
        QFETCH(QString, series);
        QFETCH(QString, course);
        QFETCH(QString, shift);
        QFETCH(QString, name);
        QFETCH(bool, exists);
        TestDatabase fixture;
        SchoolRows rows(fixture.database());
        const int stored =
            rows.schoolClass(rows.series(rows.course("D'CURSO"), "O'SÉRIE", "MATUTINO"), "BACHAREL", 1, 2026);
        db::ClassQueries queries(fixture.database().connection());
        QCOMPARE(queries.classExists(period, year, series, course, shift, name), exists);
        // The class itself, saved again, is no other class.
        QVERIFY(!queries.classExists(period, year, series, course, shift, name, stored));
    }
};

QTEST_GUILESS_MAIN(ClassQueriesTest)
#include "ClassQueriesTest.moc"
