#include "app/StartUp.hpp"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "app/MainWindow.hpp"

#include "support/RecordingDialogs.hpp"
#include "support/TestDatabase.hpp"

// Runs the real start-up sequence in a folder of its own. Also run as an ordinary user by
// scripts/test_unprivileged.sh, where embedded Firebird must find a lock folder it may write.
class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    void start_makesTheBackupAndOpensTheMainWindow() {
        testsupport::TestDatabase fixture;
        fixture.close();
        testsupport::RecordingDialogs dialogs;
        app::StartUp startUp(fixture.folder(), dialogs, 10);
        QSignalSpy finished(&startUp, &app::StartUp::finished);
        startUp.start();
        QTRY_VERIFY(startUp.mainWindow() != nullptr);
        QCOMPARE(finished.count(), 0);
        QVERIFY2(dialogs.shown().isEmpty(), qPrintable(dialogs.last()));
        QCOMPARE(QDir(fixture.folder() + "/backup").entryList({"*.zip"}, QDir::Files).size(), 1);
        QVERIFY(startUp.mainWindow()->windowTitle().startsWith("Zavonte - Período/Semestre (1)"));
    }

    // (Without any database file the first start asks what to make: FirstStartTest.)
    void start_withAFileThatIsNoDatabaseShowsTheFailureAndEnds() {
        QTemporaryDir empty;
        QFile junk(QDir(empty.path()).filePath(QStringLiteral("GRADE.FDB")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        testsupport::RecordingDialogs dialogs;
        app::StartUp startUp(QString(empty.path()), dialogs, 10);
        QSignalSpy finished(&startUp, &app::StartUp::finished);
        startUp.start();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), 1);
        QVERIFY(startUp.mainWindow() == nullptr);
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().caption, QStringLiteral("Vorelta"));
        QVERIFY(dialogs.last().startsWith("Erro na conexão com o BANCO DE DADOS. Possíveis Causas:"));
    }

    void start_onAFileHeldByAnotherProgramSaysSo() {
        if (!testsupport::TestDatabase::server().isEmpty())
            QSKIP("only an embedded file can be held by another program");
        testsupport::TestDatabase fixture;
        fixture.close();
        QProcess other;
        other.start("isql-fb", {"-q", "-user", "SYSDBA", fixture.path()});
        QVERIFY(other.waitForStarted());
        other.write("SELECT 'ATTACHED' FROM RDB$DATABASE;\n");
        QTRY_VERIFY_WITH_TIMEOUT((other.waitForReadyRead(100), other.peek(4096).contains("ATTACHED")), 10000);
        testsupport::RecordingDialogs dialogs;
        app::StartUp startUp(fixture.folder(), dialogs, 10);
        QSignalSpy finished(&startUp, &app::StartUp::finished);
        startUp.start();
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(
            dialogs.last().endsWith("O BANCO DE DADOS já está aberto em outro programa. Feche-o e tente novamente."));
        other.closeWriteChannel();
        other.waitForFinished();
    }
};

QTEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
