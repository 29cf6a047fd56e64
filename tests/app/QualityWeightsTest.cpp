#include "rules/QualityWeights.hpp"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "app/QualityWeightsDialog.hpp"
#include "db/CostWeightsStore.hpp"

#include "support/RecordingDialogs.hpp"
#include "support/TestDatabase.hpp"

namespace {

std::array<int, 4> values(const generation::CostWeights& weights) {
    return {weights.janelas, weights.dias, weights.duplas, weights.indesejaveis};
}

} // namespace

class QualityWeightsTest : public QObject {
    Q_OBJECT

private slots:
    void dialog_showsTheStoredWeightsAndGravarWritesThem() {
        testsupport::TestDatabase fixture;
        db::CostWeightsStore(fixture.database()).write({4, 10, 2, 0});
        testsupport::RecordingDialogs dialogs;
        app::QualityWeightsDialog dialog(fixture.database(), dialogs);
        QCOMPARE(values(dialog.weights()), (std::array{4, 10, 2, 0}));
        QCOMPARE(dialog.weightBox(1)->maximum(), 1000);
        dialog.findChild<QPushButton*>(QStringLiteral("weightsDefaultsButton"))->click();
        QCOMPARE(values(dialog.weights()), (std::array{3, 9, 1, 1}));
        QCOMPARE(values(db::CostWeightsStore(fixture.database()).read()), (std::array{4, 10, 2, 0})); // not yet
        dialog.weightBox(0)->setValue(5);
        dialog.findChild<QPushButton*>(QStringLiteral("weightsSaveButton"))->click();
        QCOMPARE(dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(values(db::CostWeightsStore(fixture.database()).read()), (std::array{5, 9, 1, 1}));
    }

    // "Dupla atravessa o intervalo": off in a new database and after "Padrões", stored with the weights.
    void dialog_doubleAcrossTheBreakIsTheSchoolsChoice() {
        testsupport::TestDatabase fixture;
        QVERIFY(!db::CostWeightsStore(fixture.database()).read().duplaAtravessaIntervalo);
        testsupport::RecordingDialogs dialogs;
        {
            app::QualityWeightsDialog dialog(fixture.database(), dialogs);
            QVERIFY(!dialog.acrossBreakBox()->isChecked());
            dialog.acrossBreakBox()->setChecked(true);
            dialog.findChild<QPushButton*>(QStringLiteral("weightsSaveButton"))->click();
        }
        QVERIFY(db::CostWeightsStore(fixture.database()).read().duplaAtravessaIntervalo);
        app::QualityWeightsDialog again(fixture.database(), dialogs);
        QVERIFY(again.acrossBreakBox()->isChecked());
        again.findChild<QPushButton*>(QStringLiteral("weightsDefaultsButton"))->click();
        QVERIFY(!again.acrossBreakBox()->isChecked());
    }

    void rules_refuseWeightsOutOfRangeAndWriteNothing_data() {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("column");
        QTest::newRow("negative gaps") << 0 << -1 << "PESO_JANELAS";
        QTest::newRow("days over 1000") << 1 << 1001 << "PESO_DIAS";
        QTest::newRow("negative doubles") << 2 << -5 << "PESO_DUPLAS";
        QTest::newRow("undesirable over 1000") << 3 << 5000 << "PESO_INDESEJAVEIS";
    }
    void rules_refuseWeightsOutOfRangeAndWriteNothing() {
        QFETCH(int, criterion);
        QFETCH(int, weight);
        QFETCH(QString, column);
        testsupport::TestDatabase fixture;
        std::array<int, 4> asked = {3, 9, 1, 1};
        asked[size_t(criterion)] = weight;
        const rules::Outcome saved =
            rules::QualityWeights::save(fixture.database(), {asked[0], asked[1], asked[2], asked[3]});
        QVERIFY(!saved.done && !saved.failed);
        QCOMPARE(saved.column, column);
        QCOMPARE(saved.message, QStringLiteral("O peso deve ser um número inteiro de 0 a 1000."));
        QCOMPARE(values(db::CostWeightsStore(fixture.database()).read()), (std::array{3, 9, 1, 1}));
    }
};

QTEST_MAIN(QualityWeightsTest)
#include "QualityWeightsTest.moc"
