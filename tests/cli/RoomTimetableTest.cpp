// A school with rooms from its file to its printed, shown and published timetable: the lab decides who gets it,
// every lesson that needs a room shows it, and "Grade das Salas" lays out each room's week.
#include <nlohmann/json.hpp>

#include <QDir>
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

// Three classes of one morning each with its own room; each has CIÊNCIAS (two lessons, in the one lab) and
// PORTUGUÊS (two lessons, in its room) in the four slots of Monday and Wednesday its series marks.
Json roomSchool() {
    Json marked = Json::array();
    for (const char* day : {"SEGUNDA", "QUARTA"}) {
        for (const char* slot : {"07:00 - 07:50", "07:50 - 08:40"})
            marked.push_back({{"day", day}, {"slot", slot}});
    }
    Json school = {{"period", 1},
                   {"year", 2026},
                   {"shifts",
                    {{{"name", "MATUTINO"},
                      {"days", {"SEGUNDA", "TERCA", "QUARTA", "QUINTA", "SEXTA"}},
                      {"slots", {"07:00 - 07:50", "07:50 - 08:40"}}}}},
                   {"rooms",
                    {{{"name", "LAB 1"}, {"kind", "LABORATÓRIO"}},
                     {{"name", "SALA A"}, {"kind", "SALA DE AULA"}},
                     {{"name", "SALA B"}, {"kind", "SALA DE AULA"}},
                     {{"name", "SALA C"}, {"kind", "SALA DE AULA"}}}},
                   {"courses", {{{"name", "MÉDIO"}}}},
                   {"subjects",
                    {{{"name", "CIÊNCIAS"}, {"abbreviation", "CIE"}, {"room_kind", "LABORATÓRIO"}},
                     {{"name", "PORTUGUÊS"}, {"abbreviation", "POR"}}}},
                   {"teachers", Json::array()},
                   {"series", Json::array()},
                   {"classes", Json::array()}};
    for (const char* name : {"A", "B", "C"}) {
        const std::string science = std::string("PROF CIE ") + name;
        const std::string language = std::string("PROF POR ") + name;
        school["teachers"].push_back({{"name", science}, {"lessons", {{"MATUTINO", 2}}}, {"subjects", {"CIÊNCIAS"}}});
        school["teachers"].push_back({{"name", language}, {"lessons", {{"MATUTINO", 2}}}, {"subjects", {"PORTUGUÊS"}}});
        school["series"].push_back({{"name", std::string("SÉRIE ") + name},
                                    {"course", "MÉDIO"},
                                    {"shift", "MATUTINO"},
                                    {"slots", marked},
                                    {"loads",
                                     {{{"subject", "CIÊNCIAS"}, {"lessons", 2}, {"teacher", science}},
                                      {{"subject", "PORTUGUÊS"}, {"lessons", 2}, {"teacher", language}}}}});
        school["classes"].push_back({{"name", std::string("T") + name},
                                     {"course", "MÉDIO"},
                                     {"series", std::string("SÉRIE ") + name},
                                     {"room", std::string("SALA ") + name}});
    }
    return school;
}

} // namespace

class RoomTimetableTest : public QObject {
    Q_OBJECT

private slots:
    void generated_roomsEverywhere() {
        QTemporaryDir files;
        testsupport::TestDatabase fixture;
        const QString path =
            testsupport::writeTemporary(files, QStringLiteral("rooms.json"), testsupport::bytesOf(roomSchool()));
        const auto imported = runCli({QStringLiteral("import"), fixture.path(), path});
        QVERIFY2(imported.status == 0, qPrintable(imported.err));
        const auto run =
            runCli({QStringLiteral("generate"), fixture.path(), QStringLiteral("--mode"), QStringLiteral("geminada")});
        QVERIFY2(run.status == 0, qPrintable(run.err));

        // The command's JSON: each lesson's room; the lab holds one class at a time, so one class's CIÊNCIAS waits.
        const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
        const QJsonArray rooms = json.value("rooms").toArray();
        QSet<QString> labTimes;
        int inLab = 0;
        for (const QJsonValue& lesson : rooms) {
            const QJsonObject entry = lesson.toObject();
            if (entry.value("room").toString() == "LAB 1") {
                ++inLab;
                const QString time = QString::number(entry.value("day").toInt()) + entry.value("slot").toString();
                QVERIFY2(!labTimes.contains(time), qPrintable(time));
                labTimes.insert(time);
                QCOMPARE(entry.value("subject").toString(), QStringLiteral("CIÊNCIAS"));
            } else {
                QCOMPARE(entry.value("subject").toString(), QStringLiteral("PORTUGUÊS"));
                QCOMPARE(entry.value("room").toString(), "SALA " + entry.value("class").toString().mid(1));
            }
        }
        // The lab's four slot times hold two classes' lessons (another lesson of a class makes way); the third waits.
        QCOMPARE(inLab, 4);
        const QJsonArray pending = json.value("pending").toArray();
        QCOMPARE(pending.size(), (6 - inLab) / 2);
        for (const QJsonValue& item : pending) {
            QCOMPARE(item.toObject().value("subject").toString(), QStringLiteral("CIÊNCIAS"));
            QCOMPARE(item.toObject().value("reason").toString(),
                     QStringLiteral("nenhuma sala do tipo LABORATÓRIO livre neste horário"));
        }
        QCOMPARE(rooms.size(), inLab + 6);

        db::Connection& connection = fixture.database().connection();
        db::TimetableStore store(connection);
        // The class view's cells name the room after the teacher.
        const QList<reports::ViewBlock> blocks = reports::ViewBlockBuilder::complete(store.view("1", "2026"));
        QStringList cells;
        for (const reports::ViewBlock& block : blocks) {
            for (const auto& row : block.rows) {
                for (int day = 1; day < 8; ++day) {
                    if (!row[day].isEmpty() && row[day] != "Não Letivo")
                        cells << row[day];
                }
            }
        }
        QCOMPARE(cells.filter(" - LAB 1").size(), inLab);
        QCOMPARE(cells.filter(QRegularExpression("^PORTUGUÊS \\(.*\\) - SALA [ABC]$")).size(), 6);
        // The printed classes' report too.
        int printed = 0;
        for (const db::ReportRow& row : store.reportRows(db::ReportTable::Complete, "1", "2026")) {
            for (const QString& cell : row.days)
                printed += cell.endsWith(" - LAB 1");
        }
        QCOMPARE(printed, inLab);

        // "Grade das Salas": a timetable per room, each cell the subject and the class.
        const QList<db::ReportRow> roomRows = store.reportRows(db::ReportTable::Rooms, "1", "2026");
        QStringList titles;
        for (const db::ReportRow& row : roomRows) {
            if (row.horario == "HORÁRIO")
                titles << row.title;
        }
        QCOMPARE(titles,
                 (QStringList{"LAB 1 (LABORATÓRIO) - TURNO (MATUTINO)", "SALA A (SALA DE AULA) - TURNO (MATUTINO)",
                              "SALA B (SALA DE AULA) - TURNO (MATUTINO)", "SALA C (SALA DE AULA) - TURNO (MATUTINO)"}));
        QCOMPARE(roomRows[1].horario, QStringLiteral("07:00 - 07:50"));
        int labCells = 0;
        for (int row = 1; row < 3; ++row) {
            for (const QString& cell : roomRows[row].days) {
                if (!cell.isEmpty()) {
                    QVERIFY2(cell.startsWith("CIÊNCIAS - T"), qPrintable(cell));
                    ++labCells;
                }
            }
        }
        QCOMPARE(labCells, inLab);
        const QList<reports::ViewBlock> roomBlocks = reports::ViewBlockBuilder::ofReport(roomRows);
        QCOMPARE(roomBlocks.size(), 4);
        QCOMPARE(roomBlocks[0].title, titles[0]);

        // The published calendars place each lesson in its room (the command opens the database itself).
        fixture.close();
        QTemporaryDir site;
        const auto published = runCli({QStringLiteral("publish"), fixture.path(), QStringLiteral("--period"), "1",
                                       QStringLiteral("--year"), "2026", QStringLiteral("-o"), site.path()});
        QVERIFY2(published.status == 0, qPrintable(published.err));
        QString calendars;
        QDirIterator it(site.path(), {"*.ics"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            calendars += QString::fromUtf8(file.readAll());
        }
        QVERIFY2(calendars.contains("LOCATION:LAB 1"), qPrintable(calendars.left(2000)));
        QVERIFY(calendars.contains("LOCATION:SALA A"));
        // The class and teacher pages show the room under each lesson that has one, as many as the lab holds.
        QString pages;
        QDirIterator html(site.path(), {"turma-*.html"}, QDir::Files, QDirIterator::Subdirectories);
        while (html.hasNext()) {
            QFile file(html.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            pages += QString::fromUtf8(file.readAll());
        }
        QCOMPARE(pages.count(QStringLiteral("<span class=\"sala\">Sala: LAB 1</span>")), inLab);
        QVERIFY(pages.contains(QStringLiteral("<span class=\"sala\">Sala: SALA A</span>")));
    }

    // "edit room" gives a lesson another lab where the lab is free at its times; a full lab, a room of another kind
    // and an unknown room are refused with the reason (exit status 2) and change nothing.
    void edit_room_acceptedWhereItFits() {
        QTemporaryDir files;
        testsupport::TestDatabase fixture;
        Json school = roomSchool();
        school["rooms"].push_back({{"name", "LAB 2"}, {"kind", "LABORATÓRIO"}, {"capacity", 3}});
        const QString path =
            testsupport::writeTemporary(files, QStringLiteral("rooms.json"), testsupport::bytesOf(school));
        QVERIFY2(runCli({QStringLiteral("import"), fixture.databaseName(), path}).status == 0, "import");
        const auto run = runCli(
            {QStringLiteral("generate"), fixture.databaseName(), QStringLiteral("--mode"), QStringLiteral("geminada")});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        db::Connection& connection = fixture.database().connection();
        auto labOf = [&](const QString& turma, int day) {
            return connection
                .query(QStringLiteral("SELECT SALA FROM AULA_SALA WHERE TURMA = ? AND DIA = ? AND HORARIO = "
                                      "'07:00 - 07:50'"),
                       {turma, day})
                .text(0, "SALA");
        };
        // A day with two classes' CIÊNCIAS (three blocks of two lessons in two mornings).
        const auto lab = connection.query(QStringLiteral(
            "SELECT DIA, TURMA, SALA FROM AULA_SALA WHERE DISCIPLINA = 'CIÊNCIAS' AND HORARIO = '07:00 - 07:50' "
            "ORDER BY DIA, SALA, TURMA"));
        int first = -1;
        for (int row = 0; row + 1 < lab.size() && first < 0; ++row) {
            if (lab.integer(row, "DIA") == lab.integer(row + 1, "DIA"))
                first = row;
        }
        QVERIFY(first >= 0);
        const int day = lab.integer(first, "DIA");
        const QString dayName = day == 1 ? QStringLiteral("segunda") : QStringLiteral("quarta");
        // LAB 1 sorts first: the first class of the day is in it when either is.
        const QString x = lab.text(first, "TURMA");
        const QString y = lab.text(first + 1, "TURMA");
        const bool xInLab1 = lab.text(first, "SALA") == "LAB 1";
        auto edit = [&](const QString& turma, const QString& room) {
            return runCli({QStringLiteral("edit"), fixture.databaseName(), QStringLiteral("room"),
                           QStringLiteral("--class"), turma, QStringLiteral("--day"), dayName, QStringLiteral("--slot"),
                           QStringLiteral("07:00"), QStringLiteral("--room"), room});
        };
        if (!xInLab1) {
            const auto moved = edit(x, QStringLiteral("LAB 1"));
            QVERIFY2(moved.status == 0, qPrintable(moved.err));
        }
        QCOMPARE(labOf(x, day), QStringLiteral("LAB 1"));
        QCOMPARE(connection
                     .query(QStringLiteral("SELECT SALA FROM AULA_SALA WHERE TURMA = ? AND DIA = ? AND HORARIO "
                                           "= '07:50 - 08:40'"),
                            {x, day})
                     .text(0, "SALA"),
                 QStringLiteral("LAB 1"));
        struct Refusal {
            QString room;
            QString reason;
        };
        const QList<Refusal> refusals = {
            {QStringLiteral("LAB 1"), QStringLiteral("a sala LAB 1 já está ocupada neste horário (") + dayName +
                                          QStringLiteral(" 07:00 - 07:50) por ") + x + QStringLiteral(" (CIE)")},
            {QStringLiteral("SALA A"),
             QStringLiteral("a sala SALA A é do tipo SALA DE AULA; a aula precisa de uma sala "
                            "do tipo LABORATÓRIO")},
            {QStringLiteral("LAB 9"), QStringLiteral("a sala 'LAB 9' não está cadastrada (--room)")},
        };
        for (const Refusal& refusal : refusals) {
            const auto refused = edit(y, refusal.room);
            QCOMPARE(refused.status, 2);
            QVERIFY2(refused.err.contains(refusal.reason), qPrintable(refused.err));
            QCOMPARE(labOf(y, day), QStringLiteral("LAB 2"));
        }
        // Back to LAB 2, which holds three classes.
        const auto back = edit(x, QStringLiteral("LAB 2"));
        QVERIFY2(back.status == 0, qPrintable(back.err));
        QCOMPARE(labOf(x, day), QStringLiteral("LAB 2"));
    }
};

QTEST_GUILESS_MAIN(RoomTimetableTest)
#include "RoomTimetableTest.moc"
