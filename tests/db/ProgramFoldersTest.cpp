#include "db/ProgramFolders.hpp"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "db/Settings.hpp"

using db::ProgramFolders;

// Beside the executable when it runs from a folder the user can write; in the user's XDG folders when installed.
class ProgramFoldersTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void choose_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("beside");
        QTest::newRow("build folder") << QStringLiteral("TMP") << true << true;
        QTest::newRow("read-only copy") << QStringLiteral("TMP") << false << false;
        QTest::newRow("installed, even for root") << QStringLiteral("/usr/bin") << true << false;
        QTest::newRow("installed under /usr/local") << QStringLiteral("/usr/local/bin") << true << false;
    }
    void choose() {
        QFETCH(QString, folder);
        QFETCH(bool, writable);
        QFETCH(bool, beside);
        QTemporaryDir dir;
        if (folder == QLatin1String("TMP"))
            folder = dir.path();
        const ProgramFolders folders = ProgramFolders::choose(folder, writable);
        QCOMPARE(folders.besideExecutable(folder), beside);
        if (beside) {
            QCOMPARE(folders.data, QDir(folder).absolutePath());
            return;
        }
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QCOMPARE(folders.data, QDir(data).filePath(QStringLiteral("zavonte")));
        QCOMPARE(folders.config, QDir(config).filePath(QStringLiteral("zavonte")));
        QVERIFY(QFileInfo(folders.data).isDir());
        QVERIFY(QFileInfo(folders.config).isDir());
    }

    // Split folders: the settings come from the configuration folder, the embedded database from the data folder.
    void settings_splitFolders_readEachFromItsOwn() {
        QTemporaryDir data;
        QTemporaryDir config;
        QFile ini(QDir(config.path()).filePath(db::Settings::fileName()));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[VORELTA]\nbackup_off=1\nsearch_seconds=3\n");
        ini.close();
        const db::Settings settings(ProgramFolders(data.path(), config.path()));
        QVERIFY(settings.backupOff());
        QCOMPARE(settings.searchSeconds(), 3.0);
        QCOMPARE(settings.dbPath(), QDir(data.path()).filePath(QStringLiteral("GRADE.FDB")));
        QCOMPARE(settings.folder(), data.path());
    }
};

QTEST_GUILESS_MAIN(ProgramFoldersTest)
#include "ProgramFoldersTest.moc"
