// What zavonte-cli refuses, and what it never leaves behind.
#include <csignal>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "support/CliRun.hpp"
#include "support/TestDatabase.hpp"

using testsupport::runCli;

namespace {

QStringList unfinished(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.new-*")}, QDir::Files | QDir::Hidden);
}

} // namespace

class CommandSafetyTest : public QObject {
    Q_OBJECT

private slots:
    void init_withAnEmptyName_saysSoInOneLine() {
        const auto run = runCli({QStringLiteral("init"), QString()});
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
        QVERIFY2(run.err.contains(QStringLiteral("o nome está vazio")), qPrintable(run.err));
    }

    // A creation killed outright (SIGKILL) leaves its unfinished file; the next creation beside it removes it.
    void init_removesTheFileOfAKilledCreation() {
        QTemporaryDir dir;
        QProcess gone;
        gone.start(QStringLiteral("true"), {});
        QVERIFY(gone.waitForFinished());
        const qint64 deadPid = gone.processId() > 0 ? gone.processId() : 999999;
        const QString abandoned = dir.filePath(QStringLiteral("NOVO.FDB.new-%1").arg(deadPid));
        QFile file(abandoned);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const auto run = runCli({QStringLiteral("init"), dir.filePath(QStringLiteral("NOVO.FDB"))});
        QCOMPARE(run.status, 0);
        QVERIFY(!QFile::exists(abandoned));
        QVERIFY(unfinished(dir.path()).isEmpty());
    }

    // A signal ends init or demo at once; either the whole database is there or nothing is.
    void demo_endedBySignal_leavesNoUnfinishedFile_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("SIGTERM early") << int(SIGTERM) << 50;
        QTest::newRow("SIGINT") << int(SIGINT) << 250;
        QTest::newRow("SIGHUP late") << int(SIGHUP) << 600;
    }
    void demo_endedBySignal_leavesNoUnfinishedFile() {
        if (!testsupport::TestDatabase::server().isEmpty())
            QSKIP("the command runs on an embedded database");
        QFETCH(int, signalNumber);
        QFETCH(int, delayMs);
        QTemporaryDir dir;
        QProcess demo;
        demo.start(QCoreApplication::applicationDirPath() + QStringLiteral("/zavonte-cli"),
                   {QStringLiteral("demo"), dir.filePath(QStringLiteral("DEMO.FDB"))});
        QVERIFY(demo.waitForStarted());
        QTest::qWait(delayMs);
        ::kill(pid_t(demo.processId()), signalNumber);
        QVERIFY(demo.waitForFinished(30000));
        QCOMPARE(demo.exitStatus(), QProcess::NormalExit);
        QVERIFY(demo.exitCode() == 0 || demo.exitCode() == 130);
        QVERIFY2(unfinished(dir.path()).isEmpty(), qPrintable(unfinished(dir.path()).join(' ')));
        if (demo.exitCode() == 130)
            QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("DEMO.FDB"))));
    }
};

QTEST_GUILESS_MAIN(CommandSafetyTest)
#include "CommandSafetyTest.moc"
