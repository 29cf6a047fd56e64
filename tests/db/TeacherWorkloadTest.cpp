#include "db/TeacherWorkload.hpp"

#include <QTest>

#include "db/SeriesLoadStore.hpp"

#include "support/SchoolRows.hpp"
#include "support/TestDatabase.hpp"

using testsupport::SchoolRows;
using testsupport::TestDatabase;

namespace {
QStringList namesOf(const db::NamedKeys& teachers) {
    QStringList names;
    for (const db::NamedKey& t : teachers)
        names << t.name;
    return names;
}
} // namespace

class TeacherWorkloadTest : public QObject {
    Q_OBJECT

private slots:
    void teachersOf_subjectAndShift_withoutSwitchedOffTeachers() {
        TestDatabase fixture;
        SchoolRows rows(fixture.database());
        const int math = rows.subject("MATEMÁTICA", "MAT");
        const int art = rows.subject("ARTES", "ART");
        const int morning = rows.teacher("ZÉ D'AVILA", "MATUTINO", 10);
        const int night = rows.teacher("ANA", "NOTURNO", 10);
        const int artist = rows.teacher("BIA", "MATUTINO", 10);
        const int off = rows.teacher("CAIO", "MATUTINO", 10, true);
        rows.teaches(morning, math);
        rows.teaches(night, math);
        rows.teaches(artist, art);
        rows.teaches(off, math);
        db::TeacherWorkload workload(fixture.database().connection());
        QCOMPARE(namesOf(workload.teachersOf(math)), (QStringList{"ANA", "ZÉ D'AVILA"}));
        QCOMPARE(namesOf(*workload.teachersOf(math, "MATUTINO")), (QStringList{"ZÉ D'AVILA"}));
        QCOMPARE(namesOf(*workload.teachersOf(math, "NOTURNO")), (QStringList{"ANA"}));
        QVERIFY(workload.teachersOf(math, "VESPERTINO")->isEmpty());
        QVERIFY(!workload.teachersOf(math, "INTEGRAL").has_value());
        QCOMPARE(workload.teachersOf(math, "MATUTINO")->first().key, morning);
    }

    // Limit 20 with 12 lessons in another class of the shift and the year: 8 more fit, 9 do not.
    void check_countsOtherClassesOfTheShiftAndThisClassByName_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("lessonsHere");
        QTest::addColumn<int>("load");
        QTest::addColumn<bool>("fits");
        QTest::newRow("at the limit") << 20 << 8 << 20 << true;
        QTest::newRow("one over") << 20 << 9 << 21 << false;
        QTest::newRow("no limit entered") << 0 << 1 << 13 << false;
    }
    void check_countsOtherClassesOfTheShiftAndThisClassByName() {
        QFETCH(int, limit);
        QFETCH(int, lessonsHere);
        QFETCH(int, load);
        QFETCH(bool, fits);
        TestDatabase fixture;
        SchoolRows rows(fixture.database());
        rows.timeSlots("MATUTINO", 1);
        rows.timeSlots("NOTURNO", 1, QTime(19, 0));
        const int course = rows.course("C");
        const int here = rows.series(course, "HERE", "MATUTINO");
        const int elsewhere = rows.series(course, "ELSEWHERE", "MATUTINO");
        const int night = rows.series(course, "NIGHT", "NOTURNO");
        const int math = rows.subject("MATEMÁTICA", "MAT");
        const int teacher = rows.teacher("O'HARA", "MATUTINO", limit);
        const int colleague = rows.teacher("BIA", "MATUTINO", 40);
        rows.load(elsewhere, math, 7, teacher);
        rows.load(elsewhere, math, 5, teacher);
        rows.load(night, math, 6, teacher); // another shift
        rows.load(here, math, 30, teacher); // stored rows of this series count as the window holds them
        rows.load(elsewhere, math, 9, colleague);
        const int hereClass = rows.schoolClass(here, "A", 1, 2026);
        rows.schoolClass(elsewhere, "B", 1, 2026);
        rows.schoolClass(night, "C", 1, 2026);
        rows.schoolClass(elsewhere, "B", 1, 2025); // another year
        db::SeriesLoads window = db::SeriesLoadStore(fixture.database().connection()).loadsOf(here);
        window[0].teacher.clear();
        window.append({here, "ARTES", 2, lessonsHere, "O'HARA", teacher, {}, 1, 2026, "ART"});
        window.append({here, "FÍSICA", 3, 4, "BIA", colleague, {}, 1, 2026, "FIS"});
        db::TeacherWorkload workload(fixture.database().connection());
        const db::Workload result = workload.check(teacher, "O'HARA", hereClass, "MATUTINO", window);
        QCOMPARE(result.limit, limit);
        QCOMPARE(result.load, load);
        QCOMPARE(result.fits(), fits);
    }

    void limit_readsTheShiftColumn() {
        TestDatabase fixture;
        SchoolRows rows(fixture.database());
        const int teacher = rows.teacher("ANA", "VESPERTINO", 17);
        db::TeacherWorkload workload(fixture.database().connection());
        QCOMPARE(workload.limit(teacher, "VESPERTINO"), 17);
        QCOMPARE(workload.limit(teacher, "MATUTINO"), 0);
        QCOMPARE(workload.limit(teacher, "OUTRO"), 0);
        QCOMPARE(workload.limit(teacher + 1, "VESPERTINO"), 0);
    }
};

QTEST_GUILESS_MAIN(TeacherWorkloadTest)
#include "TeacherWorkloadTest.moc"
