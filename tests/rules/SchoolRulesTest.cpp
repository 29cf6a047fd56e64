// The school's rules as the rules window writes them, against a real database: stored and read back (and by the
// generation's snapshot), refused with a message naming what is wrong (nothing written), and contradictions with
// the loads refused before a generation starts.
#include "rules/SchoolRules.hpp"

#include <QTest>

#include "db/CostWeightsStore.hpp"
#include "db/GenerationService.hpp"
#include "db/RulesStore.hpp"
#include "db/SnapshotLoader.hpp"

#include "support/SmallSchool.hpp"
#include "support/TestDatabase.hpp"

using generation::RuleKind;
using testsupport::TestDatabase;

class SchoolRulesTest : public QObject {
    Q_OBJECT

    static int teacherCode(TestDatabase& fixture, const QString& name) {
        return fixture.database()
            .connection()
            .query(QStringLiteral("SELECT COD FROM PROFESSOR WHERE PROFESSOR = ?"), {name})
            .integer(0, QStringLiteral("COD"));
    }

private slots:
    void savedRules_readBack_inTheGenerationsSnapshotToo() {
        TestDatabase fixture;
        testsupport::SmallSchool::write(fixture.database().connection(), 2026, {{"MATEMATICA", 2, "ANA"}});
        const int ana = teacherCode(fixture, QStringLiteral("ANA"));
        generation::SchoolRules rules;
        rules.rule(RuleKind::AulasPorDia) = {true, true, 5};
        rules.rule(RuleKind::Descanso) = {true, false, 11};
        rules.rule(RuleKind::LugarDisciplina) = {true, true, 0};
        rules.porProfessor[{ana, RuleKind::AulasPorDia}] = 3;
        rules.lugares.push_back({1, "MATUTINO", 5});
        generation::CostWeights weights = db::CostWeightsStore(fixture.database()).read();
        weights.descanso = 7;
        const rules::Outcome saved = rules::SchoolRules::save(fixture.database(), rules, weights);
        QVERIFY2(saved.done, qPrintable(saved.message));
        QVERIFY(db::RulesStore(fixture.database()).read() == rules);
        QCOMPARE(db::CostWeightsStore(fixture.database()).read().descanso, 7);
        QCOMPARE(db::CostWeightsStore(fixture.database()).read().janelas, weights.janelas);
        const generation::Snapshot snapshot = db::SnapshotLoader(fixture.database().connection()).load(1, 2026);
        QVERIFY(snapshot.regras == rules);
        QCOMPARE(snapshot.regras.valueFor(RuleKind::AulasPorDia, ana), std::optional<int>(3));
        QCOMPARE(snapshot.regras.valueFor(RuleKind::AulasSeguidas, ana), std::optional<int>());
        // Taking a rule out of the register takes its row out.
        rules = {};
        QVERIFY(rules::SchoolRules::save(fixture.database(), rules, weights).done);
        QVERIFY(!db::RulesStore(fixture.database()).read().any());
    }

    void wrongRules_areRefusedNamingWhatIsWrong_andNothingIsWritten_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("message");
        QTest::newRow("lessons out of range")
            << 0 << "A regra \"Aulas por dia\" precisa de um número inteiro de aulas de 1 a 20.";
        QTest::newRow("rest out of range")
            << 1 << "A regra \"Descanso entre jornadas\" precisa de um número inteiro de horas de 1 a 24.";
        QTest::newRow("a teacher's value of a rule not registered")
            << 2 << "O professor ANA tem um valor próprio para a regra \"Aulas seguidas\", que não está cadastrada.";
        QTest::newRow("the school's minimum above its maximum")
            << 3 << "O mínimo de 5 aulas num dia é maior que o máximo de 4 aulas por dia.";
        QTest::newRow("a teacher's minimum above the maximum")
            << 4 << "Para o professor ANA, o mínimo de 3 aulas num dia é maior que o máximo de 2 aulas por dia.";
    }
    void wrongRules_areRefusedNamingWhatIsWrong_andNothingIsWritten() {
        QFETCH(int, which);
        QFETCH(QString, message);
        TestDatabase fixture;
        testsupport::SmallSchool::write(fixture.database().connection(), 2026, {{"MATEMATICA", 2, "ANA"}});
        const int ana = teacherCode(fixture, QStringLiteral("ANA"));
        generation::SchoolRules rules;
        switch (which) {
        case 0:
            rules.rule(RuleKind::AulasPorDia) = {true, true, 21};
            break;
        case 1:
            rules.rule(RuleKind::Descanso) = {true, true, 0};
            break;
        case 2:
            rules.porProfessor[{ana, RuleKind::AulasSeguidas}] = 3;
            break;
        case 3:
            rules.rule(RuleKind::AulasPorDia) = {true, false, 4};
            rules.rule(RuleKind::AulasMinimas) = {true, false, 5};
            break;
        default:
            rules.rule(RuleKind::AulasPorDia) = {true, false, 4};
            rules.rule(RuleKind::AulasMinimas) = {true, false, 3};
            rules.porProfessor[{ana, RuleKind::AulasPorDia}] = 2;
            break;
        }
        const rules::Outcome refused =
            rules::SchoolRules::save(fixture.database(), rules, db::CostWeightsStore(fixture.database()).read());
        QVERIFY(!refused.done);
        QVERIFY(!refused.failed);
        QCOMPARE(refused.message, message);
        QVERIFY(!db::RulesStore(fixture.database()).read().any());
        QVERIFY(db::RulesStore(fixture.database()).read().porProfessor.empty());
    }

    // Twelve lessons of one teacher, at most two a day on five days: refused before the generation, named.
    void loadsBeyondTheRules_refuseTheGenerationBeforeItStarts() {
        TestDatabase fixture;
        QList<testsupport::SmallSchool::Load> loads;
        for (const char* subject : {"MATEMATICA", "PORTUGUES", "HISTORIA", "GEOGRAFIA", "CIENCIAS", "ARTES"})
            loads.append({QString::fromLatin1(subject), 2, QStringLiteral("ANA")});
        testsupport::SmallSchool::write(fixture.database().connection(), 2026, loads, 6);
        db::GenerationService service(fixture.database());
        QVERIFY(service.ruleConflicts(1, 2026, generation::Mode::Geminada).isEmpty());
        generation::SchoolRules rules;
        rules.rule(RuleKind::AulasPorDia) = {true, true, 2};
        QVERIFY(
            rules::SchoolRules::save(fixture.database(), rules, db::CostWeightsStore(fixture.database()).read()).done);
        QCOMPARE(service.ruleConflicts(1, 2026, generation::Mode::Geminada),
                 QStringList{QStringLiteral(
                     "Professor ANA: 12 aulas na semana não cabem em 5 dias letivos de no máximo 2 aulas.")});
    }
};

QTEST_GUILESS_MAIN(SchoolRulesTest)
#include "SchoolRulesTest.moc"
