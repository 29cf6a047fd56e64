// The registries' rules without any window: each command against a real database, as tables of cases.
#include <QRegularExpression>
#include <QTest>

#include "db/Columns.hpp"
#include "db/Schema.hpp"
#include "db/SeriesLoadStore.hpp"
#include "rules/Messages.hpp"
#include "rules/Registries.hpp"
#include "rules/SeriesLoads.hpp"
#include "rules/TeacherSubjects.hpp"
#include "schoolfile/FieldLengths.hpp"

#include "RegistryRow.hpp"
#include "support/SchoolRows.hpp"
#include "support/TestDatabase.hpp"

using namespace db;
using testsupport::SchoolRows;
using testsupport::TestDatabase;

namespace {

rules::Record row(const rules::Registry& registry, const QVariantMap& values) {
    return testsupport::registryRow(registry, values);
}

int count(TestDatabase& fixture, const QString& table) {
    return fixture.database().connection().query(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table).integer(0, "N");
}

// A teacher row wanting these lessons (0: the shift not ticked), morning first.
QVariantMap teacher(const QString& name, int morning, int afternoon, int night) {
    auto flag = [](int lessons) { return lessons > 0 ? QStringLiteral("S") : QStringLiteral("N"); };
    return {{col::PROFESSOR, name},      {col::MAT_AULA, morning},       {col::VESP_AULA, afternoon},
            {col::NOT_AULA, night},      {col::MATUTINO, flag(morning)}, {col::VESPERTINO, flag(afternoon)},
            {col::NOTURNO, flag(night)}, {col::DESATIVADO, "N"}};
}

db::SeriesLoad load(int series, const QString& subject, int subjectKey, int lessons) {
    db::SeriesLoad result;
    result.series = series;
    result.subject = subject;
    result.subjectKey = subjectKey;
    result.lessons = lessons;
    return result;
}

} // namespace

db::SeriesLoads loadsAfter(TestDatabase& fixture, int series) {
    return db::SeriesLoadStore(fixture.database().connection()).loadsOf(series);
}

class RegistryRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Every registry refuses a row with a blank required field, or a name its column cannot hold (the school's
    // name rule, as the files' readers apply it), naming that field, and writes nothing.
    void save_blankRequiredFieldOrBadName_refusedWithItsMessage_data() {
        QTest::addColumn<QString>("registry");
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("column");
        QTest::newRow("course") << "course" << QVariantMap{{col::SIGLA, "SI"}} << "Entre com o nome do curso."
                                << col::CURSO;
        QTest::newRow("course, blanks only")
            << "course" << QVariantMap{{col::CURSO, "   "}} << "Entre com o nome do curso." << col::CURSO;
        QTest::newRow("subject without name")
            << "subject" << QVariantMap{{col::SIGLA, "ART"}} << "Entre com o nome da disciplina." << col::DISCIPLINA;
        QTest::newRow("subject without abbreviation")
            << "subject" << QVariantMap{{col::DISCIPLINA, "ARTES"}} << "Entre com a sigla." << col::SIGLA;
        QTest::newRow("teacher") << "teacher" << QVariantMap{{col::MAT_AULA, 2}} << "Entre com o nome do professor."
                                 << col::PROFESSOR;
        QTest::newRow("series without name")
            << "series" << QVariantMap{{col::CURSO, "X"}} << "Entre com o nome da Série / Período." << col::NOME;
        QTest::newRow("series without course")
            << "series" << QVariantMap{{col::NOME, "1A"}} << "Selecione o curso." << col::CURSO;
        QTest::newRow("class without series") << "class" << QVariantMap{{col::NOME, "A"}, {col::CURSO, "X"}}
                                              << "Selecione a Série / Período." << col::SERIE;
        QTest::newRow("institution") << "institution" << QVariantMap{{col::CIDADE, "X"}}
                                     << "Entre com o nome da Instituição." << col::NOME;
        QTest::newRow("time slot without shift")
            << "slot" << QVariantMap{} << "Entre com o horário inicial e final." << col::COD;
        QTest::newRow("subject name too long")
            << "subject" << QVariantMap{{col::DISCIPLINA, QString(81, u'A')}, {col::SIGLA, "ART"}}
            << "O campo DISCIPLINA tem 81 caracteres; cabem no máximo 80." << col::DISCIPLINA;
        QTest::newRow("course abbreviation too long")
            << "course" << QVariantMap{{col::CURSO, "TÉCNICO"}, {col::SIGLA, "INFORMÁTICA"}}
            << "O campo SIGLA tem 11 caracteres; cabem no máximo 10." << col::SIGLA;
        QVariantMap broken = teacher("ANA\nSOUZA", 2, 0, 0);
        QTest::newRow("teacher name with a line break")
            << "teacher" << broken << "O campo PROFESSOR contém um caractere de controle." << col::PROFESSOR;
    }
    void save_blankRequiredFieldOrBadName_refusedWithItsMessage() {
        QFETCH(QString, registry);
        QFETCH(QVariantMap, values);
        QFETCH(QString, message);
        QFETCH(QString, column);
        const QHash<QString, const rules::Registry*> registries = {
            {"course", &rules::courseRegistry()},   {"subject", &rules::subjectRegistry()},
            {"teacher", &rules::teacherRegistry()}, {"series", &rules::seriesRegistry()},
            {"class", &rules::classRegistry()},     {"institution", &rules::institutionRegistry()},
            {"slot", &rules::timeSlotRegistry()}};
        TestDatabase fixture;
        const rules::Registry& rules = *registries.value(registry);
        const int before = count(fixture, rules.layout().table);
        const rules::Outcome outcome = rules.save(fixture.database(), row(rules, values), true);
        QVERIFY(!outcome);
        QCOMPARE(outcome.message, message);
        QCOMPARE(outcome.column, column);
        QCOMPARE(count(fixture, rules.layout().table), before);
    }

    // A teacher's shifts: a ticked shift needs lessons, lessons need their shift, and no shift may want more
    // lessons than its slots times its days (the seeded shifts run Monday to Friday).
    void teacherSave_shiftsAndCapacity_data() {
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("message"); // empty: stored
        const QString missing = QStringLiteral("É necessário selecionar pelo menos um turno.");
        const QString over = rules::capacityExceededMessage({10, 5, 0});
        QTest::newRow("no shift") << teacher("ANA", 0, 0, 0) << missing;
        QVariantMap ticked = teacher("ANA", 0, 0, 0);
        ticked[col::MATUTINO] = "S";
        QTest::newRow("ticked without lessons") << ticked << missing;
        QVariantMap unticked = teacher("ANA", 3, 0, 0);
        unticked[col::MATUTINO] = "N";
        QTest::newRow("lessons without their shift") << unticked << missing;
        QTest::newRow("at the morning's capacity") << teacher("ANA", 10, 0, 0) << QString();
        QTest::newRow("over the morning's capacity") << teacher("ANA", 11, 0, 0) << over;
        QTest::newRow("over the afternoon's capacity") << teacher("ANA", 1, 6, 0) << over;
        QTest::newRow("a shift without slots") << teacher("ANA", 0, 0, 1) << over;
        QTest::newRow("two shifts within") << teacher("ANA", 4, 5, 0) << QString();
    }
    void teacherSave_shiftsAndCapacity() {
        QFETCH(QVariantMap, values);
        QFETCH(QString, message);
        TestDatabase fixture;
        SchoolRows rows(fixture.database());
        rows.timeSlots("MATUTINO", 2);
        rows.timeSlots("VESPERTINO", 1, QTime(13, 0));
        const rules::Registry& teachers = rules::teacherRegistry();
        const rules::Outcome outcome = teachers.save(fixture.database(), row(teachers, values), true);
        QCOMPARE(outcome.message, message);
        QCOMPARE(bool(outcome), message.isEmpty());
        QCOMPARE(count(fixture, "PROFESSOR"), message.isEmpty() ? 1 : 0);
        // A stored teacher has both grids, one row per slot; a refused one has none.
        QCOMPARE(count(fixture, "PROFESSOR_HOR_INV"), message.isEmpty() ? 3 : 0);
        QCOMPARE(count(fixture, "PROFESSOR_HOR_IND"), message.isEmpty() ? 3 : 0);
    }

    // The grid rows belong to the owner's save: a failure there stores neither.
    void save_gridRowsFailing_storesNothing() {
        TestDatabase fixture;
        SchoolRows(fixture.database()).timeSlots("MATUTINO", 1);
        auto& connection = fixture.database().connection();
        connection.execute("CREATE EXCEPTION NO_GRID 'no grid'");
        connection.execute(
            "CREATE TRIGGER NO_GRID_ROWS FOR SERIE_MODULO_HORARIOS BEFORE INSERT AS BEGIN EXCEPTION NO_GRID; END");
        const int course = SchoolRows(fixture.database()).course("INFORMÁTICA");
        const rules::Registry& series = rules::seriesRegistry();
        const rules::Outcome outcome = series.save(
            fixture.database(),
            row(series, {{col::NOME, "1º ANO"}, {col::CURSO, "INFORMÁTICA"}, {col::COD_CURSO, course}}), true);
        QVERIFY(!outcome);
        QCOMPARE(outcome.message, rules::Messages::saveFailed());
        QCOMPARE(count(fixture, "SERIE_MODULO"), 0);
    }

    // A class needs a series with slots and loads (else the user is sent to the series), takes its course's
    // abbreviation and may not repeat a class of the same name, series and shift in the period; several classes
    // share one series.
    void classSave_seriesAndDuplicates() {
        TestDatabase fixture;
        SchoolRows rows(fixture.database());
        rows.timeSlots("MATUTINO", 2);
        const int course = rows.course("INFORMÁTICA", "INF");
        const int bare = rows.series(course, "SEM HORÁRIOS");
        const int unloaded = rows.series(course, "SEM AULAS", "MATUTINO");
        const int ready = rows.series(course, "1º ANO", "MATUTINO");
        rows.load(ready, rows.subject("ARTES", "ART"), 2);
        const rules::Registry& classes = rules::classRegistry();
        auto classOf = [&](int series, const QString& seriesName, const QString& name = QStringLiteral("A")) {
            return row(classes, {{col::NOME, name},
                                 {col::CURSO, "INFORMÁTICA"},
                                 {col::COD_CURSO, course},
                                 {col::SERIE, seriesName},
                                 {col::COD_SERIE, series},
                                 {col::TURNO, "MATUTINO"},
                                 {col::SEM_PER, 1},
                                 {col::ANO, 2026}});
        };
        struct Case {
            int series;
            QString name;
            QString className;
            QString message;
            QString fixIn;
        };
        const QList<Case> cases = {
            {bare, "SEM HORÁRIOS", "A", "Cadastre primeiro os horários do curso na aba (SÉRIE / PERÍODO).",
             table::SERIE_MODULO},
            {unloaded, "SEM AULAS", "A", "Cadastre primeiro as disciplinas do curso na aba (SÉRIE / PERÍODO).",
             table::SERIE_MODULO},
            {ready, "1º ANO", "A", {}, {}},
            {ready, "1º ANO", "B", {}, {}},
            {ready, "1º ANO", "A", rules::Messages::alreadyStored(), {}},
            {ready, "1º ANO", " b ", rules::Messages::alreadyStored(), {}},
        };
        for (const Case& c : cases) {
            const rules::Outcome outcome =
                classes.save(fixture.database(), classOf(c.series, c.name, c.className), true);
            QCOMPARE(outcome.message, c.message);
            QCOMPARE(outcome.fixInTable, c.fixIn);
        }
        QCOMPARE(count(fixture, "TURMA"), 2);
        // Renaming B to A makes it the same class twice; saving B under its own name is no duplicate.
        const int classB =
            fixture.database().connection().query("SELECT COD FROM TURMA WHERE NOME = 'B'").integer(0, "COD");
        rules::Record renamed = classOf(ready, "1º ANO", "A");
        renamed.set(col::COD, classB);
        QCOMPARE(classes.save(fixture.database(), renamed, false).message, rules::Messages::alreadyStored());
        renamed.set(col::NOME, "B");
        QVERIFY(classes.save(fixture.database(), renamed, false));
        const ResultSet stored =
            fixture.database().connection().query("SELECT SIGLA_CURSO, SEM_PER FROM TURMA ORDER BY COD");
        QCOMPARE(stored.text(0, "SIGLA_CURSO"), QStringLiteral("INF"));
        QCOMPARE(stored.integer(0, "SEM_PER"), 1);
        // Another period takes the same class.
        rules::Record next = classOf(ready, "1º ANO");
        next.set(col::ANO, 2027);
        QVERIFY(classes.save(fixture.database(), next, true));
    }

    // Rows others depend on cannot be deleted or changed: a teacher named in a load, a class whose series has
    // teachers.
    void removeAndChange_refusedWhileInUse() {
        TestDatabase fixture;
        SchoolRows rows(fixture.database());
        rows.timeSlots("MATUTINO", 2);
        const int ana = rows.teacher("ANA", "MATUTINO", 4);
        const int bia = rows.teacher("BIA", "MATUTINO", 4);
        const int course = rows.course("INFORMÁTICA");
        const int series = rows.series(course, "1º ANO", "MATUTINO");
        rows.load(series, rows.subject("ARTES", "ART"), 2, ana);
        const int schoolClass = rows.schoolClass(series, "A", 1, 2026);

        const rules::Registry& teachers = rules::teacherRegistry();
        const auto teacherRow = [&](int key, const QString& name) {
            rules::Record record = row(teachers, teacher(name, 4, 0, 0));
            record.set(col::COD, key);
            return record;
        };
        QCOMPARE(teachers.mayRemove(fixture.database(), teacherRow(ana, "ANA")).message,
                 rules::teacherAllocatedMessage());
        // Checked again inside the delete itself.
        QCOMPARE(teachers.remove(fixture.database(), teacherRow(ana, "ANA")).message, rules::teacherAllocatedMessage());
        QVERIFY(teachers.remove(fixture.database(), teacherRow(bia, "BIA")));
        QCOMPARE(count(fixture, "PROFESSOR"), 1);

        const rules::Registry& classes = rules::classRegistry();
        const rules::Record classRow =
            row(classes, {{col::COD, schoolClass}, {col::NOME, "A"}, {col::COD_SERIE, series}});
        const QString teachersFirst = QStringLiteral(
            "Existe(m) disciplina(s) cadastradas para o professor.\r\n\r\nÉ necessário excluí-las primeiro!");
        QCOMPARE(classes.mayRemove(fixture.database(), classRow).message, teachersFirst);
        QCOMPARE(classes.mayChange(fixture.database(), classRow).message, teachersFirst);
        QCOMPARE(classes.remove(fixture.database(), classRow).message, teachersFirst);
        // A row that vanished meanwhile is a failed delete, not a silent one.
        rules::Record gone = classRow;
        gone.set(col::COD, schoolClass + 100);
        QCOMPARE(classes.remove(fixture.database(), gone).message, rules::Messages::deleteFailed());
    }

    // A name that looks like a stored one (another Unicode form of its accents, a no-break space, doubled spaces,
    // a tab) is that name: refused as already stored, also against rows written before names were cleaned; a new
    // name is stored clean, and a row saved again under its own name is no duplicate of itself.
    void save_lookAlikeName_isAlreadyStored() {
        TestDatabase fixture;
        SchoolRows rows(fixture.database());
        rows.timeSlots("MATUTINO", 2);
        // Written as an earlier version (or another program) left them.
        const int course = rows.course(QStringLiteral("T\u00C9CNICO  EM\u00A0INFORM\u00C1TICA"), "TI");
        const int other = rows.course("ENSINO MÉDIO", "EM");
        rows.subject(QStringLiteral("MATEMA\u0301TICA"), "MAT");
        const int jose = rows.teacher(QStringLiteral("JOSE\u0301\tDA SILVA "), "MATUTINO", 4);
        rows.series(course, QStringLiteral("1\u00BA\u202FANO"), "MATUTINO");
        struct Case {
            const char* what;
            const rules::Registry& registry;
            QVariantMap values;
            QString column;
            QString message;
        };
        const QString taken = rules::Messages::alreadyStored();
        const QList<Case> cases = {
            {"course",
             rules::courseRegistry(),
             {{col::CURSO, "TÉCNICO EM INFORMÁTICA"}, {col::SIGLA, "T2"}},
             col::CURSO,
             taken},
            {"subject",
             rules::subjectRegistry(),
             {{col::DISCIPLINA, " MATEMÁTICA"}, {col::SIGLA, "M2"}},
             col::DISCIPLINA,
             taken},
            {"teacher", rules::teacherRegistry(), teacher(QStringLiteral("JOS\u00C9 DA\u00A0SILVA"), 4, 0, 0),
             col::PROFESSOR, taken},
            {"series of the course",
             rules::seriesRegistry(),
             {{col::NOME, "1º  ANO"}, {col::CURSO, "TÉCNICO EM INFORMÁTICA"}, {col::COD_CURSO, course}},
             col::NOME,
             taken},
            {"shift", rules::shiftRegistry(), {{col::NOME, QStringLiteral("MATUTINO\u00A0")}}, col::NOME, taken},
            {"same series name in another course",
             rules::seriesRegistry(),
             {{col::NOME, "1º  ANO"}, {col::CURSO, "ENSINO MÉDIO"}, {col::COD_CURSO, other}},
             col::NOME,
             {}},
            {"new teacher",
             rules::teacherRegistry(),
             teacher(QStringLiteral("MARIA \u00A0 JOSE\u0301"), 4, 0, 0),
             col::PROFESSOR,
             {}},
            {"new course",
             rules::courseRegistry(),
             {{col::CURSO, "ENSINO  TÉCNICO"}, {col::SIGLA, "E\u00A0 T\t"}},
             col::CURSO,
             {}},
        };
        for (const Case& c : cases) {
            const rules::Outcome outcome = c.registry.save(fixture.database(), row(c.registry, c.values), true);
            QVERIFY2(outcome.message == c.message, c.what);
            QVERIFY2(outcome.column == (c.message.isEmpty() ? QString() : c.column), c.what);
        }
        QCOMPARE(count(fixture, "CURSOS"), 3);
        QCOMPARE(count(fixture, "DISCIPLINAS"), 1);
        QCOMPARE(count(fixture, "SERIE_MODULO"), 2);
        QCOMPARE(count(fixture, "PROFESSOR"), 2);
        const auto texts = [&](const QString& sql, const QVariantList& values) {
            QStringList result;
            const ResultSet found = fixture.database().connection().query(sql, values);
            for (int i = 0; i < found.size(); ++i)
                result << found.rows()[i].value(0).toString();
            return result;
        };
        const QStringList stored =
            texts("SELECT NOME FROM SERIE_MODULO WHERE COD_CURSO = ? UNION ALL SELECT PROFESSOR FROM PROFESSOR "
                  "WHERE COD <> ?",
                  {other, jose});
        QCOMPARE(stored, (QStringList{"1º ANO", QStringLiteral("MARIA JOS\u00C9")}));
        QCOMPARE(texts("SELECT CURSO || '/' || SIGLA FROM CURSOS WHERE COD > ?", {other}),
                 QStringList{"ENSINO TÉCNICO/E T"});

        // The old row saved again keeps its key and is stored clean.
        const rules::Registry& teachers = rules::teacherRegistry();
        rules::Record again = row(teachers, teacher(QStringLiteral("JOSE\u0301\tDA SILVA "), 4, 0, 0));
        again.set(col::COD, jose);
        QVERIFY(teachers.save(fixture.database(), again, false));
        QCOMPARE(texts("SELECT PROFESSOR FROM PROFESSOR WHERE COD = ?", {jose}),
                 QStringList{QStringLiteral("JOS\u00C9 DA SILVA")});
        // Renaming the new teacher into the old one is refused.
        rules::Record renamed = row(teachers, teacher("JOSÉ DA SILVA", 4, 0, 0));
        renamed.set(col::COD, rows.count("SELECT MAX(COD) FROM PROFESSOR"));
        QCOMPARE(teachers.save(fixture.database(), renamed, false).message, taken);
    }

    // A teacher's subjects: a subject of the same name twice is refused, by the check or by the unique key.
    void teacherSubjects_refuseDuplicates() {
        TestDatabase fixture;
        SchoolRows rows(fixture.database());
        const int ana = rows.teacher("ANA", "MATUTINO", 4);
        const int math = rows.subject("MATEMÁTICA", "MAT");
        const int art = rows.subject("ARTES", "ART");
        rules::TeacherSubjects subjects(fixture.database());
        QVERIFY(subjects.add({ana, "MATEMÁTICA", math}));
        QCOMPARE(subjects.add({ana, "MATEMÁTICA", math}).message, rules::Messages::alreadyStored());
        QVERIFY(subjects.add({ana, "ARTES", art}));
        // Changing ARTES into the subject the teacher already has meets the unique key.
        QCOMPARE(subjects.change({ana, "ARTES", art}, {ana, "MATEMÁTICA", math}).message,
                 rules::Messages::alreadyStored());
        QVERIFY(subjects.addAll(ana));
        QCOMPARE(rows.count("SELECT COUNT(*) FROM PROFESSOR_DISCIPLINA WHERE COD = ?", {ana}), 2);
        QCOMPARE(subjects.remove({ana, "ARTES", art}).done, true);
        QCOMPARE(subjects.remove({ana, "ARTES", art}).message, rules::Messages::deleteFailed());
    }

    // A database of an earlier version with duplicate teacher subjects gets its unique key at opening, one row of
    // each kept; a second opening changes nothing.
    void upgrade_teacherSubjectKey_dropsDuplicatesOnce() {
        TestDatabase fixture;
        {
            auto connection = fixture.connect();
            connection->execute("ALTER TABLE PROFESSOR_DISCIPLINA DROP CONSTRAINT UNQ_PROFESSOR_DISCIPLINA");
            for (int i = 0; i < 3; ++i)
                connection->execute("INSERT INTO PROFESSOR_DISCIPLINA (COD, DISCIPLINA, COD_DISCIPLINA) VALUES "
                                    "(1, 'ARTES', 7)");
            connection->execute(
                "INSERT INTO PROFESSOR_DISCIPLINA (COD, DISCIPLINA, COD_DISCIPLINA) VALUES (1, 'MATEMÁTICA', 8)");
            connection->execute(
                "INSERT INTO PROFESSOR_DISCIPLINA (COD, DISCIPLINA, COD_DISCIPLINA) VALUES (2, 'ARTES', 7)");
        }
        Database& database = fixture.database(); // opening upgrades
        QCOMPARE(count(fixture, "PROFESSOR_DISCIPLINA"), 3);
        QVERIFY_THROWS_EXCEPTION(
            DbError, database.connection().execute("INSERT INTO PROFESSOR_DISCIPLINA (COD, DISCIPLINA, COD_DISCIPLINA) "
                                                   "VALUES (1, 'ARTES', 7)"));
        Schema::upgrade(database.connection());
        QCOMPARE(count(fixture, "PROFESSOR_DISCIPLINA"), 3);
    }

    // A series' plan: each load needs a subject and lessons; the plan's lessons must add up to the marked slots;
    // then new and changed loads are written together.
    void seriesLoads_planRules() {
        TestDatabase fixture;
        SchoolRows rows(fixture.database());
        const int course = rows.course("INFORMÁTICA");
        const int series = rows.series(course, "1º ANO");
        const int art = rows.subject("ARTES", "ART");
        const int math = rows.subject("MATEMÁTICA", "MAT");
        struct Case {
            int subject;
            int lessons;
            QString column; // empty: accepted
        };
        for (const Case& c :
             QList<Case>{{0, 2, "DISCIPLINA"}, {art, 0, "QTD_AULA"}, {art, -1, "QTD_AULA"}, {art, 1, {}}}) {
            const rules::Outcome checked = rules::SeriesLoads::checkLoad(load(series, "ARTES", c.subject, c.lessons));
            QCOMPARE(checked.column, c.column);
            QCOMPARE(bool(checked), c.column.isEmpty());
        }
        rules::SeriesLoads loads(fixture.database());
        const rules::LoadRows plan = {{std::nullopt, load(series, "ARTES", art, 2)},
                                      {std::nullopt, load(series, "MATEMÁTICA", math, 3)}};
        QCOMPARE(loads.savePlan(plan, 4).message, rules::SeriesLoads::totalMismatchMessage(5, 4));
        QVERIFY(loads.savePlan(plan, 4).message.startsWith(rules::SeriesLoads::totalMessage(4)));
        QCOMPARE(rows.count("SELECT COUNT(*) FROM SERIE_MODULO_DISCIPLINA"), 0);
        QVERIFY(loads.savePlan(plan, 5));
        const db::SeriesLoads stored = db::SeriesLoadStore(fixture.database().connection()).loadsOf(series);
        QCOMPARE(stored.size(), 2);
        // A changed load is rewritten, the unchanged one left alone.
        db::SeriesLoad fewer = stored[0];
        fewer.lessons = 1;
        db::SeriesLoad more = stored[1];
        more.lessons = 4;
        QVERIFY(loads.savePlan({{stored[0], fewer}, {stored[1], more}}, 5));
        QCOMPARE(rows.count("SELECT COUNT(*) FROM SERIE_MODULO_DISCIPLINA WHERE QTD_AULA = 4"), 1);
        // One load deleted alone; a subject held twice is refused.
        QVERIFY(loads.removeLoad(loadsAfter(fixture, series).at(0)));
        QCOMPARE(rows.count("SELECT COUNT(*) FROM SERIE_MODULO_DISCIPLINA"), 1);
        const db::SeriesLoads held = loadsAfter(fixture, series);
        const rules::Outcome twice = rules::SeriesLoads::mayHold(held, -1, held.at(0));
        QVERIFY(!twice);
        QCOMPARE(twice.column, QStringLiteral("DISCIPLINA"));
        QVERIFY(rules::SeriesLoads::mayHold(held, 0, held.at(0))); // the row itself, changed
        QVERIFY(loads.removePlan(series));
        QCOMPARE(rows.count("SELECT COUNT(*) FROM SERIE_MODULO_DISCIPLINA"), 0);
    }

    // Allocating teachers: the classes of one series share its loads, each class with its own teacher per load. A
    // teacher within the shift's lessons (counting the other classes of the period) is accepted, one over them
    // refused with both figures; every load needs its teacher before a class's allocations are stored; clearing,
    // deleting a load and deleting a teacher act on the per-class teachers.
    void classTeachers_eachClassItsOwn() {
        TestDatabase fixture;
        SchoolRows rows(fixture.database());
        const int ana = rows.teacher("ANA", "MATUTINO", 3);
        const int bia = rows.teacher("BIA", "MATUTINO", 10);
        const int course = rows.course("INFORMÁTICA");
        const int series = rows.series(course, "1º ANO", "MATUTINO");
        const int art = rows.subject("ARTES", "ART");
        const int math = rows.subject("MATEMÁTICA", "MAT");
        for (const int teacher : {ana, bia}) {
            rows.teaches(teacher, art);
            rows.teaches(teacher, math);
        }
        rows.load(series, art, 2);
        rows.load(series, math, 2);
        const int classA = rows.schoolClass(series, "A", 1, 2026);
        const int classB = rows.schoolClass(series, "B", 1, 2026);
        const int otherYear = rows.schoolClass(series, "A", 1, 2025);
        rules::SeriesLoads loads(fixture.database());
        const auto give = [](db::SeriesLoad load, const QString& name, int key) {
            load.teacher = name;
            load.teacherKey = key;
            return load;
        };
        const auto teachersOf = [&](int schoolClass) {
            QStringList names;
            for (const db::SeriesLoad& load : loads.loadsOfClass(schoolClass))
                names << load.subject + "=" + load.teacher;
            return names;
        };

        // A teacher in another year counts for nothing here.
        const db::SeriesLoads before = loads.loadsOfClass(otherYear);
        QVERIFY(loads.saveAllocations(
            {{before[0], give(before[0], "ANA", ana)}, {before[1], give(before[1], "ANA", ana)}}));

        const db::SeriesLoads storedA = loads.loadsOfClass(classA);
        QCOMPARE(storedA.size(), 2);
        QCOMPARE(storedA[0].classKey.toInt(), classA);
        QCOMPARE(teachersOf(classA), (QStringList{"ARTES=", "MATEMÁTICA="}));
        db::SeriesLoads heldA = storedA;
        heldA[0] = give(heldA[0], "ANA", ana);
        QVERIFY(loads.checkAllocation(heldA[0], "MATUTINO", heldA));
        heldA[1] = give(heldA[1], "ANA", ana);
        const rules::Outcome over = loads.checkAllocation(heldA[1], "MATUTINO", heldA);
        QVERIFY(!over && !over.failed);
        QVERIFY(over.message.contains("Carga horária no turno MATUTINO:  3 hrs"));
        QVERIFY(over.message.contains("Carga horária nas turmas:  4 hrs"));
        QCOMPARE(loads.saveAllocations({{storedA[0], heldA[0]}, {storedA[1], storedA[1]}}).message,
                 QStringLiteral("Todas as disciplinas devem ter um professor associado a ela."));
        QCOMPARE(rows.count("SELECT COUNT(*) FROM TURMA_PROFESSOR WHERE COD_TURMA = ?", {classA}), 0);
        heldA[1] = give(heldA[1], "BIA", bia);
        QVERIFY(loads.saveAllocations({{storedA[0], heldA[0]}, {storedA[1], heldA[1]}}));
        QCOMPARE(teachersOf(classA), (QStringList{"ARTES=ANA", "MATEMÁTICA=BIA"}));
        // The second class of the series has none of the first's teachers, and ANA's two lessons in A count.
        QCOMPARE(teachersOf(classB), (QStringList{"ARTES=", "MATEMÁTICA="}));
        db::SeriesLoads heldB = loads.loadsOfClass(classB);
        heldB[0] = give(heldB[0], "ANA", ana);
        QVERIFY(
            loads.checkAllocation(heldB[0], "MATUTINO", heldB).message.contains("Carga horária nas turmas:  4 hrs"));
        heldB[0] = give(heldB[0], "BIA", bia);
        heldB[1] = give(heldB[1], "BIA", bia);
        const db::SeriesLoads storedB = loads.loadsOfClass(classB);
        QVERIFY(loads.saveAllocations({{storedB[0], heldB[0]}, {storedB[1], heldB[1]}}));
        QCOMPARE(teachersOf(classB), (QStringList{"ARTES=BIA", "MATEMÁTICA=BIA"}));
        QCOMPARE(teachersOf(classA), (QStringList{"ARTES=ANA", "MATEMÁTICA=BIA"}));

        // A teacher named in some class cannot be deleted; clearing one class leaves the other's teachers.
        const rules::Registry& teachers = rules::teacherRegistry();
        rules::Record biaRow = row(teachers, teacher("BIA", 10, 0, 0));
        biaRow.set(col::COD, bia);
        QCOMPARE(teachers.mayRemove(fixture.database(), biaRow).message, rules::teacherAllocatedMessage());
        QVERIFY(loads.clearClassAllocations(classB));
        QCOMPARE(teachersOf(classB), (QStringList{"ARTES=", "MATEMÁTICA="}));
        QCOMPARE(teachersOf(classA), (QStringList{"ARTES=ANA", "MATEMÁTICA=BIA"}));
        // Deleting a load takes its teachers in every class; a load given another subject loses them too.
        QVERIFY(loads.removeLoad(loadsAfter(fixture, series).at(1)));
        QCOMPARE(teachersOf(classA), (QStringList{"ARTES=ANA"}));
        QVERIFY(teachers.mayRemove(fixture.database(), biaRow));
        const db::SeriesLoad artLoad = loadsAfter(fixture, series).at(0);
        db::SeriesLoad nowMath = artLoad;
        nowMath.subject = "MATEMÁTICA";
        nowMath.subjectKey = math;
        QVERIFY(loads.savePlan({{artLoad, nowMath}}, 2));
        QCOMPARE(teachersOf(classA), (QStringList{"MATEMÁTICA="}));
        QCOMPARE(rows.count("SELECT COUNT(*) FROM TURMA_PROFESSOR"), 0);
        QVERIFY(loads.saveAllocations({{nowMath, give(loads.loadsOfClass(classA)[0], "BIA", bia)}}));
        QVERIFY(loads.removePlan(series));
        QCOMPARE(rows.count("SELECT COUNT(*) FROM TURMA_PROFESSOR"), 0);
    }

    // The lengths the fields and the school file accept are those of the schema.
    void fieldLengths_matchTheSchema_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("length");
        QTest::newRow("institution") << "ESCOLA"
                                     << "NOME" << length::kInstitutionName;
        QTest::newRow("shift") << "TURNO"
                               << "NOME" << length::kShiftName;
        QTest::newRow("course") << "CURSOS"
                                << "CURSO" << length::kCourseName;
        QTest::newRow("course abbreviation") << "CURSOS"
                                             << "SIGLA" << length::kAbbreviation;
        QTest::newRow("subject") << "DISCIPLINAS"
                                 << "DISCIPLINA" << length::kSubjectName;
        QTest::newRow("subject abbreviation") << "DISCIPLINAS"
                                              << "SIGLA" << length::kAbbreviation;
        QTest::newRow("teacher") << "PROFESSOR"
                                 << "PROFESSOR" << length::kTeacherName;
        QTest::newRow("teacher subject") << "PROFESSOR_DISCIPLINA"
                                         << "DISCIPLINA" << length::kSubjectName;
        QTest::newRow("series") << "SERIE_MODULO"
                                << "NOME" << length::kSeriesName;
        QTest::newRow("series course") << "SERIE_MODULO"
                                       << "CURSO" << length::kCourseName;
        QTest::newRow("series shift") << "SERIE_MODULO"
                                      << "TURNO" << length::kShiftName;
        QTest::newRow("class") << "TURMA"
                               << "NOME" << length::kClassName;
        QTest::newRow("class series") << "TURMA"
                                      << "SERIE" << length::kSeriesName;
        QTest::newRow("class course abbreviation") << "TURMA"
                                                   << "SIGLA_CURSO" << length::kAbbreviation;
    }
    void fieldLengths_matchTheSchema() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, length);
        const QString script = Schema::script();
        const QRegularExpression create(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" \\((.*?)\\);"),
                                        QRegularExpression::DotMatchesEverythingOption);
        const QString body = create.match(script).captured(1);
        QVERIFY(!body.isEmpty());
        const QRegularExpression field(QStringLiteral("\\b") + column + QStringLiteral(" VARCHAR\\((\\d+)\\)"));
        QCOMPARE(field.match(body).captured(1).toInt(), length);
    }
};

QTEST_GUILESS_MAIN(RegistryRulesTest)
#include "RegistryRulesTest.moc"
