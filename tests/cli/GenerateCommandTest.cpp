#include <QTemporaryDir>
#include <QTest>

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
};

QTEST_GUILESS_MAIN(GenerateCommandTest)
#include "GenerateCommandTest.moc"
