// The rules rooms put on the registries, against a real database: a room's capacity and kind, a subject that
// needs a kind, a class's own room, and a room that others still use.
#include <QTest>

#include "db/Columns.hpp"
#include "db/RoomStore.hpp"
#include "rules/Registries.hpp"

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

rules::Outcome saveRoom(TestDatabase& fixture, const QString& name, const QString& kind, const QVariant& capacity) {
    const rules::Registry& rooms = rules::roomRegistry();
    return rooms.save(fixture.database(),
                      row(rooms, {{col::NOME, name}, {col::TIPO, kind}, {col::CAPACIDADE, capacity}}), true);
}

rules::Record stored(const rules::Outcome& outcome, const rules::Registry& registry) {
    return registry.record(outcome.stored);
}

// A morning school of one course with slots, ready for classes: a class takes a series of its own name.
struct School {
    TestDatabase fixture;
    SchoolRows rows{fixture.database()};
    int course = 0;
    int subject = 0;

    School() {
        rows.timeSlots("MATUTINO", 2);
        course = rows.course("MÉDIO", "EM");
        subject = rows.subject("MATEMÁTICA", "MAT");
    }
    rules::Outcome saveClass(const QString& name, const QVariant& room, const QVariant& key = {}) {
        const QString seriesName = QStringLiteral("SÉRIE ") + name;
        int series = fixture.database()
                         .connection()
                         .query(QStringLiteral("SELECT MAX(COD) AS N FROM SERIE_MODULO WHERE NOME = ?"), {seriesName})
                         .integer(0, "N");
        if (series == 0) {
            series = rows.series(course, seriesName, "MATUTINO");
            rows.load(series, subject, 10);
        }
        const rules::Registry& classes = rules::classRegistry();
        QVariantMap values = {{col::NOME, name},        {col::CURSO, "MÉDIO"},    {col::COD_CURSO, course},
                              {col::SERIE, seriesName}, {col::COD_SERIE, series}, {col::TURNO, "MATUTINO"},
                              {col::SEM_PER, 1},        {col::ANO, 2026},         {col::COD_SALA, room}};
        if (key.isValid())
            values[col::COD] = key;
        return classes.save(fixture.database(), row(classes, values), !key.isValid());
    }
};

} // namespace

class RoomRulesTest : public QObject {
    Q_OBJECT

private slots:
    // A room holds at least one class; an empty capacity is one; a new kind joins the school's list of kinds.
    void roomSave_capacityAndKind_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("capacity");
        QTest::addColumn<QString>("message"); // a part of the refusal; empty: stored
        QTest::addColumn<int>("storedCapacity");
        QTest::newRow("a court for two") << "QUADRA" << QVariant(2) << QString() << 2;
        QTest::newRow("capacity left empty") << "LABORATÓRIO" << QVariant() << QString() << 1;
        QTest::newRow("capacity 0") << "LABORATÓRIO" << QVariant(0) << "digite 1 ou mais" << 0;
        QTest::newRow("negative capacity") << "QUADRA" << QVariant(-1) << "digite 1 ou mais" << 0;
        QTest::newRow("a kind of the school's own, typed in small letters")
            << "sala de música" << QVariant(1) << QString() << 1;
    }
    void roomSave_capacityAndKind() {
        QFETCH(QString, kind);
        QFETCH(QVariant, capacity);
        QFETCH(QString, message);
        QFETCH(int, storedCapacity);
        TestDatabase fixture;
        SchoolRows rows(fixture.database());
        rows.timeSlots("MATUTINO", 2);
        const rules::Outcome outcome = saveRoom(fixture, "SALA A", kind, capacity);
        QVERIFY2(outcome.message.contains(message), qPrintable(outcome.message));
        QCOMPARE(bool(outcome), message.isEmpty());
        auto& connection = fixture.database().connection();
        const auto rooms = connection.query(QStringLiteral("SELECT TIPO, CAPACIDADE FROM SALA"));
        QCOMPARE(rooms.size(), message.isEmpty() ? 1 : 0);
        if (!message.isEmpty()) {
            QCOMPARE(outcome.column, col::CAPACIDADE);
            QCOMPARE(rows.count("SELECT COUNT(*) FROM SALA_HORARIO"), 0);
            return;
        }
        QCOMPARE(rooms.integer(0, "CAPACIDADE"), storedCapacity);
        QCOMPARE(rooms.text(0, "TIPO"), kind.toUpper());
        QVERIFY(RoomStore(connection).kinds().contains(kind.toUpper()));
        // The grid of unavailable slots: one row per slot of the shifts.
        QCOMPARE(rows.count("SELECT COUNT(*) FROM SALA_HORARIO"), 2);
    }

    // Every database offers the five usual kinds before any room exists.
    void kinds_newDatabase_offersTheUsualFive() {
        TestDatabase fixture;
        const QStringList kinds = RoomStore(fixture.database().connection()).kinds();
        for (const char* kind : {"SALA DE AULA", "LABORATÓRIO", "LABORATÓRIO DE INFORMÁTICA", "QUADRA", "AUDITÓRIO"})
            QVERIFY2(kinds.contains(QString::fromUtf8(kind)), kind);
    }

    // A subject needing a kind no room has yet is stored with a notice naming the kind, the kind joins the school's
    // list; once such a room exists it is stored without one.
    void subjectSave_kindNoRoomHas_storedWithANoticeUntilARoomHasIt() {
        TestDatabase fixture;
        SchoolRows(fixture.database()).timeSlots("MATUTINO", 1);
        const rules::Registry& subjects = rules::subjectRegistry();
        const rules::Record sport =
            row(subjects, {{col::DISCIPLINA, "EDUCAÇÃO FÍSICA"}, {col::SIGLA, "EF"}, {col::TIPO_SALA, "quadra"}});
        const rules::Outcome early = subjects.save(fixture.database(), sport, true);
        QVERIFY2(early, qPrintable(early.message));
        QCOMPARE(early.notice, QStringLiteral("Nenhuma sala do tipo QUADRA está cadastrada ainda. Cadastre uma na aba "
                                              "(SALAS) antes de gerar a grade: até lá as aulas que pedem esse tipo de "
                                              "sala ficam pendentes."));
        QCOMPARE(stored(early, subjects).text(col::TIPO_SALA), QStringLiteral("QUADRA"));
        const rules::Outcome own = subjects.save(
            fixture.database(),
            row(subjects, {{col::DISCIPLINA, "ROBÓTICA"}, {col::SIGLA, "ROB"}, {col::TIPO_SALA, "oficina"}}), true);
        QVERIFY2(own && own.notice.contains("OFICINA"), qPrintable(own.notice));
        QVERIFY(RoomStore(fixture.database().connection()).kinds().contains("OFICINA"));
        QVERIFY(saveRoom(fixture, "QUADRA COBERTA", "QUADRA", 2));
        const rules::Outcome outcome = subjects.save(
            fixture.database(),
            row(subjects, {{col::DISCIPLINA, "FUTSAL"}, {col::SIGLA, "FUT"}, {col::TIPO_SALA, "QUADRA"}}), true);
        QVERIFY2(outcome, qPrintable(outcome.message));
        QVERIFY(outcome.notice.isEmpty());
        // A subject that needs no kind is stored as before.
        QVERIFY(
            subjects.save(fixture.database(), row(subjects, {{col::DISCIPLINA, "ARTES"}, {col::SIGLA, "ART"}}), true));
    }

    // A class's own room holds no more classes of the same shift than its capacity.
    void classSave_ownRoom_withinItsCapacity() {
        School school;
        const int single = saveRoom(school.fixture, "SALA 1", "SALA DE AULA", 1).stored.value(0).toInt();
        const int pair = saveRoom(school.fixture, "SALA DUPLA", "SALA DE AULA", 2).stored.value(0).toInt();
        const rules::Outcome first = school.saveClass("A", single);
        QVERIFY2(first, qPrintable(first.message));
        const rules::Outcome second = school.saveClass("B", single);
        QVERIFY(!second);
        QCOMPARE(second.column, col::COD_SALA);
        QCOMPARE(second.message, QStringLiteral("A sala SALA 1 comporta 1 turma por vez e já é a sala própria de A no "
                                                "turno MATUTINO: escolha outra sala ou aumente a capacidade da sala."));
        QVERIFY(school.saveClass("B", pair));
        QVERIFY(school.saveClass("C", pair));
        QVERIFY(!school.saveClass("D", pair));
        // A class keeps its own room when it is saved again; no room at all is always allowed.
        QVERIFY(school.saveClass("A", single, first.stored.value(0)));
        QVERIFY(school.saveClass("D", QVariant()));
        QVERIFY(school.saveClass("E", 0));
        QCOMPARE(school.rows.count("SELECT COUNT(*) FROM TURMA WHERE COD_SALA IS NULL"), 2);
        // The pair's capacity cannot drop below its two classes.
        const rules::Registry& rooms = rules::roomRegistry();
        const rules::Outcome narrowed = rooms.save(
            school.fixture.database(),
            row(rooms,
                {{col::COD, pair}, {col::NOME, "SALA DUPLA"}, {col::TIPO, "SALA DE AULA"}, {col::CAPACIDADE, 1}}),
            false);
        QVERIFY(!narrowed);
        QCOMPARE(narrowed.column, col::CAPACIDADE);
    }

    // A room others use is kept, with a message naming them: a class's own room, a load's room, the last room of
    // a kind a subject needs. Once nothing uses it, it goes with its grid.
    void roomRemove_whileUsed_refusedNamingTheUsers() {
        School school;
        const rules::Registry& rooms = rules::roomRegistry();
        const rules::Outcome own = saveRoom(school.fixture, "SALA 1", "SALA DE AULA", 1);
        const rules::Outcome lab = saveRoom(school.fixture, "LAB 1", "LABORATÓRIO", 1);
        const rules::Outcome pool = saveRoom(school.fixture, "LAB 2", "LABORATÓRIO", 1);
        const int classKey = school.saveClass("A", own.stored.value(0)).stored.value(0).toInt();
        auto& connection = school.fixture.database().connection();
        connection.execute(QStringLiteral("UPDATE SERIE_MODULO_DISCIPLINA SET COD_SALA = ?"), {pool.stored.value(0)});
        connection.execute(QStringLiteral("UPDATE DISCIPLINAS SET TIPO_SALA = 'LABORATÓRIO'"));

        const rules::Outcome ownRefused = rooms.remove(school.fixture.database(), stored(own, rooms));
        QVERIFY(!ownRefused);
        QVERIFY2(ownRefused.message.contains("turma A"), qPrintable(ownRefused.message));
        QCOMPARE(rooms.mayRemove(school.fixture.database(), stored(own, rooms)).message, ownRefused.message);
        const rules::Outcome poolRefused = rooms.remove(school.fixture.database(), stored(pool, rooms));
        QVERIFY2(poolRefused.message.contains("MATEMÁTICA (SÉRIE A)"), qPrintable(poolRefused.message));
        // LAB 1 may go while LAB 2 is a laboratory too; then LAB 2 is the last laboratory MATEMÁTICA needs.
        connection.execute(QStringLiteral("UPDATE SERIE_MODULO_DISCIPLINA SET COD_SALA = NULL"));
        QVERIFY(rooms.remove(school.fixture.database(), stored(lab, rooms)));
        const rules::Outcome lastRefused = rooms.remove(school.fixture.database(), stored(pool, rooms));
        QVERIFY(!lastRefused);
        QVERIFY2(lastRefused.message.contains("única do tipo LABORATÓRIO"), qPrintable(lastRefused.message));
        QVERIFY2(lastRefused.message.contains("MATEMÁTICA"), qPrintable(lastRefused.message));
        // Nor may its kind change away.
        rules::Record changed = stored(pool, rooms);
        changed.set(col::TIPO, "AUDITÓRIO");
        const rules::Outcome kindRefused = rooms.save(school.fixture.database(), changed, false);
        QVERIFY(!kindRefused);
        QCOMPARE(kindRefused.column, col::TIPO);
        QCOMPARE(school.rows.count("SELECT COUNT(*) FROM SALA"), 2);

        connection.execute(QStringLiteral("UPDATE TURMA SET COD_SALA = NULL WHERE COD = ?"), {classKey});
        QVERIFY(rooms.remove(school.fixture.database(), stored(own, rooms)));
        QCOMPARE(school.rows.count("SELECT COUNT(*) FROM SALA_HORARIO WHERE COD = ?", {own.stored.value(0)}), 0);
        QCOMPARE(school.rows.count("SELECT COUNT(*) FROM SALA_HORARIO"), 2);
    }
};

QTEST_GUILESS_MAIN(RoomRulesTest)
#include "RoomRulesTest.moc"
