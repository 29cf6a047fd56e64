#include "db/TimetableEditStore.hpp"

#include <QTest>

#include "db/EditTables.hpp"
#include "db/GenerationService.hpp"

#include "support/SmallSchool.hpp"
#include "support/TestDatabase.hpp"
#include "support/TimetableChecker.hpp"

using testsupport::SmallSchool;
using testsupport::TestDatabase;

namespace {

int count(db::Connection& connection, const QString& table) {
    return connection.query("SELECT COUNT(*) AS N FROM " + table + " WHERE SEM_PER = 1 AND ANO = 2026").integer(0, "N");
}

void generate(db::Database& database, generation::Mode mode) {
    generation::GenerationOptions options;
    options.mode = mode;
    db::GenerationService service(database);
    service.store(service.compute(1, 2026, options), 1, 2026, mode);
}

// The editor over what is stored, with its snapshot kept alive beside it.
struct Session {
    db::StoredTimetable stored;
    std::unique_ptr<generation::TimetableEditor> editor;

    explicit Session(db::Database& database) {
        stored = *db::TimetableEditStore(database).load(1, 2026);
        editor =
            std::make_unique<generation::TimetableEditor>(stored.snapshot, stored.mode, stored.cells, stored.reasons);
    }
    int store(db::Database& database) {
        stored.version = db::TimetableEditStore(database).store(editor->buildResult(), 1, 2026, stored.version);
        return stored.version;
    }
    int item(const std::string& subject) const {
        for (int i : editor->state().grid(0).items)
            if (editor->state().item(i).disciplina == subject)
                return i;
        return -1;
    }
};

// The first free cell where the subject's lesson may go.
generation::CellRef freeTarget(generation::TimetableEditor& editor, const generation::HeldLesson& lesson) {
    const auto verdicts = editor.moveVerdicts(lesson);
    for (std::size_t i = 0; i < verdicts.size(); ++i)
        if (verdicts[i].kind == generation::Verdict::Free)
            return {int(i) / generation::kDayCount, int(i) % generation::kDayCount};
    return {-1, -1};
}

// Teacher cells of the stored teacher grids: (teacher, slot, day column) with a subject.
QStringList teacherCells(db::Connection& connection) {
    QStringList cells;
    const auto rows = connection.query("SELECT * FROM CABECALHO_INDIV WHERE SEM_PER = 1 AND ANO = 2026 AND "
                                       "HORARIO <> 'Horario' ORDER BY COD_AUTO");
    for (int r = 0; r < rows.size(); ++r)
        for (const char* day : {"SEGUNDA", "TERCA", "QUARTA", "QUINTA", "SEXTA"})
            if (!rows.text(r, day).isEmpty())
                cells << rows.text(r, "PROFESSOR") + "|" + rows.text(r, "HORARIO") + "|" + day + "|" +
                             rows.text(r, day);
    cells.sort();
    return cells;
}

// Every generated table of the period and year as text, keys left out (a rewrite gives new ones).
QString tables(db::Connection& connection) {
    QString dump;
    for (const char* table : {"GERAR_HORARIOS", "CABECALHO", "CABECALHO_INDIV", "CONTAB_HORAS_PROF", "CABECALHO_REL",
                              "CABECALHO_IND_REL", "AULA_FIXADA"}) {
        const QString name = QString::fromLatin1(table);
        const QString order = name == "GERAR_HORARIOS"      ? "COD, COD_DISCIPLINA"
                              : name == "AULA_FIXADA"       ? "COD_DISCIPLINA, DIA, HORARIO"
                              : name == "CONTAB_HORAS_PROF" ? "COD"
                                                            : "COD_AUTO";
        const auto rows =
            connection.query("SELECT * FROM " + name + " WHERE SEM_PER = 1 AND ANO = 2026 ORDER BY " + order);
        dump += name + ":\n";
        for (int r = 0; r < rows.size(); ++r) {
            for (const QString& column : rows.columns())
                if (column != "COD_AUTO" && !(column == "COD" && name == "CONTAB_HORAS_PROF"))
                    dump += rows.text(r, column) + u'|';
            dump += u'\n';
        }
    }
    return dump;
}

} // namespace

class TimetableEditStoreTest : public QObject {
    Q_OBJECT

private slots:
    void upgrade_addsTheLockTableAndVersionToAnOldDatabase() {
        TestDatabase fixture;
        db::Connection& connection = fixture.database().connection();
        connection.execute("DROP TABLE AULA_FIXADA");
        connection.execute("ALTER TABLE GERACAO_GRADE DROP VERSAO");
        connection.execute("INSERT INTO GERACAO_GRADE (SEM_PER, ANO, MODO) VALUES (1, 2026, 'geminada')");
        db::upgradeEditTables(connection);
        db::upgradeEditTables(connection); // a second opening finds both and changes nothing
        QCOMPARE(connection.query("SELECT VERSAO, MODO FROM GERACAO_GRADE").integer(0, "VERSAO"), 0);
        QCOMPARE(connection.query("SELECT MODO FROM GERACAO_GRADE").text(0, "MODO"), QStringLiteral("geminada"));
        QCOMPARE(count(connection, "AULA_FIXADA"), 0);
    }

    void load_withoutATimetableIsNothing() {
        TestDatabase fixture;
        QVERIFY(!db::TimetableEditStore(fixture.database()).load(1, 2026));
    }

    // An edit rewrites every generated table of the period and year consistently, in one go.
    void store_rewritesEveryTableConsistently() {
        TestDatabase fixture;
        db::Database& database = fixture.database();
        SmallSchool::write(database.connection(), 2026,
                           {{"MATEMATICA", 4, "ANA"}, {"HISTORIA", 3, "BETO"}, {"FISICA", 2, "ANA"}});
        generate(database, generation::Mode::Geminada);
        Session session(database);
        QVERIFY(session.editor->loadProblems().empty());
        QCOMPARE(int(session.stored.cells.size()), 9);
        const QStringList before = teacherCells(database.connection());

        const int fisica = session.item("FISICA");
        const auto lesson = session.editor->lessonAt(0, session.editor->state().item(fisica).cells.front());
        const generation::CellRef target = freeTarget(*session.editor, *lesson);
        QVERIFY(target.row >= 0);
        QVERIFY(session.editor->move(*lesson, target).accepted);
        QVERIFY(session.editor->remove(session.item("HISTORIA")).accepted);
        QVERIFY(session.editor->lock(session.item("MATEMATICA"), true).accepted);
        const int version = session.stored.version;
        QCOMPARE(session.store(database), version + 1);

        Session reloaded(database);
        QVERIFY(reloaded.editor->loadProblems().empty());
        QCOMPARE(reloaded.stored.version, version + 1);
        QCOMPARE(reloaded.editor->state().item(fisica).cells, session.editor->state().item(fisica).cells);
        QVERIFY(reloaded.editor->state().item(session.item("MATEMATICA")).fixed);
        QCOMPARE(reloaded.editor->reason(session.item("HISTORIA")), std::string("retirada manualmente"));
        QCOMPARE(count(database.connection(), "AULA_FIXADA"), 4);
        const auto pending = database.connection().query(
            "SELECT ALOCADA, MOTIVO FROM GERAR_HORARIOS WHERE DISCIPLINA = 'HISTORIA' AND SEM_PER = 1 AND ANO = 2026");
        QCOMPARE(pending.text(0, "ALOCADA"), QStringLiteral("N"));
        QCOMPARE(pending.text(0, "MOTIVO"), QStringLiteral("retirada manualmente"));
        const auto hours = database.connection().query(
            "SELECT TOTAL_HORAS FROM CONTAB_HORAS_PROF WHERE PROFESSOR = 'BETO' AND SEM_PER = 1 AND ANO = 2026");
        QVERIFY(hours.isEmpty() || hours.integer(0, "TOTAL_HORAS") == 0);
        // The teacher grids follow the class grid: BETO's lessons are gone, ANA's FISICA moved.
        const QStringList after = teacherCells(database.connection());
        QCOMPARE(after.filter("BETO|").size(), 0);
        QCOMPARE(after.size(), before.size() - 3);
        QVERIFY(after != before.filter("ANA|"));
        QVERIFY(generation::TimetableChecker(reloaded.stored.snapshot, generation::Mode::Geminada)
                    .check(reloaded.editor->buildResult())
                    .empty());
    }

    // After the first store, a session writes only the rows that changed: the tables end as a full rewrite leaves them.
    void store_ofChangedRowsOnlyEqualsAFullRewrite() {
        TestDatabase fixture;
        db::Database& database = fixture.database();
        SmallSchool::write(
            database.connection(), 2026,
            {{"MATEMATICA", 2, "ANA"}, {"HISTORIA", 3, "BETO"}, {"FISICA", 2, "ANA"}, {"ARTE", 1, "CIDA"}});
        generate(database, generation::Mode::Geminada);
        Session session(database);
        db::TimetableEditStore store(database);
        generation::Result written = session.editor->buildResult();
        session.stored.version = store.store(written, 1, 2026, session.stored.version);
        auto edit = [&](auto change) {
            QVERIFY(change());
            const generation::Result result = session.editor->buildResult();
            session.stored.version = store.store(result, 1, 2026, session.stored.version, &written);
            written = result;
        };
        const int arte = session.item("ARTE");
        edit([&] {
            const auto lesson = session.editor->lessonAt(0, session.editor->state().item(arte).cells.front());
            return session.editor->move(*lesson, freeTarget(*session.editor, *lesson)).accepted;
        });
        edit([&] { return session.editor->remove(session.item("HISTORIA")).accepted; });
        edit([&] { return session.editor->lock(session.item("FISICA"), true).accepted; });
        edit([&] { return session.editor->undo(); });
        const QString incremental = tables(database.connection());
        store.store(written, 1, 2026, session.stored.version);
        QCOMPARE(tables(database.connection()), incremental);
        Session reloaded(database);
        QCOMPARE(reloaded.editor->state().item(arte).cells, session.editor->state().item(arte).cells);
    }

    // Two users: the second edit, made on what the first has changed since, is refused and writes nothing.
    void store_refusesAnEditOnATimetableChangedSinceItWasRead() {
        TestDatabase fixture;
        db::Database& database = fixture.database();
        SmallSchool::write(database.connection(), 2026, {{"MATEMATICA", 2, "ANA"}, {"HISTORIA", 2, "BETO"}});
        generate(database, generation::Mode::Geminada);
        db::Database otherUser(fixture.connect());
        Session first(database);
        Session second(otherUser);

        QVERIFY(first.editor->remove(first.item("MATEMATICA")).accepted);
        first.store(database);
        QVERIFY(second.editor->remove(second.item("HISTORIA")).accepted);
        QVERIFY_THROWS_EXCEPTION(db::ConcurrentEditError, second.store(otherUser));
        const auto rows = database.connection().query(
            "SELECT DISCIPLINA, ALOCADA FROM GERAR_HORARIOS WHERE SEM_PER = 1 AND ANO = 2026 ORDER BY DISCIPLINA");
        QCOMPARE(rows.text(0, "DISCIPLINA"), QStringLiteral("HISTORIA"));
        QCOMPARE(rows.text(0, "ALOCADA"), QStringLiteral("S"));
        QCOMPARE(rows.text(1, "ALOCADA"), QStringLiteral("N"));

        // A generation since the reading counts the same.
        Session third(database);
        generate(otherUser, generation::Mode::Geminada);
        QVERIFY(third.editor->remove(third.item("HISTORIA")).accepted);
        QVERIFY_THROWS_EXCEPTION(db::ConcurrentEditError, third.store(database));
        // The reloaded view edits on.
        Session reloaded(database);
        QVERIFY(reloaded.editor->remove(reloaded.item("HISTORIA")).accepted);
        reloaded.store(database);
    }

    // A lock made by an edit survives the next generations, in every mode.
    void lock_survivesRegenerationInEveryMode() {
        TestDatabase fixture;
        db::Database& database = fixture.database();
        SmallSchool::write(database.connection(), 2026,
                           {{"MATEMATICA", 2, "ANA"}, {"HISTORIA", 2, "BETO"}, {"FISICA", 1, "CARLA"}});
        generate(database, generation::Mode::Geminada);
        Session session(database);
        // FISICA (one lesson) on the Friday's last slot: a shape of every mode.
        const int fisica = session.item("FISICA");
        const auto lesson = session.editor->lessonAt(0, session.editor->state().item(fisica).cells.front());
        const generation::CellRef friday{4, generation::Sexta};
        if (!(lesson->cells.front() == friday))
            QVERIFY(session.editor->move(*lesson, friday, true).accepted);
        QVERIFY(session.editor->lock(fisica, true).accepted);
        session.store(database);
        for (generation::Mode mode :
             {generation::Mode::Geminada, generation::Mode::NaoGeminada, generation::Mode::Distribuida}) {
            generate(database, mode);
            Session after(database);
            QVERIFY(after.editor->loadProblems().empty());
            QCOMPARE(after.editor->state().item(fisica).cells, std::vector<generation::CellRef>{friday});
            QVERIFY(after.editor->state().item(fisica).fixed);
            QCOMPARE(count(database.connection(), "AULA_FIXADA"), 1);
        }
    }
};

QTEST_GUILESS_MAIN(TimetableEditStoreTest)
#include "TimetableEditStoreTest.moc"
