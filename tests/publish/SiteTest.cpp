#include <libical/ical.h>

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "db/TimetableStore.hpp"
#include "publish/ICalendar.hpp"

#include "support/CliRun.hpp"
#include "support/SmallDisk.hpp"
#include "support/SmallSchool.hpp"
#include "support/TestDatabase.hpp"

using testsupport::runCli;

namespace {

// The year the sample school and an imported XHSTT instance are made for: the current one.
QString sampleYear() {
    return QString::number(QDate::currentDate().year());
}

const std::array<QString, 7> kDayColumns = {
    QStringLiteral("DOMINGO"), QStringLiteral("SEGUNDA"), QStringLiteral("TERCA"), QStringLiteral("QUARTA"),
    QStringLiteral("QUINTA"),  QStringLiteral("SEXTA"),   QStringLiteral("SABADO")};
const std::array<QString, 7> kTeacherColumns = {
    QStringLiteral("PROF_DOM"), QStringLiteral("PROF_SEG"), QStringLiteral("PROF_TER"), QStringLiteral("PROF_QUA"),
    QStringLiteral("PROF_QUI"), QStringLiteral("PROF_SEX"), QStringLiteral("PROF_SAB")};
const QStringList kDayNames = {QStringLiteral("Domingo"), QStringLiteral("Segunda"), QStringLiteral("Terça"),
                               QStringLiteral("Quarta"),  QStringLiteral("Quinta"),  QStringLiteral("Sexta"),
                               QStringLiteral("Sábado")};

// Names that break careless HTML or iCalendar writers.
const QString kSchool = QStringLiteral("ESCOLA ESTADUAL D'ÁVILA & \"FILHOS\" <CENTRO>");
const QString kSubject = QStringLiteral("ARTE D'ÁGUA; \"VIVA\", <1> & \\ FIM");
const QString kTeacher = QStringLiteral("JOÃO D'ÁVILA \"JOJÓ\" SANTOS");

// One lesson as a page shows it: the page's heading, the slot, the day and the two other names in the cell.
using PageLesson = std::tuple<QString, QString, QString, QString, QString>;

struct Page {
    QString heading;
    QList<PageLesson> lessons;
    QStringList links;
};

// Reads a page as XML (the pages are well-formed); a parse error fails the test.
Page readPage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QXmlStreamReader xml(&file);
    Page page;
    QString time;
    QString day;
    QStringList spans;
    QString spanClass;
    bool inLesson = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString cls = xml.attributes().value(QStringLiteral("class")).toString();
            if (xml.name() == QLatin1String("h1"))
                page.heading = xml.readElementText();
            else if (xml.name() == QLatin1String("th") && xml.attributes().value(QStringLiteral("scope")) == u"row")
                time = xml.readElementText();
            else if (xml.name() == QLatin1String("td"))
                day = xml.attributes().value(QStringLiteral("data-dia")).toString();
            else if (xml.name() == QLatin1String("a"))
                page.links << xml.attributes().value(QStringLiteral("href")).toString();
            else if (xml.name() == QLatin1String("div") && cls == QLatin1String("aula")) {
                inLesson = true;
                spans.clear();
            } else if (inLesson && xml.name() == QLatin1String("span")) {
                spans << cls + u'=' + xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("div") && inLesson) {
            inLesson = false;
            QString subject, second, third;
            for (const QString& s : spans) {
                const QString value = s.section(u'=', 1);
                if (s.startsWith(QLatin1String("disciplina=")))
                    subject = value;
                else if (s.startsWith(QLatin1String("professor=")) || s.startsWith(QLatin1String("turma=")))
                    second = value;
                else if (s.startsWith(QLatin1String("curso=")))
                    third = value;
            }
            page.lessons.append({time, day, subject, second, third});
        }
    }
    if (xml.hasError())
        qFatal("%s is not well-formed: %s at line %lld", qPrintable(path), qPrintable(xml.errorString()),
               xml.lineNumber());
    return page;
}

struct Calendar {
    QByteArray raw;
    int events = 0;
    QStringList summaries;
    QStringList descriptions;
    QList<icaltimetype> starts;
    QList<icaltimetype> untils;
    QStringList uids;
    int errors = 0;
};

Calendar readCalendar(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    Calendar calendar;
    calendar.raw = file.readAll();
    icalcomponent* root = icalparser_parse_string(calendar.raw.constData());
    if (!root)
        return calendar;
    calendar.errors = icalcomponent_count_errors(root);
    for (icalcomponent* event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        ++calendar.events;
        calendar.summaries << QString::fromUtf8(icalcomponent_get_summary(event));
        calendar.descriptions << QString::fromUtf8(icalcomponent_get_description(event));
        calendar.uids << QString::fromUtf8(icalcomponent_get_uid(event));
        calendar.starts << icalcomponent_get_dtstart(event);
        icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        if (rule) {
            const icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
            if (recurrence.freq == ICAL_WEEKLY_RECURRENCE)
                calendar.untils << recurrence.until;
        }
    }
    icalcomponent_free(root);
    return calendar;
}

} // namespace

class PublishTest : public QObject {
    Q_OBJECT

private:
    testsupport::CliRun publishInto(const QString& folder) {
        return runCli({QStringLiteral("publish"), m_database, QStringLiteral("--period"), QStringLiteral("1"),
                       QStringLiteral("--year"), sampleYear(), QStringLiteral("-o"), folder});
    }
    void renameTeacher(const QString& from, const QString& to) {
        auto connection = db::Connection::open({m_database, QStringLiteral("SYSDBA"), QStringLiteral("kelpstone")});
        for (const QString& column : kTeacherColumns)
            connection->execute(QStringLiteral("UPDATE CABECALHO SET %1 = ? WHERE %1 = ?").arg(column), {to, from});
        connection->execute(QStringLiteral("UPDATE CONTAB_HORAS_PROF SET PROFESSOR = ? WHERE PROFESSOR = ?"),
                            {to, from});
    }
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray contentOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A page as two publications made of the same timetable share it: the footer gives the minute it was
    // published in, which differs when the two straddle a minute.
    static QString pageWithoutStamp(const QString& path) {
        static const QRegularExpression stamp(
            QStringLiteral("<footer>Publicado em \\d{2}/\\d{2}/\\d{4} às \\d{2}:\\d{2} pelo Zavonte.</footer>"));
        QString page = QString::fromUtf8(contentOf(path));
        int stamps = 0;
        for (auto match = stamp.globalMatch(page); match.hasNext(); match.next())
            ++stamps;
        if (stamps != 1)
            qFatal("%s has no single publication footer", qPrintable(path));
        return page.replace(stamp, QStringLiteral("<footer/>"));
    }

    QTemporaryDir m_dir;
    QString m_database;
    // Lessons as the class timetable table holds them: (class heading, time, day, subject, teacher).
    QList<PageLesson> m_stored;
    QMap<QString, QString> m_seriesOfHeading; // class heading -> series and class name, as a teacher's cell names it
    QMap<QString, QString> m_courseOfHeading;

private slots:
    // The sample school, generated, with a subject, a teacher and the school renamed to awkward names.
    void initTestCase() {
        // "demo" makes a local file, in a process of its own so that no embedded engine here keeps it open; the
        // rest runs through the test server too when there is one.
        const QString file = m_dir.filePath(QStringLiteral("DEMO.FDB"));
        m_database = testsupport::TestDatabase::databaseNameFor(file);
        db::DatabaseOpener::prepareEmbeddedLocks();
        QProcess demo;
        demo.start(QStringLiteral(ZAVONTE_CLI), {QStringLiteral("demo"), file});
        QVERIFY(demo.waitForFinished(120000));
        QVERIFY2(demo.exitCode() == 0, demo.readAllStandardError().constData());
        const auto generated =
            runCli({QStringLiteral("generate"), m_database, QStringLiteral("--period"), QStringLiteral("1"),
                    QStringLiteral("--year"), sampleYear(), QStringLiteral("--mode"), QStringLiteral("geminada")});
        QVERIFY2(generated.status == 0, qPrintable(generated.err));

        auto connection = db::Connection::open({m_database, QStringLiteral("SYSDBA"), QStringLiteral("kelpstone")});
        connection->execute(QStringLiteral("INSERT INTO ESCOLA (COD, NOME) VALUES (1, ?)"), {kSchool});
        for (int day = 0; day < 7; ++day) {
            connection->execute(QStringLiteral("UPDATE CABECALHO SET %1 = ? WHERE %1 = 'ARTE'").arg(kDayColumns[day]),
                                {kSubject});
            connection->execute(
                QStringLiteral("UPDATE CABECALHO SET %1 = ? WHERE %1 = 'BEATRIZ MONTEIRO'").arg(kTeacherColumns[day]),
                {kTeacher});
        }
        connection->execute(
            QStringLiteral("UPDATE CONTAB_HORAS_PROF SET PROFESSOR = ? WHERE PROFESSOR = 'BEATRIZ MONTEIRO'"),
            {kTeacher});

        const db::ResultSet rows = connection->query(
            QStringLiteral("SELECT * FROM CABECALHO WHERE SEM_PER = 1 AND ANO = ? ORDER BY COD_AUTO"), {sampleYear()});
        QString heading;
        for (int row = 0; row < rows.size(); ++row) {
            // The sample school's class names never hold their series': "1ª SÉRIE A - 1º A".
            const QString series =
                rows.text(row, QStringLiteral("SERIE_PERIODO")) + QStringLiteral(" - ") + rows.text(row, "NIVEL_CURSO");
            const QString course = rows.text(row, QStringLiteral("CURSO"));
            if (rows.text(row, QStringLiteral("HORARIO")) == QLatin1String("Horario")) {
                heading = series + QStringLiteral(" - ") + course + QStringLiteral(" - ") +
                          rows.text(row, QStringLiteral("TURNO"));
                m_seriesOfHeading[heading] = series;
                m_courseOfHeading[heading] = course;
                continue;
            }
            for (int day = 0; day < 7; ++day) {
                const QString subject = rows.text(row, kDayColumns[day]);
                if (!subject.isEmpty() && subject != QStringLiteral("Não Letivo"))
                    m_stored.append({heading, rows.text(row, QStringLiteral("HORARIO")), kDayNames[day], subject,
                                     rows.text(row, kTeacherColumns[day])});
            }
        }
        QVERIFY(m_stored.size() > 200);
        QVERIFY(std::any_of(m_stored.begin(), m_stored.end(), [](const PageLesson& l) {
            return std::get<3>(l) == kSubject && std::get<4>(l) == kTeacher;
        }));
    }

    // Every lesson appears once on its class's page and once on its teacher's page, and no page shows a lesson
    // that the timetable does not hold; the index links every page and calendar.
    void publish_generatedTimetable_everyLessonOnceOnItsClassAndTeacherPage() {
        QTemporaryDir out;
        const auto run = runCli({QStringLiteral("publish"), m_database, QStringLiteral("--period"), QStringLiteral("1"),
                                 QStringLiteral("--year"), sampleYear(), QStringLiteral("-o"), out.path()});
        QVERIFY2(run.status == 0, qPrintable(run.err));

        const Page index = readPage(out.filePath(QStringLiteral("index.html")));
        QCOMPARE(index.heading, QStringLiteral("Grade horária"));
        QStringList pages = QDir(out.path()).entryList({QStringLiteral("*.html")}, QDir::Files);
        pages.removeOne(QStringLiteral("index.html"));
        QStringList calendars = QDir(out.path()).entryList({QStringLiteral("*.ics")}, QDir::Files);
        for (const QString& file : pages + calendars)
            QVERIFY2(index.links.contains(file), qPrintable(file));
        QCOMPARE(calendars.size(), pages.size());

        QList<PageLesson> onClassPages;
        QList<PageLesson> onTeacherPages;
        for (const QString& file : pages) {
            const Page page = readPage(out.filePath(file));
            QVERIFY(page.links.contains(QStringLiteral("index.html")));
            for (const auto& [time, day, subject, second, third] : page.lessons) {
                if (file.startsWith(QLatin1String("turma-"))) {
                    QVERIFY2(third.isEmpty(), qPrintable(file));
                    onClassPages.append({page.heading, time, day, subject, second});
                } else {
                    // A teacher's cell names the class by series, name and course; find the class heading they form.
                    QString heading;
                    for (auto it = m_seriesOfHeading.cbegin(); it != m_seriesOfHeading.cend(); ++it) {
                        if (it.value() == second && m_courseOfHeading.value(it.key()) == third &&
                            m_stored.contains(PageLesson{it.key(), time, day, subject, page.heading}))
                            heading = it.key();
                    }
                    onTeacherPages.append({heading, time, day, subject, page.heading});
                }
            }
        }
        auto sorted = [](QList<PageLesson> list) {
            std::sort(list.begin(), list.end());
            return list;
        };
        QCOMPARE(sorted(onClassPages), sorted(m_stored));
        QCOMPARE(sorted(onTeacherPages), sorted(m_stored));

        // Accents and quotes come back as they were stored.
        const QByteArray indexBytes = [&] {
            QFile f(out.filePath(QStringLiteral("index.html")));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        QVERIFY(indexBytes.contains("ESCOLA ESTADUAL D&#39;ÁVILA &amp; &quot;FILHOS&quot; &lt;CENTRO&gt;"));
        QVERIFY(!indexBytes.contains("<script"));
        QVERIFY(!indexBytes.contains("http://") || indexBytes.count("http://") == 1); // the XHTML namespace only
    }

    // One calendar per class and teacher, read back by libical: one weekly event per lesson, on the lesson's day
    // from the first such day of the term until its end, lines folded and ended as RFC 5545 asks.
    void publish_generatedTimetable_calendarsReadBackWithEveryLesson() {
        QTemporaryDir out;
        const auto run = runCli({QStringLiteral("publish"), m_database, QStringLiteral("--period"), QStringLiteral("1"),
                                 QStringLiteral("--year"), sampleYear(), QStringLiteral("-o"), out.path(),
                                 QStringLiteral("--inicio"), QStringLiteral("2026-02-04"), QStringLiteral("--fim"),
                                 QStringLiteral("2026-06-26")});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        int classEvents = 0;
        int teacherEvents = 0;
        QSet<QString> uids;
        bool sawAwkwardNames = false;
        for (const QString& file : QDir(out.path()).entryList({QStringLiteral("*.ics")}, QDir::Files)) {
            const Calendar calendar = readCalendar(out.filePath(file));
            QCOMPARE(calendar.errors, 0);
            const Page page =
                readPage(out.filePath(QString(file).replace(QLatin1String(".ics"), QLatin1String(".html"))));
            QCOMPARE(calendar.events, page.lessons.size());
            (file.startsWith(QLatin1String("turma-")) ? classEvents : teacherEvents) += calendar.events;
            QCOMPARE(calendar.untils.size(), calendar.events);

            for (const QByteArray& line : calendar.raw.split('\n')) {
                if (line.isEmpty())
                    continue;
                QVERIFY2(line.endsWith('\r'), line.constData());
                QVERIFY2(line.size() - 1 <= 75, line.constData());
                // Folding never cuts a character in two.
                QVERIFY(QString::fromUtf8(line).toUtf8() == line);
            }
            QVERIFY(calendar.raw.endsWith("END:VCALENDAR\r\n"));

            for (int i = 0; i < calendar.events; ++i) {
                const icaltimetype start = calendar.starts[i];
                const QDate date(start.year, start.month, start.day);
                QVERIFY(date >= QDate(2026, 2, 4) && date < QDate(2026, 2, 11));
                QVERIFY(!start.is_date);
                const icaltimetype until = calendar.untils[i];
                QCOMPARE(QDate(until.year, until.month, until.day), QDate(2026, 6, 26));
                QVERIFY2(!uids.contains(calendar.uids[i]), qPrintable(calendar.uids[i]));
                uids.insert(calendar.uids[i]);
                // The lesson's day and time match one lesson of the page.
                const QString day = kDayNames[icaltime_day_of_week(start) - 1];
                const QString time = QStringLiteral("%1:%2")
                                         .arg(start.hour, 2, 10, QLatin1Char('0'))
                                         .arg(start.minute, 2, 10, QLatin1Char('0'));
                QVERIFY(std::any_of(page.lessons.begin(), page.lessons.end(), [&](const PageLesson& l) {
                    return std::get<1>(l) == day && std::get<0>(l).startsWith(time) &&
                           calendar.summaries[i].startsWith(std::get<2>(l));
                }));
                if (calendar.summaries[i].startsWith(kSubject) && calendar.descriptions[i].contains(kTeacher))
                    sawAwkwardNames = true;
            }
        }
        QCOMPARE(classEvents, m_stored.size());
        QCOMPARE(teacherEvents, m_stored.size());
        QVERIFY(sawAwkwardNames);
    }

    // Publishing again over a site: what the last publication wrote and this one does not (the page of a teacher
    // renamed since) is gone, the user's own file stays, and a symbolic link planted in the folder under a page's
    // name is replaced, the file it points to outside the folder left alone. Without other files the folder is
    // swapped whole; with them file by file.
    void publish_overAPublishedSite_leavesOnlyTheNewSite_data() {
        QTest::addColumn<bool>("userFile");
        QTest::newRow("only the last site") << false;
        QTest::newRow("with a file of the user") << true;
    }
    void publish_overAPublishedSite_leavesOnlyTheNewSite() {
        QFETCH(bool, userFile);
        QTemporaryDir out;
        const QString site = out.filePath(QStringLiteral("site"));
        const QString fresh = out.filePath(QStringLiteral("fresh"));
        const QString outside = out.filePath(QStringLiteral("outside.txt"));
        writeFile(outside, "outside the folder");
        QVERIFY2(publishInto(site).status == 0, "first publication");
        const QStringList first = QDir(site).entryList(QDir::Files);
        QVERIFY(first.size() > 10);
        const QString planted = first.filter(QRegularExpression(QStringLiteral("^turma-.*\\.html$"))).first();
        QVERIFY(QFile::remove(QDir(site).filePath(planted)));
        QVERIFY(QFile::link(outside, QDir(site).filePath(planted)));
        if (userFile)
            writeFile(QDir(site).filePath(QStringLiteral("LEIA.txt")), "notes of the school");

        renameTeacher(kTeacher, QStringLiteral("ZULMIRA RENOMEADA"));
        const auto second = publishInto(site);
        const auto clean = publishInto(fresh);
        renameTeacher(QStringLiteral("ZULMIRA RENOMEADA"), kTeacher);
        QVERIFY2(second.status == 0, qPrintable(second.err));
        QVERIFY2(clean.status == 0, qPrintable(clean.err));

        QStringList expected = QDir(fresh).entryList(QDir::Files);
        if (userFile)
            expected.append(QStringLiteral("LEIA.txt"));
        expected.sort();
        QStringList published = QDir(site).entryList(QDir::Files);
        published.sort();
        QCOMPARE(published, expected);
        QVERIFY(QDir(site).entryList(QDir::Files).filter(QStringLiteral("zulmira"), Qt::CaseInsensitive).size() == 2);
        QCOMPARE(contentOf(outside), QByteArray("outside the folder"));
        QVERIFY(!QFileInfo(QDir(site).filePath(planted)).isSymLink());
        QCOMPARE(pageWithoutStamp(QDir(site).filePath(planted)), pageWithoutStamp(QDir(fresh).filePath(planted)));
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("fresh"), QStringLiteral("outside.txt"), QStringLiteral("site")}));
    }

    // A full disk: the publication fails with the reason, a site published there before is whole and unchanged,
    // and a new folder is not left half written.
    void publish_fullDisk_failsAndKeepsTheLastSite() {
        testsupport::SmallDisk disk(8192);
        if (disk.unavailable())
            QSKIP(disk.unavailable());
        const QString site = disk.filePath(QStringLiteral("site"));
        QVERIFY(publishInto(site).status == 0);
        QMap<QString, QByteArray> before;
        for (const QString& file : QDir(site).entryList(QDir::Files | QDir::Hidden))
            before.insert(file, contentOf(QDir(site).filePath(file)));
        disk.fill(16 * 1024);
        for (const QString& folder : {site, disk.filePath(QStringLiteral("new"))}) {
            const auto run = publishInto(folder);
            QCOMPARE(run.status, 1);
            QVERIFY2(run.err.contains(QStringLiteral("não há espaço livre no disco")), qPrintable(run.err));
            QVERIFY(run.out.isEmpty());
        }
        QMap<QString, QByteArray> after;
        for (const QString& file : QDir(site).entryList(QDir::Files | QDir::Hidden))
            after.insert(file, contentOf(QDir(site).filePath(file)));
        QVERIFY(after == before);
        QCOMPARE(
            QDir(disk.filePath(QStringLiteral("."))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{QStringLiteral("filler-0"), QStringLiteral("site")}));
    }

    // A period and year never generated get the reports' message and nothing is written; bad dates are refused.
    // Two classes of one series, each with its own teachers: a page and a calendar each, named after the class, and
    // each teacher's page names the class of every lesson.
    void publish_twoClassesOfOneSeries_pageNamesOfEachClass() {
        testsupport::TestDatabase fixture;
        {
            db::Connection& connection = fixture.database().connection();
            testsupport::SmallSchool::write(connection, 2026, {{"MATEMATICA", 4, "ANA"}, {"HISTORIA", 3, "BETO"}});
            connection.execute("INSERT INTO TURMA (COD, COD_CURSO, CURSO, COD_SERIE, SERIE, NOME, TURNO, SIGLA_CURSO, "
                               "SEM_PER, ANO) SELECT 0, COD_CURSO, CURSO, COD_SERIE, SERIE, '1B', TURNO, SIGLA_CURSO, "
                               "SEM_PER, ANO FROM TURMA");
            connection.execute(
                "INSERT INTO TURMA_PROFESSOR (COD_TURMA, COD_CARGA, COD_PROFESSOR, NOME_PROFESSOR) SELECT T.COD, "
                "TP.COD_CARGA, TP.COD_PROFESSOR, TP.NOME_PROFESSOR FROM TURMA T, TURMA_PROFESSOR TP WHERE T.NOME = "
                "'1B'");
            fixture.close();
        }
        const auto generated = runCli({QStringLiteral("generate"), fixture.databaseName(), QStringLiteral("--period"),
                                       QStringLiteral("1"), QStringLiteral("--year"), QStringLiteral("2026"),
                                       QStringLiteral("--mode"), QStringLiteral("geminada")});
        QVERIFY2(generated.status == 0, qPrintable(generated.err));
        QTemporaryDir out;
        const auto run =
            runCli({QStringLiteral("publish"), fixture.databaseName(), QStringLiteral("--period"), QStringLiteral("1"),
                    QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("-o"), out.path()});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QStringList classFiles = QDir(out.path()).entryList({QStringLiteral("turma-*")}, QDir::Files);
        QCOMPARE(classFiles, (QStringList{"turma-01-1-serie-1a-matutino.html", "turma-01-1-serie-1a-matutino.ics",
                                          "turma-02-1-serie-1b-matutino.html", "turma-02-1-serie-1b-matutino.ics"}));
        QCOMPARE(readPage(out.filePath(classFiles[0])).heading,
                 QStringLiteral("1 SERIE - 1A - ENSINO MEDIO - MATUTINO"));
        QCOMPARE(readPage(out.filePath(classFiles[2])).heading,
                 QStringLiteral("1 SERIE - 1B - ENSINO MEDIO - MATUTINO"));
        QVERIFY(readCalendar(out.filePath(classFiles[3])).summaries.size() == 7);
        QMap<QString, int> lessonsOfClass;
        for (const QString& file : QDir(out.path()).entryList({QStringLiteral("professor-*.html")}, QDir::Files)) {
            for (const PageLesson& lesson : readPage(out.filePath(file)).lessons)
                ++lessonsOfClass[std::get<3>(lesson)];
        }
        QCOMPARE(lessonsOfClass, (QMap<QString, int>{{"1 SERIE - 1A", 7}, {"1 SERIE - 1B", 7}}));
    }

    void publish_refusals_data() {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("not generated") << QStringList{QStringLiteral("--year"), QStringLiteral("2025")} << 1
                                       << db::TimetableStore::noReportMessage(QStringLiteral("1"),
                                                                              QStringLiteral("2025"));
        QTest::newRow("end before start")
            << QStringList{QStringLiteral("--year"),     QStringLiteral("2026"),  QStringLiteral("--inicio"),
                           QStringLiteral("2026-06-01"), QStringLiteral("--fim"), QStringLiteral("2026-05-01")}
            << 2 << QStringLiteral("O fim do período letivo (01/05/2026) vem antes do início (01/06/2026).");
        QTest::newRow("not a date") << QStringList{QStringLiteral("--year"), QStringLiteral("2026"),
                                                   QStringLiteral("--fim"), QStringLiteral("30/06/2026")}
                                    << 2 << QStringLiteral("não é uma data AAAA-MM-DD");
        QTest::newRow("year not a number") << QStringList{QStringLiteral("--year"), QStringLiteral("dois mil")} << 2
                                           << QStringLiteral("período e ano são números");
    }
    void publish_refusals() {
        QFETCH(QStringList, extra);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir out;
        const QString folder = out.filePath(QStringLiteral("site"));
        const auto run = runCli(QStringList{QStringLiteral("publish"), m_database, QStringLiteral("--period"),
                                            QStringLiteral("1"), QStringLiteral("-o"), folder} +
                                extra);
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(folder));
    }

    // Folding counts octets, keeps multi-byte characters whole and starts each continuation with a blank;
    // TEXT escaping covers backslash, semicolon, comma and line breaks.
    void icalendarText_foldsAndEscapes() {
        const QString value = QString(40, QChar(0x00C7)) + QStringLiteral("; a,b\\c\nfim") + QString(40, u'x');
        publish::ICalendarText ics;
        ics.text("SUMMARY", value);
        const QByteArray bytes = ics.bytes();
        QVERIFY(bytes.startsWith("SUMMARY:" + QString(33, QChar(0x00C7)).toUtf8() + "\r\n " +
                                 QString(7, QChar(0x00C7)).toUtf8()));
        QByteArray unfolded = bytes;
        unfolded.replace("\r\n ", "");
        QCOMPARE(QString::fromUtf8(unfolded), QStringLiteral("SUMMARY:") + QString(40, QChar(0x00C7)) +
                                                  QStringLiteral("\\; a\\,b\\\\c\\nfim") + QString(40, u'x') +
                                                  QStringLiteral("\r\n"));
        for (const QByteArray& line : bytes.split('\n'))
            QVERIFY(line.size() <= 76);
    }
};

QTEST_GUILESS_MAIN(PublishTest)
#include "SiteTest.moc"
