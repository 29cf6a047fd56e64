#include "app/StartUp.hpp"

#include <QDir>
#include <QFile>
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
        QVERIFY(startUp.mainWindow()->windowTitle().startsWith("Período/Semestre (1)"));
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
        // The file is named, said to be damaged, and the backups are pointed to.
        const QString file = QDir(empty.path()).filePath(QStringLiteral("GRADE.FDB"));
        QVERIFY2(dialogs.last().contains("O arquivo " + file + " está danificado ou não é um BANCO DE DADOS"),
                 qPrintable(dialogs.last()));
        QVERIFY(dialogs.last().contains(QDir(empty.path()).filePath(QStringLiteral("backup"))));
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

    // Settings that cannot be read or decoded: said, and no database is opened in place of the configured one.
    void start_withUnreadableSettings_saysSoAndOpensNoDatabase_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("cause");
        QTest::newRow("a folder") << QByteArray() << "é uma pasta";
        QTest::newRow("not UTF-8") << QByteArray("[VORELTA]\ndb_server=servidor\xff\xfe\n") << "não está em UTF-8";
    }
    void start_withUnreadableSettings_saysSoAndOpensNoDatabase() {
        QFETCH(QByteArray, content);
        QFETCH(QString, cause);
        testsupport::TestDatabase fixture;
        fixture.close();
        const QString ini = QDir(fixture.folder()).filePath("Configuracao.ini");
        if (content.isEmpty()) {
            QVERIFY(QDir().mkpath(ini));
        } else {
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        testsupport::RecordingDialogs dialogs;
        app::StartUp startUp(fixture.folder(), dialogs, 10);
        QSignalSpy finished(&startUp, &app::StartUp::finished);
        startUp.start();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), 1);
        QVERIFY(startUp.mainWindow() == nullptr);
        QVERIFY(startUp.database() == nullptr);
        QCOMPARE(dialogs.shown().size(), 1);
        QVERIFY2(dialogs.last().startsWith("Não foi possível ler as configurações em " + ini),
                 qPrintable(dialogs.last()));
        QVERIFY2(dialogs.last().contains(cause), qPrintable(dialogs.last()));
        QVERIFY(!QDir(fixture.folder() + "/backup").exists());
    }

    // A value that is not valid: a warning naming its key, and the default used.
    void start_withBadValues_warnsNamingTheKey() {
        testsupport::TestDatabase fixture;
        fixture.close();
        QFile file(QDir(fixture.folder()).filePath("Configuracao.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[VORELTA]\nsearch_seconds=-5\nbackup_off=maybe\n");
        file.close();
        testsupport::RecordingDialogs dialogs;
        app::StartUp startUp(fixture.folder(), dialogs, 10);
        startUp.start();
        QTRY_VERIFY(startUp.mainWindow() != nullptr);
        const QStringList texts = dialogs.texts();
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts.filter("backup_off").size() == 1 && texts.filter("\"maybe\"").size() == 1,
                 qPrintable(texts.join('|')));
        QVERIFY2(texts.filter("search_seconds").size() == 1 && texts.filter("\"-5\"").size() == 1,
                 qPrintable(texts.join('|')));
        // The backup stays on.
        QCOMPARE(QDir(fixture.folder() + "/backup").entryList({"*.zip"}, QDir::Files).size(), 1);
    }
};

QTEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
