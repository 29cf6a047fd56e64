#include <QTest>

#include "cli/SyntheticSchool.hpp"
#include "newschool/DemoSchool.hpp"
#include "schoolfile/Names.hpp"
#include "schoolfile/SchoolFileReader.hpp"
#include "schoolfile/SchoolFileWriter.hpp"

#include "SchoolFiles.hpp"

using Json = nlohmann::json;

namespace {

db::SchoolFileOptions options() {
    db::SchoolFileOptions result;
    result.period = 1;
    result.year = 2026;
    result.lastYear = 2027;
    return result;
}

db::SchoolFileReader::Result read(const QByteArray& bytes) {
    return db::SchoolFileReader::read(bytes, options());
}

QString problemsOf(const db::SchoolFileReader::Result& result) {
    QStringList lines;
    for (const auto& problem : result.problems)
        lines << problem.line();
    return lines.join(QLatin1Char('\n'));
}

Json& at(Json& json, const char* pointer) {
    return json[Json::json_pointer(pointer)];
}

} // namespace

class SchoolFileTest : public QObject {
    Q_OBJECT

private slots:
    void read_smallSchool_resolvesNamesInCapitalsAndSortsSlots() {
        const auto result = read(testsupport::bytesOf(testsupport::smallSchool()));
        QVERIFY2(result.school, qPrintable(problemsOf(result)));
        const db::School& school = *result.school;
        QCOMPARE(school.period, 2);
        QCOMPARE(school.year, 2025);
        const db::SchoolShift& morning = school.shifts[0];
        QVERIFY(morning.listed && !school.shifts[1].listed && school.shifts[2].listed);
        QCOMPARE(morning.timeSlots.size(), 2);
        QCOMPARE(morning.timeSlots[0].text(), QStringLiteral("07:00 - 07:50")); // listed second in the file
        QCOMPARE(morning.capacity(), 10);
        QCOMPARE(school.shifts[2].capacity(), 4);
        QVERIFY(!school.shifts[2].days[5]);

        QCOMPARE(school.courses[1].name, QStringLiteral("TÉCNICO EM INFORMÁTICA"));
        QCOMPARE(school.subjects[1].abbreviation, QStringLiteral("PORT"));
        QCOMPARE(school.subjects[0].tied, (QList<db::SlotDay>{{0, 1, 2}}));
        const db::SchoolTeacher& joao = school.teachers[1];
        QCOMPARE(joao.name, QStringLiteral("JOÃO D'ÁVILA"));
        QCOMPARE(joao.lessons, (std::array<int, 3>{2, 0, 4}));
        QCOMPARE(joao.subjects, (QList<int>{3, 2}));
        QCOMPARE(joao.unavailable, (QList<db::SlotDay>{{2, 0, 4}, {0, 1, 5}}));

        QCOMPARE(school.series[0].marked.size(), 10);
        QCOMPARE(school.series[1].marked, (QList<db::SlotDay>{{2, 0, 1}, {2, 0, 2}, {2, 0, 3}}));
        QCOMPARE(school.series[0].loads[2].teacher, 1);
        QCOMPARE(school.series[2].loads[0].teacher, -1);
        QCOMPARE(school.classes[1].name, QStringLiteral("INFO 1"));
        QCOMPARE(school.classes[1].series, 1);
        QCOMPARE(school.lessonCount(), 13);
    }

    // Each name looks like its stored form to a person: it is stored so, and compares equal to it and to it in
    // small letters; the last rows are names that differ.
    void names_lookAlikeFormsStoreAndCompareAsOne_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("same");
        const QString nfc = QStringLiteral("JOS\u00C9 MAR\u00CDA");
        QTest::newRow("composed") << nfc << nfc << true;
        QTest::newRow("decomposed accents") << QStringLiteral("JOSE\u0301 MARI\u0301A") << nfc << true;
        QTest::newRow("no-break space") << QStringLiteral("JOS\u00C9\u00A0MAR\u00CDA") << nfc << true;
        QTest::newRow("figure and narrow spaces") << QStringLiteral("JOS\u00C9\u2007\u202FMAR\u00CDA") << nfc << true;
        QTest::newRow("doubled spaces") << QStringLiteral("JOS\u00C9   MAR\u00CDA") << nfc << true;
        QTest::newRow("zero-width characters")
            << QStringLiteral("\uFEFFJOS\u00C9 \u200BMAR\u2060\u00CDA") << nfc << true;
        QTest::newRow("tab") << QStringLiteral("JOS\u00C9\tMAR\u00CDA") << nfc << true;
        QTest::newRow("leading and trailing") << QStringLiteral(" \u00A0JOS\u00C9 MAR\u00CDA\t\u3000") << nfc << true;
        QTest::newRow("small letters keep their case")
            << QStringLiteral("jose\u0301  mar\u00EDa") << QStringLiteral("jos\u00E9 mar\u00EDa") << true;
        QTest::newRow("without accent") << QStringLiteral("JOSE MARIA") << QStringLiteral("JOSE MARIA") << false;
        QTest::newRow("without space") << QStringLiteral("JOS\u00C9MAR\u00CDA") << QStringLiteral("JOS\u00C9MAR\u00CDA")
                                       << false;
        QTest::newRow("line break is no space")
            << QStringLiteral("JOS\u00C9\nMAR\u00CDA") << QStringLiteral("JOS\u00C9\nMAR\u00CDA") << false;
    }
    void names_lookAlikeFormsStoreAndCompareAsOne() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, same);
        const QString nfc = QStringLiteral("JOS\u00C9 MAR\u00CDA");
        QCOMPARE(db::names::stored(typed), stored);
        QCOMPARE(db::names::same(typed, nfc), same);
        QCOMPARE(db::names::same(typed.toLower(), nfc), same);
        QCOMPARE(db::names::stored(db::names::stored(typed)), stored);
    }

    void timeSlot_acceptsOnlyTimesOfDayInItsForm_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("day's bounds") << "00:00 - 23:59" << true;
        QTest::newRow("end before start") << "08:40 - 07:50" << true; // the shift tab allows it too
        QTest::newRow("midnight as 24:00") << "23:10 - 24:00" << false;
        QTest::newRow("minute 60") << "07:60 - 08:40" << false;
        QTest::newRow("one-digit hour") << "7:00 - 07:50" << false;
        QTest::newRow("en dash") << "07:00 \u2013 07:50" << false;
        QTest::newRow("seconds") << "07:00:00 - 07:50:00" << false;
        QTest::newRow("start only") << "07:00" << false;
    }
    void timeSlot_acceptsOnlyTimesOfDayInItsForm() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QString error;
        const auto slot = db::TimeSlot::parse(text, &error);
        QCOMPARE(slot.has_value(), valid);
        QCOMPARE(error.isEmpty(), valid);
        if (slot)
            QCOMPARE(slot->text(), text);
    }

    void read_reportsEveryProblemOnOneLineWithItsPlace() {
        Json school = testsupport::smallSchool();
        school["teachers"][0]["name\nx"] = 1;
        school["classes"][1]["course"] = "DIREITO \"NOVO\"";
        school["classes"][0]["name"] = "";
        school["period"] = -3;
        const auto result = read(testsupport::bytesOf(school));
        QVERIFY(!result.school);
        QCOMPARE(result.problems.size(), 4);
        for (const auto& problem : result.problems) {
            QVERIFY(!problem.place.isEmpty());
            QVERIFY2(!problem.line().contains(QLatin1Char('\n')), qPrintable(problem.line()));
        }
        const QString lines = problemsOf(result);
        QVERIFY(lines.contains(QStringLiteral("teachers[0][\"name\\nx\"]: chave desconhecida")));
        QVERIFY(
            lines.contains(QStringLiteral("classes[1].course: curso \"DIREITO \\\"NOVO\\\"\" não consta no arquivo")));
        QVERIFY(lines.contains(QStringLiteral("classes[0].name: não pode ficar vazio")));
        QVERIFY(lines.contains(QStringLiteral("period: -3 está fora do intervalo (1 a 10)")));
    }

    // A key given twice keeps no value silently; a whole number too large for any type says its range.
    void read_refusesRepeatedKeysAndSaysTheRangeOfHugeNumbers() {
        QByteArray bytes = testsupport::bytesOf(testsupport::smallSchool());
        const qsizetype at = bytes.indexOf("\"period\"");
        QVERIFY(at > 0);
        bytes.insert(at, "\"year\": 2024, ");
        auto result = read(bytes);
        QVERIFY(!result.school);
        QVERIFY2(problemsOf(result).contains(QStringLiteral("chave repetida \"year\"")),
                 qPrintable(problemsOf(result)));

        Json school = testsupport::smallSchool();
        QByteArray huge = testsupport::bytesOf(school);
        const qsizetype period = huge.indexOf("\"period\"");
        const qsizetype comma = huge.indexOf(',', period);
        huge.replace(period, comma - period, "\"period\": 99999999999999999999999");
        result = read(huge);
        QVERIFY(!result.school);
        QVERIFY2(problemsOf(result).contains(QStringLiteral("period: ")) &&
                     problemsOf(result).contains(QStringLiteral("está fora do intervalo (1 a 10)")),
                 qPrintable(problemsOf(result)));
        QVERIFY(!problemsOf(result).contains(QStringLiteral("esperado um número inteiro")));
    }

    void written_school_readsBackTheSame() {
        const auto first = read(testsupport::bytesOf(testsupport::smallSchool()));
        QVERIFY(first.school);
        const QByteArray written = db::SchoolFileWriter::write(*first.school);
        const auto second = read(written);
        QVERIFY2(second.school, qPrintable(problemsOf(second)));
        QCOMPARE(db::SchoolFileWriter::write(*second.school), written);
    }

    // Two classes of one series, the second with teachers of its own: read, written and read back the same; a file
    // written before classes had teachers keeps the series' teachers for every class.
    void written_classesOfOneSeries_keepEachClassesTeachers() {
        Json school = testsupport::smallSchool();
        at(school, "/teachers")
            .push_back(
                {{"name", "CAIO"}, {"lessons", {{"MATUTINO", 8}}}, {"subjects", {"MATEMÁTICA", "LÍNGUA PORTUGUESA"}}});
        at(school, "/classes")
            .push_back({{"name", "1º B"},
                        {"course", "ENSINO MÉDIO"},
                        {"series", "1ª SÉRIE A"},
                        {"teachers",
                         {{{"subject", "MATEMÁTICA"}, {"teacher", "caio"}},
                          {{"subject", "LÍNGUA PORTUGUESA"}, {"teacher", "CAIO"}},
                          {{"subject", "INTRODUÇÃO À PROGRAMAÇÃO ORIENTADA A OBJETOS E ESTRUTURAS DE DADOS AVANÇADAS "
                                       "INT"}}}}});
        const auto first = read(testsupport::bytesOf(school));
        QVERIFY2(first.school, qPrintable(problemsOf(first)));
        const db::School& read1 = *first.school;
        QCOMPARE(read1.classes.size(), 3);
        QCOMPARE(read1.classes[0].series, read1.classes[2].series);
        const db::SchoolSeries& series = read1.series[read1.classes[2].series];
        QCOMPARE(read1.classes[2].teachers, (QList<int>{2, 2, -1}));
        QCOMPARE(read1.classes[0].teacherOf(series, 0), 0); // ANA SOUZA, from the series
        const QByteArray written = db::SchoolFileWriter::write(read1);
        const Json again = Json::parse(written.toStdString());
        QVERIFY(!again["classes"][0].contains("teachers"));
        QCOMPARE(again["classes"][2]["teachers"].size(), size_t(3));
        QVERIFY(!again["classes"][2]["teachers"][2].contains("teacher"));
        const auto second = read(written);
        QVERIFY2(second.school, qPrintable(problemsOf(second)));
        QCOMPARE(second.school->classes[2].teachers, read1.classes[2].teachers);
        QCOMPARE(db::SchoolFileWriter::write(*second.school), written);
    }

    void written_weekWishes_readBackTheSame() {
        Json school = testsupport::smallSchool();
        at(school, "/teachers/1/days") = {{"min", 2}};
        at(school, "/teachers/1/undesirable") = {{{"shift", "NOTURNO"}, {"day", "TERCA"}, {"slot", "19:00 - 19:50"}}};
        at(school, "/series/1/loads/0/doubles") = 1;
        school["weights"] = {{"gaps", 0}, {"days", 9}, {"doubles", 5}, {"undesirable", 1}, {"doubleAcrossBreak", true}};
        const auto first = read(testsupport::bytesOf(school));
        QVERIFY2(first.school, qPrintable(problemsOf(first)));
        const db::SchoolTeacher& joao = first.school->teachers[1];
        QCOMPARE(joao.minDays, std::optional<int>(2));
        QVERIFY(!joao.maxDays);
        QCOMPARE(joao.undesirable, (QList<db::SlotDay>{{2, 0, 2}}));
        QCOMPARE(first.school->series[1].loads[0].doubles, 1);
        QCOMPARE(first.school->weights, (db::SchoolWeights{0, 9, 5, 1, true}));
        const QByteArray written = db::SchoolFileWriter::write(*first.school);
        const Json again = Json::parse(written.toStdString());
        QCOMPARE(again["teachers"][1]["days"].dump(), std::string(R"({"min":2})"));
        QVERIFY(!again["teachers"][0].contains("days") && !again["teachers"][0].contains("undesirable"));
        QCOMPARE(again["series"][1]["loads"][0]["doubles"].get<int>(), 1);
        QVERIFY(!again["series"][0]["loads"][0].contains("doubles"));
        const auto second = read(written);
        QVERIFY2(second.school, qPrintable(problemsOf(second)));
        QCOMPARE(db::SchoolFileWriter::write(*second.school), written);
        // A school with the default weights writes none.
        QVERIFY(!db::SchoolFileWriter::write(*read(testsupport::bytesOf(testsupport::smallSchool())).school)
                     .contains("weights"));
    }

    // The school's rules: each rule a requirement or a wish with its value, a teacher's own values, the slots a
    // subject is kept off (given twice and out of order: once, in order) and the rules' weights, read back as
    // written; a school without rules writes none of their keys.
    void written_rules_readBackTheSame() {
        using generation::RuleKind;
        Json school = testsupport::smallSchool();
        school["rules"] = {{"lessons_per_day", {{"required", true}, {"value", 6}}},
                           {"fewest_lessons_a_day", {{"required", false}, {"value", 2}}},
                           {"rest_hours", {{"required", true}, {"value", 11}}},
                           {"subject_places", {{"required", false}}}};
        at(school, "/teachers/1/rules") = {{"lessons_per_day", 4}, {"rest_hours", 12}};
        at(school, "/subjects/0/kept_off") = {{{"shift", "noturno"}, {"position", 1}},
                                              {{"shift", "MATUTINO"}, {"position", 2}},
                                              {{"shift", "MATUTINO"}, {"position", 2}}};
        school["weights"] = {{"rest_hours", 20}, {"subject_places", 0}};
        const auto first = read(testsupport::bytesOf(school));
        QVERIFY2(first.school, qPrintable(problemsOf(first)));
        const db::School& rules = *first.school;
        QCOMPARE(rules.rule(RuleKind::AulasPorDia), (db::SchoolRuleValue{true, true, 6}));
        QCOMPARE(rules.rule(RuleKind::AulasSeguidas), db::SchoolRuleValue{});
        QCOMPARE(rules.rule(RuleKind::AulasMinimas), (db::SchoolRuleValue{true, false, 2}));
        QCOMPARE(rules.rule(RuleKind::LugarDisciplina), (db::SchoolRuleValue{true, false, 0}));
        QVERIFY(rules.teachers[0].ownRules.empty());
        QVERIFY((rules.teachers[1].ownRules ==
                 std::map<RuleKind, int>{{RuleKind::AulasPorDia, 4}, {RuleKind::Descanso, 12}}));
        QCOMPARE(rules.subjects[0].keptOff, (QList<db::KeptOffSlot>{{0, 2}, {2, 1}}));
        QCOMPARE(rules.weights.restHours, 20);
        QCOMPARE(rules.weights.subjectPlaces, 0);
        QCOMPARE(rules.weights.gaps, 3);
        const QByteArray written = db::SchoolFileWriter::write(rules);
        const auto second = read(written);
        QVERIFY2(second.school, qPrintable(problemsOf(second)));
        QCOMPARE(db::SchoolFileWriter::write(*second.school), written);
        const QByteArray plain =
            db::SchoolFileWriter::write(*read(testsupport::bytesOf(testsupport::smallSchool())).school);
        QVERIFY(!plain.contains("rules") && !plain.contains("kept_off"));
    }

    // Rules that cannot hold are refused at their key: values out of range, a teacher's value of a rule the school
    // has not registered, a day's minimum above its maximum, a slot the shift does not have.
    void read_ruleProblems_refusedWithTheirPlace_data() {
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no lessons a day")
            << "/rules/lessons_per_day/value"
            << "0"
            << "rules.lessons_per_day.value: precisa de um número inteiro de aulas de 1 a "
               "20";
        QTest::newRow("a rest beyond a day")
            << "/rules/rest_hours"
            << R"({"required": true, "value": 25})"
            << "rules.rest_hours.value: precisa de um número inteiro de horas de 1 a 24";
        QTest::newRow("a teacher's value of a rule not registered")
            << "/teachers/0/rules"
            << R"({"rest_hours": 12})"
            << "teachers[0].rules.rest_hours: valor próprio da regra \"Descanso entre jornadas\", que não está "
               "cadastrada na escola";
        QTest::newRow("the school's minimum above its maximum")
            << "/rules/fewest_lessons_a_day/value"
            << "7"
            << "rules.fewest_lessons_a_day.value: o mínimo de 7 aulas num dia é maior que o máximo de 6 aulas por dia";
        QTest::newRow("a teacher's maximum below the school's minimum")
            << "/teachers/1/rules"
            << R"({"lessons_per_day": 1})"
            << "teachers[1].rules.lessons_per_day: o mínimo de 2 aulas num dia é maior que o máximo de 1 aulas por "
               "dia";
        QTest::newRow("a teacher's value out of range")
            << "/teachers/1/rules"
            << R"({"lessons_in_a_row": 21})"
            << "teachers[1].rules.lessons_in_a_row: precisa de um número inteiro de aulas de 1 a 20";
        QTest::newRow("a slot past the shift's last") << "/subjects/0/kept_off"
                                                      << R"([{"shift": "MATUTINO", "position": 3}])"
                                                      << "subjects[0].kept_off[0].position: a posição 3 não é um "
                                                         "horário do MATUTINO, que tem 2 horários (1 é o primeiro)";
        QTest::newRow("a shift not listed") << "/subjects/0/kept_off"
                                            << R"([{"shift": "VESPERTINO", "position": 1}])"
                                            << "subjects[0].kept_off[0].shift: VESPERTINO não consta em shifts";
        QTest::newRow("requirement neither true nor false") << "/rules/lessons_per_day/required"
                                                            << "\"sim\""
                                                            << "rules.lessons_per_day.required: deve ser true ou false";
        QTest::newRow("a value for the subject's place") << "/rules/subject_places"
                                                         << R"({"required": false, "value": 1})"
                                                         << "rules.subject_places.value: chave desconhecida";
        QTest::newRow("a rule's weight out of range") << "/weights"
                                                      << R"({"rest_hours": 1001})"
                                                      << "weights.rest_hours: 1001 está fora do intervalo (0 a 1000)";
    }
    void read_ruleProblems_refusedWithTheirPlace() {
        QFETCH(QString, pointer);
        QFETCH(QString, value);
        QFETCH(QString, problem);
        Json school = testsupport::smallSchool();
        school["rules"] = {{"lessons_per_day", {{"required", true}, {"value", 6}}},
                           {"lessons_in_a_row", {{"required", false}, {"value", 4}}},
                           {"fewest_lessons_a_day", {{"required", false}, {"value", 2}}}};
        at(school, pointer.toUtf8().constData()) = Json::parse(value.toStdString());
        const auto result = read(testsupport::bytesOf(school));
        QVERIFY(!result.school);
        QVERIFY2(problemsOf(result).contains(problem), qPrintable(problemsOf(result)));
    }

    // Rooms: the school's rooms with their kinds, capacities and unavailable slots, the kind a subject or a load
    // needs, the room a load needs and a class's own room, all read back as written.
    void written_rooms_readBackTheSame() {
        Json school = testsupport::smallSchool();
        school["rooms"] = {{{"name", "lab 1"}, {"kind", "laboratório"}},
                           {{"name", "QUADRA"},
                            {"kind", "QUADRA"},
                            {"capacity", 2},
                            {"unavailable", {{{"shift", "MATUTINO"}, {"day", "SEXTA"}, {"slot", "07:00 - 07:50"}}}}},
                           {{"name", "SALA 1"}, {"kind", "SALA DE AULA"}}};
        at(school, "/subjects/3/room_kind") = "Laboratório";
        at(school, "/series/0/loads/0/room_kind") = "QUADRA";
        at(school, "/series/0/loads/1/room") = "LAB 1";
        at(school, "/classes/0/room") = "SALA 1";
        const auto first = read(testsupport::bytesOf(school));
        QVERIFY2(first.school, qPrintable(problemsOf(first)));
        const db::School& rooms = *first.school;
        QCOMPARE(rooms.rooms.size(), 3);
        QCOMPARE(rooms.rooms[0].name, QStringLiteral("LAB 1"));
        QCOMPARE(rooms.rooms[0].kind, QStringLiteral("LABORATÓRIO"));
        QCOMPARE(rooms.rooms[0].capacity, 1);
        QCOMPARE(rooms.rooms[1].capacity, 2);
        QCOMPARE(rooms.rooms[1].unavailable, (QList<db::SlotDay>{{0, 0, 5}}));
        QCOMPARE(rooms.subjects[3].roomKind, QStringLiteral("LABORATÓRIO"));
        QCOMPARE(rooms.series[0].loads[0].roomKind, QStringLiteral("QUADRA"));
        QCOMPARE(rooms.series[0].loads[1].room, 0);
        QCOMPARE(rooms.series[0].loads[2].room, -1);
        QCOMPARE(rooms.classes[0].room, 2);
        QCOMPARE(rooms.classes[1].room, -1);
        const QByteArray written = db::SchoolFileWriter::write(rooms);
        const auto second = read(written);
        QVERIFY2(second.school, qPrintable(problemsOf(second)));
        QCOMPARE(db::SchoolFileWriter::write(*second.school), written);
        // A school without rooms writes none of the room keys, as files did before rooms existed.
        const QByteArray plain =
            db::SchoolFileWriter::write(*read(testsupport::bytesOf(testsupport::smallSchool())).school);
        QVERIFY(!plain.contains("room"));
    }

    // What rooms cannot be is refused with its place: a room for no class, a kind no room has, an unknown room,
    // a load asking for a kind and a room at once, a class's own room held by more classes of its shift than it
    // holds.
    void read_roomProblems_refusedWithTheirPlace_data() {
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("problem");
        QTest::newRow("capacity 0") << "/rooms/0/capacity"
                                    << "0"
                                    << "rooms[0].capacity: 0 está fora do intervalo (1 a 99)";
        QTest::newRow("a kind no room has")
            << "/subjects/0/room_kind"
            << "\"AUDITÓRIO\""
            << "subjects[0].room_kind: nenhuma sala do tipo \"AUDITÓRIO\" consta em rooms";
        QTest::newRow("a load's kind no room has")
            << "/series/0/loads/0/room_kind"
            << "\"QUADRA\""
            << "series[0].loads[0].room_kind: nenhuma sala do tipo \"QUADRA\" consta em rooms";
        QTest::newRow("an unknown room") << "/series/0/loads/0/room"
                                         << "\"LAB 9\""
                                         << "series[0].loads[0].room: sala \"LAB 9\" não consta no arquivo";
        QTest::newRow("a load's kind and room at once")
            << "/series/0/loads/0"
            << R"({"subject": "MATEMÁTICA", "lessons": 4, "room_kind": "LABORATÓRIO", "room": "LAB 1"})"
            << "series[0].loads[0].room: room_kind e room juntos: a sala já diz onde são as aulas; deixe só um dos "
               "dois";
        QTest::newRow("an own room held twice")
            << "/classes/2"
            << R"({"name": "1º B", "course": "ENSINO MÉDIO", "series": "2ª SÉRIE A", "room": "SALA 1"})"
            << "classes[2].room: a sala \"SALA 1\" comporta 1 turma(s) por vez e já é a sala própria de \"1º A\" no "
               "MATUTINO";
        QTest::newRow("a room without kind") << "/rooms/0/kind"
                                             << "null"
                                             << "rooms[0].kind: ausente";
    }
    void read_roomProblems_refusedWithTheirPlace() {
        QFETCH(QString, pointer);
        QFETCH(QString, value);
        QFETCH(QString, problem);
        Json school = testsupport::smallSchool();
        school["rooms"] = {{{"name", "SALA 1"}, {"kind", "SALA DE AULA"}},
                           {{"name", "LAB 1"}, {"kind", "LABORATÓRIO"}}};
        at(school, "/classes/0/room") = "SALA 1";
        at(school, pointer.toUtf8().constData()) = Json::parse(value.toStdString());
        const auto result = read(testsupport::bytesOf(school));
        QVERIFY(!result.school);
        QVERIFY2(problemsOf(result).contains(problem), qPrintable(problemsOf(result)));
    }

    // What a meeting cannot be is refused with its place: more slots needed than it lists, an unknown course or
    // teacher, no teacher chosen, no slot, a course and chosen teachers at once.
    void read_meetingProblems_refusedWithTheirPlace_data() {
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("problem");
        QTest::newRow("more needed than listed")
            << "/meetings/0/needed"
            << "2"
            << "meetings[0].needed: a reunião precisa de 2 horários, mas \"slots\" tem só 1";
        QTest::newRow("an unknown course") << "/meetings/0/course"
                                           << "\"NENHUM\""
                                           << "meetings[0].course: curso \"NENHUM\" não consta no arquivo";
        QTest::newRow("no teacher chosen") << "/meetings/0/teachers"
                                           << "[]"
                                           << "meetings[0].teachers: escolha pelo menos um professor";
        QTest::newRow("no slot") << "/meetings/0/slots"
                                 << "[]"
                                 << "meetings[0].slots: marque pelo menos um horário da reunião";
        QTest::newRow("course and teachers") << "/meetings/1/course"
                                             << "\"ENSINO MÉDIO\""
                                             << "meetings[1]: uma reunião tem \"course\" (os professores de um curso) "
                                                "ou \"teachers\" (professores escolhidos), não os dois";
    }
    void read_meetingProblems_refusedWithTheirPlace() {
        QFETCH(QString, pointer);
        QFETCH(QString, value);
        QFETCH(QString, problem);
        Json school = testsupport::smallSchool();
        const Json slot = {{"shift", "MATUTINO"}, {"day", "SEGUNDA"}, {"slot", "07:00 - 07:50"}};
        school["meetings"] = {{{"name", "ATPC"}, {"slots", {slot}}},
                              {{"name", "CONSELHO"}, {"teachers", {school["teachers"][0]["name"]}}, {"slots", {slot}}}};
        QVERIFY2(read(testsupport::bytesOf(school)).school, "the meetings as they are are sound");
        at(school, pointer.toUtf8().constData()) = Json::parse(value.toStdString());
        const auto result = read(testsupport::bytesOf(school));
        QVERIFY(!result.school);
        QVERIFY2(problemsOf(result).contains(problem), qPrintable(problemsOf(result)));
    }

    void demoSchool_passesTheImportChecks() {
        const auto result = read(db::SchoolFileWriter::write(newschool::DemoSchool::build(1, 2026)));
        QVERIFY2(result.school, qPrintable(problemsOf(result)));
        const db::School& school = *result.school;
        QCOMPARE(school.classes.size(), 12);
        QCOMPARE(school.teachers.size(), 25);
        for (const db::SchoolShift& shift : school.shifts)
            QVERIFY(shift.listed && !shift.timeSlots.isEmpty());
        QCOMPARE(std::count_if(school.subjects.begin(), school.subjects.end(),
                               [](const db::SchoolSubject& s) { return !s.tied.isEmpty(); }),
                 2);
        QVERIFY(std::count_if(school.teachers.begin(), school.teachers.end(),
                              [](const db::SchoolTeacher& t) { return !t.unavailable.isEmpty(); }) >= 5);
    }

    void syntheticSchool_passesTheImportChecks_data() {
        QTest::addColumn<int>("classes");
        QTest::addColumn<int>("teachers");
        QTest::newRow("benchmark") << 60 << 80;
        QTest::newRow("500 classes") << 500 << 667;
        QTest::newRow("few teachers") << 30 << 12;
        QTest::newRow("fewer teachers than subjects") << 30 << 3;
        QTest::newRow("one teacher") << 4 << 1;
    }
    void syntheticSchool_passesTheImportChecks() {
        QFETCH(int, classes);
        QFETCH(int, teachers);
        const db::School built = cli::SyntheticSchool::build(classes, teachers, 1, 2026);
        const auto result = read(db::SchoolFileWriter::write(built));
        QVERIFY2(result.school, qPrintable(problemsOf(result).left(2000)));
        QCOMPARE(result.school->classes.size(), classes);
        QCOMPARE(result.school->lessonCount(), classes * 25);
        QCOMPARE(result.school->teachers.size(), teachers);
    }

    // The school with rooms reads back whole: its rooms, the kinds its subjects need and every class's own room.
    void syntheticSchoolWithRooms_passesTheImportChecks() {
        const db::School built = cli::SyntheticSchool::buildWithRooms(30, 1, 2026);
        const auto result = read(db::SchoolFileWriter::write(built));
        QVERIFY2(result.school, qPrintable(problemsOf(result).left(2000)));
        const db::School& school = *result.school;
        QCOMPARE(school.lessonCount(), 750);
        QCOMPARE(school.rooms.size(), built.rooms.size());
        QCOMPARE(std::count_if(school.subjects.begin(), school.subjects.end(),
                               [](const db::SchoolSubject& s) { return !s.roomKind.isEmpty(); }),
                 3);
        for (const db::SchoolClass& schoolClass : school.classes)
            QVERIFY(schoolClass.room >= 0 && school.rooms[schoolClass.room].kind == QStringLiteral("SALA DE AULA"));
        // The court is closed wherever the planted timetable leaves it empty: five slot-days of each shift.
        const auto court = std::find_if(school.rooms.begin(), school.rooms.end(), [](const db::SchoolRoom& room) {
            return room.kind == QStringLiteral("QUADRA");
        });
        QVERIFY(court != school.rooms.end());
        QCOMPARE(court->unavailable.size(), 15);
    }

    // The school with rules reads back with every rule a requirement, its meeting and its subject's slots; classes
    // without a pair give their teachers days of one lesson, and those teachers a least of their own.
    void syntheticSchoolWithRules_passesTheImportChecks_data() {
        QTest::addColumn<int>("classes");
        QTest::addColumn<int>("ownLeast");
        QTest::newRow("benchmark") << 30 << 0;
        QTest::newRow("classes without a pair") << 7 << 1;
    }
    void syntheticSchoolWithRules_passesTheImportChecks() {
        QFETCH(int, classes);
        QFETCH(int, ownLeast);
        const db::School built = cli::SyntheticSchool::buildWithRules(classes, 1, 2026);
        const auto result = read(db::SchoolFileWriter::write(built));
        QVERIFY2(result.school, qPrintable(problemsOf(result).left(2000)));
        const db::School& school = *result.school;
        QCOMPARE(school.lessonCount(), classes * 25);
        for (const generation::RuleKind kind : generation::kRuleOrder)
            QVERIFY(school.rule(kind).registered && school.rule(kind).required);
        QCOMPARE(school.meetings.size(), 1);
        QVERIFY(!school.meetings.front().teachers.isEmpty());
        QCOMPARE(std::count_if(school.subjects.begin(), school.subjects.end(),
                               [](const db::SchoolSubject& s) { return s.keptOff.size() == 6; }),
                 1);
        // Teachers of the morning at night too: the rest between days binds.
        QVERIFY(std::any_of(school.teachers.begin(), school.teachers.end(),
                            [](const db::SchoolTeacher& t) { return t.worksIn(0) && t.worksIn(2); }));
        int withOwn = 0;
        for (const db::SchoolTeacher& teacher : school.teachers) {
            for (const auto& [kind, value] : teacher.ownRules) {
                QCOMPARE(kind, generation::RuleKind::AulasMinimas);
                QCOMPARE(value, ownLeast);
                ++withOwn;
            }
        }
        QCOMPARE(withOwn > 0, ownLeast > 0);
    }

    void synthCommand_writesTheBenchmarkFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("school.json"));
        const auto run =
            testsupport::runCli({QStringLiteral("synth"), path, QStringLiteral("--classes"), QStringLiteral("60")});
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.contains(QStringLiteral("60 turmas, 1500 aulas semanais, 80 professores")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(read(file.readAll()).school);
        QCOMPARE(testsupport::runCli({QStringLiteral("synth"), path}).status, 2);

        const auto fewer =
            testsupport::runCli({QStringLiteral("synth"), path, QStringLiteral("--classes"), QStringLiteral("6"),
                                 QStringLiteral("--teachers"), QStringLiteral("7")});
        QCOMPARE(fewer.status, 0);
        QVERIFY2(fewer.out.contains(QStringLiteral("6 turmas, 150 aulas semanais, 7 professores")),
                 qPrintable(fewer.out));
        QFile again(path);
        QVERIFY(again.open(QIODevice::ReadOnly));
        const auto school = read(again.readAll()).school;
        QVERIFY(school);
        QCOMPARE(school->teachers.size(), 7);
        // Without --teachers a small school still has a teacher for each subject.
        const auto small =
            testsupport::runCli({QStringLiteral("synth"), path, QStringLiteral("--classes"), QStringLiteral("1")});
        QVERIFY2(small.out.contains(QStringLiteral("10 professores")), qPrintable(small.out));
    }
};

QTEST_GUILESS_MAIN(SchoolFileTest)
#include "SchoolFileTest.moc"
