// A school with planning meetings from its file to its stored, shown, printed and published timetable: the
// meeting of candidates takes the slot where no class has school, the fixed one keeps its teacher's lessons out,
// export-school writes them back, and a change by hand into a meeting is refused with the meeting named.
#include <nlohmann/json.hpp>

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "db/TimetableStore.hpp"
#include "reports/ViewBlockBuilder.hpp"

#include "SchoolFiles.hpp"
#include "support/TestDatabase.hpp"

using Json = nlohmann::json;
using testsupport::runCli;

namespace {

const Json kMeetings = Json::parse(R"([
  {"name": "ATPC", "slots": [{"shift": "MATUTINO", "day": "TERCA", "slot": "07:00 - 07:50"},
                             {"shift": "VESPERTINO", "day": "TERCA", "slot": "13:00 - 13:50"}], "needed": 1},
  {"name": "CONSELHO", "teachers": ["ANA"], "slots": [{"shift": "MATUTINO", "day": "SEXTA", "slot": "07:00 - 07:50"}]}
])");

// One morning class taught by ANA and BETO; the afternoon shift has a slot and no class.
Json meetingSchool(bool withMeetings) {
    Json marked = Json::array();
    for (const char* day : {"SEGUNDA", "TERCA", "QUARTA", "QUINTA", "SEXTA"})
        for (const char* slot : {"07:00 - 07:50", "07:50 - 08:40"})
            marked.push_back({{"day", day}, {"slot", slot}});
    Json school = {
        {"period", 1},
        {"year", 2026},
        {"shifts",
         {{{"name", "MATUTINO"},
           {"days", {"SEGUNDA", "TERCA", "QUARTA", "QUINTA", "SEXTA"}},
           {"slots", {"07:00 - 07:50", "07:50 - 08:40"}}},
          {{"name", "VESPERTINO"},
           {"days", {"SEGUNDA", "TERCA", "QUARTA", "QUINTA", "SEXTA"}},
           {"slots", {"13:00 - 13:50"}}}}},
        {"courses", {{{"name", "MÉDIO"}}}},
        {"subjects",
         {{{"name", "MATEMÁTICA"}, {"abbreviation", "MAT"}}, {{"name", "PORTUGUÊS"}, {"abbreviation", "POR"}}}},
        {"teachers",
         {{{"name", "ANA"}, {"lessons", {{"MATUTINO", 5}}}, {"subjects", {"MATEMÁTICA"}}},
          {{"name", "BETO"}, {"lessons", {{"MATUTINO", 5}}}, {"subjects", {"PORTUGUÊS"}}}}},
        {"series",
         {{{"name", "1ª SÉRIE"},
           {"course", "MÉDIO"},
           {"shift", "MATUTINO"},
           {"slots", marked},
           {"loads",
            {{{"subject", "MATEMÁTICA"}, {"lessons", 5}, {"teacher", "ANA"}},
             {{"subject", "PORTUGUÊS"}, {"lessons", 5}, {"teacher", "BETO"}}}}}}},
        {"classes", {{{"name", "1A"}, {"course", "MÉDIO"}, {"series", "1ª SÉRIE"}}}}};
    if (withMeetings)
        school["meetings"] = kMeetings;
    return school;
}

QString readAll(const QString& folder, const QString& pattern) {
    QString all;
    QDirIterator it(folder, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(file.readAll());
    }
    return all;
}

} // namespace

class MeetingTimetableTest : public QObject {
    Q_OBJECT

private slots:
    void generated_meetingsEverywhere() {
        QTemporaryDir files;
        testsupport::TestDatabase fixture;
        const QString path = testsupport::writeTemporary(files, QStringLiteral("meetings.json"),
                                                         testsupport::bytesOf(meetingSchool(true)));
        const auto imported = runCli({QStringLiteral("import"), fixture.path(), path});
        QVERIFY2(imported.status == 0, qPrintable(imported.err));

        // export-school writes the meetings as the file gave them.
        const QString exported = files.filePath(QStringLiteral("exported.json"));
        const auto written = runCli({QStringLiteral("export-school"), fixture.path(), QStringLiteral("-o"), exported});
        QVERIFY2(written.status == 0, qPrintable(written.err));
        QFile exportedFile(exported);
        QVERIFY(exportedFile.open(QIODevice::ReadOnly));
        const Json back = Json::parse(exportedFile.readAll().toStdString());
        QCOMPARE(QString::fromStdString(back.at("meetings").dump()), QString::fromStdString(kMeetings.dump()));

        const auto run = runCli(
            {QStringLiteral("generate"), fixture.path(), QStringLiteral("--mode"), QStringLiteral("distribuida")});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(json.value("lessons_placed").toInt(), 10);
        const QJsonArray meetings = json.value("meetings").toArray();
        QCOMPARE(meetings.size(), 2);
        QCOMPARE(meetings[0].toObject(), (QJsonObject{{"meeting", "ATPC"},
                                                      {"day", 2},
                                                      {"shift", "VESPERTINO"},
                                                      {"slot", "13:00 - 13:50"},
                                                      {"teachers", QJsonArray{"ANA", "BETO"}}}));
        QCOMPARE(meetings[1].toObject().value("slot").toString(), QStringLiteral("07:00 - 07:50"));
        QCOMPARE(meetings[1].toObject().value("teachers").toArray(), QJsonArray{"ANA"});

        db::TimetableStore store(fixture.database().connection());
        // ANA has no lesson on Friday's first slot.
        const db::ResultSet classRows = fixture.database().connection().query(
            "SELECT * FROM CABECALHO WHERE SEM_PER = 1 AND ANO = 2026 ORDER BY COD_AUTO");
        for (int row = 0; row < classRows.size(); ++row)
            if (classRows.text(row, "HORARIO") == "07:00 - 07:50")
                QVERIFY(classRows.text(row, "PROF_SEX").trimmed() != "ANA");
        // The teachers' view and printed sheets show the meetings: ANA's afternoon too, where she has no lesson.
        QStringList cells;
        QStringList titles;
        for (const reports::ViewBlock& block : reports::ViewBlockBuilder::individual(store.view("1", "2026"))) {
            titles << block.title;
            for (const auto& row : block.rows)
                for (int day = 1; day < 8; ++day)
                    if (row[day].contains("REUNIÃO"))
                        cells << block.title.left(10) + ' ' + row[0] + ' ' + row[day];
        }
        QVERIFY2(titles.filter("PROF.: ANA - TURNO (VESPERTINO)").size() == 1, qPrintable(titles.join('|')));
        QCOMPARE(cells,
                 (QStringList{"PROF.: ANA 07:00 - 07:50 CONSELHO (REUNIÃO)", "PROF.: ANA 13:00 - 13:50 ATPC (REUNIÃO)",
                              "PROF.: BET 13:00 - 13:50 ATPC (REUNIÃO)"}));
        int printed = 0;
        for (const db::ReportRow& row : store.reportRows(db::ReportTable::Individual, "1", "2026"))
            for (const QString& cell : row.days)
                printed += cell == "ATPC - REUNIÃO" || cell == "CONSELHO - REUNIÃO";
        QCOMPARE(printed, 3);

        // A lesson of ANA moved to Friday's first slot is refused with the meeting named; nothing is written.
        QString from;
        for (int row = 0; row < classRows.size() && from.isEmpty(); ++row)
            for (const char* day : {"SEG", "TER", "QUA", "QUI"})
                if (from.isEmpty() && classRows.text(row, QStringLiteral("PROF_") + day).trimmed() == "ANA")
                    from = QString::fromLatin1(day).toLower() + ' ' + classRows.text(row, "HORARIO").left(5);
        QVERIFY(!from.isEmpty());
        // The commands open the database themselves, as on a server.
        fixture.close();
        const auto edit =
            runCli({QStringLiteral("edit"), fixture.path(), QStringLiteral("--period"), "1", QStringLiteral("--year"),
                    "2026", QStringLiteral("move"), QStringLiteral("--class"), "1A", QStringLiteral("--day"),
                    from.section(' ', 0, 0), QStringLiteral("--slot"), from.section(' ', 1), QStringLiteral("--to-day"),
                    "sexta", QStringLiteral("--to-slot"), "07:00"});
        QVERIFY2(edit.status == 2, qPrintable(edit.err));
        QVERIFY2(edit.err.contains("professor na reunião CONSELHO neste horário"), qPrintable(edit.err));

        // The published teacher pages and calendars hold the meetings.
        QTemporaryDir site;
        const auto published = runCli({QStringLiteral("publish"), fixture.path(), QStringLiteral("--period"), "1",
                                       QStringLiteral("--year"), "2026", QStringLiteral("-o"), site.path()});
        QVERIFY2(published.status == 0, qPrintable(published.err));
        const QString pages = readAll(site.path(), "professor-*.html");
        QCOMPARE(pages.count("<div class=\"reuniao\"><span class=\"disciplina\">ATPC</span>"), 2);
        QCOMPARE(pages.count("<span class=\"disciplina\">CONSELHO</span>"), 1);
        const QString calendars = readAll(site.path(), "professor-*.ics");
        QCOMPARE(calendars.count("SUMMARY:Reunião ATPC"), 2);
        QCOMPARE(calendars.count("SUMMARY:Reunião CONSELHO"), 1);
    }

    // A school without meetings writes no "meetings", in the command's JSON nor in its school file.
    void noMeetings_noKey() {
        QTemporaryDir files;
        testsupport::TestDatabase fixture;
        const QString path = testsupport::writeTemporary(files, QStringLiteral("plain.json"),
                                                         testsupport::bytesOf(meetingSchool(false)));
        QCOMPARE(runCli({QStringLiteral("import"), fixture.path(), path}).status, 0);
        const auto run = runCli(
            {QStringLiteral("generate"), fixture.path(), QStringLiteral("--mode"), QStringLiteral("distribuida")});
        QVERIFY(!run.out.contains("meetings"));
        const QString exported = files.filePath(QStringLiteral("exported.json"));
        QCOMPARE(runCli({QStringLiteral("export-school"), fixture.path(), QStringLiteral("-o"), exported}).status, 0);
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("meetings"));
    }
};

QTEST_GUILESS_MAIN(MeetingTimetableTest)
#include "MeetingTimetableTest.moc"
