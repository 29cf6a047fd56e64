#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "db/Connection.hpp"
#include "db/StoredClassGrid.hpp"

#include "support/CliRun.hpp"
#include "support/TestDatabase.hpp"

using testsupport::runCli;

class GenerateCommandTest : public QObject {
    Q_OBJECT

private slots:
    // Without --period and --year the stored ones are read first; a database that cannot give them is a failure
    // with a message, not an abort.
    void generate_onADatabaseWithoutTheSchema_failsWithAMessage() {
        QTemporaryDir dir;
        const QString name = testsupport::TestDatabase::databaseNameFor(dir.filePath(QStringLiteral("BARE.FDB")));
        db::DatabaseOpener::prepareEmbeddedLocks();
        db::Connection::create({name, QStringLiteral("SYSDBA"), QStringLiteral("kelpstone")});
        const auto run =
            runCli({QStringLiteral("generate"), name, QStringLiteral("--mode"), QStringLiteral("germinada")});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("PERIODO_ANO")), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }

    // The summary line keeps its keys and carries the quality totals of the stored timetable.
    void generate_summaryCarriesTheQualityTotals() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DEMO.FDB"));
        QCOMPARE(runCli({QStringLiteral("demo"), path}).status, 0);
        const auto run =
            runCli({QStringLiteral("generate"), path, QStringLiteral("--mode"), QStringLiteral("distribuida")});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QStringList lines = run.out.trimmed().split(QLatin1Char('\n'));
        const QJsonObject summary = QJsonDocument::fromJson(lines.last().toUtf8()).object();
        for (const char* key :
             {"mode", "classes", "items", "items_placed", "lessons", "lessons_placed", "seconds", "pending"})
            QVERIFY2(summary.contains(QLatin1String(key)), key);
        const QJsonObject quality = summary.value(QStringLiteral("quality")).toObject();
        for (const char* key : {"gaps", "days", "doubles_missing", "doubles_wanted", "undesirable"})
            QVERIFY2(quality.value(QLatin1String(key)).toInt(-1) >= 0, key);
        // The demo school keeps the archive's weights: 3, 9, 1 and 1.
        QCOMPARE(quality.value(QStringLiteral("cost")).toInt(),
                 3 * quality.value(QStringLiteral("gaps")).toInt() + 9 * quality.value(QStringLiteral("days")).toInt() +
                     quality.value(QStringLiteral("doubles_missing")).toInt() +
                     quality.value(QStringLiteral("undesirable")).toInt());
        // The bounds the exact solver proved: every lesson of the demo school fits, and its cost of 0 is optimal.
        QCOMPARE(summary.value(QStringLiteral("lessons_bound")).toInt(-1),
                 summary.value(QStringLiteral("lessons")).toInt());
        QVERIFY(quality.value(QStringLiteral("cost_bound")).isDouble());
        QVERIFY(quality.value(QStringLiteral("cost_bound")).toInt() <= quality.value(QStringLiteral("cost")).toInt());
        QCOMPARE(quality.value(QStringLiteral("optimal")).toBool(),
                 quality.value(QStringLiteral("cost_bound")).toInt() == quality.value(QStringLiteral("cost")).toInt());
        // The bound is stored with the timetable, and the quality tab and report read it back.
        const auto connection = db::Connection::open({path, QStringLiteral("SYSDBA"), QStringLiteral("kelpstone")});
        const auto period =
            connection->query(QStringLiteral("SELECT PERIODO, ANO FROM PERIODO_ANO WHERE PADRAO = 'S'"));
        const auto stored = db::storedQuality(*connection, period.integer(0, QStringLiteral("PERIODO")),
                                              period.integer(0, QStringLiteral("ANO")));
        QVERIFY(stored.has_value());
        QCOMPARE(stored->custoMinimo, std::optional<int>(quality.value(QStringLiteral("cost_bound")).toInt()));
    }
};

QTEST_GUILESS_MAIN(GenerateCommandTest)
#include "GenerateCommandTest.moc"
