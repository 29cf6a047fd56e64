#include "app/AutomaticBackup.hpp"

#include <zip.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "support/RecordingDialogs.hpp"
#include "support/TestDatabase.hpp"

namespace {

void writeFile(const QString& path, const QByteArray& content = "x") {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void setAge(const QString& path, int daysOld) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-daysOld), QFileDevice::FileModificationTime));
}

int plainFiles(const QString& folder) {
    return int(QDir(folder).entryList(QDir::Files).size());
}

// The archive's single entry written out as a file; false when the archive cannot be read whole.
bool extract(const QString& archive, const QString& target) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip)
        return false;
    zip_file_t* entry = zip_fopen(zip, "GRADE.FDB", 0);
    QFile out(target);
    bool ok = entry && out.open(QIODevice::WriteOnly);
    char buffer[65536];
    zip_int64_t read = 0;
    while (ok && (read = zip_fread(entry, buffer, sizeof buffer)) > 0)
        ok = out.write(buffer, read) == read;
    ok = ok && read == 0;
    if (entry)
        zip_fclose(entry);
    zip_close(zip);
    return ok;
}

QString helperPath(const char* name) {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
}

// Whether the archive's database opens and holds at least that many courses.
bool archiveHoldsCourses(const QString& archive, int atLeast) {
    QTemporaryDir restored;
    const QString path = restored.filePath("GRADE.FDB");
    if (!extract(archive, path))
        return false;
    db::ConnectionParams params;
    params.database = path;
    return db::Connection::open(params)->query("SELECT COUNT(*) AS N FROM CURSOS").integer(0, "N") >= atLeast;
}

} // namespace

class AutomaticBackupTest : public QObject {
    Q_OBJECT

private slots:
    void archiveBaseName_removesOnlyTheFirstTwoSlashes_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("name");
        QTest::newRow("day/month/year") << "24/12/2026"
                                        << "24122026";
        QTest::newRow("dashes kept") << "24-12-2026"
                                     << "24-12-2026";
        QTest::newRow("third slash kept") << "24/12/2026/x"
                                          << "24122026/x";
        QTest::newRow("short year") << "12/24/26"
                                    << "122426";
    }
    void archiveBaseName_removesOnlyTheFirstTwoSlashes() {
        QFETCH(QString, date);
        QFETCH(QString, name);
        QCOMPARE(app::AutomaticBackup::archiveBaseName(date), name);
    }

    void run_makesOneDeflatedArchiveADay() {
        testsupport::TestDatabase fixture;
        fixture.close();
        const QDir dir(fixture.folder());
        const qint64 size = QFileInfo(fixture.path()).size();
        testsupport::RecordingDialogs dialogs;
        app::AutomaticBackup backup(fixture.folder(), dialogs);
        const QString archive = backup.run("24/12/2026");
        QCOMPARE(archive, dir.filePath("backup/24122026.zip"));
        QVERIFY(dialogs.shown().isEmpty());

        int error = 0;
        zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
        QVERIFY(zip);
        QCOMPARE(zip_get_num_entries(zip, 0), zip_int64_t(1));
        zip_stat_t stat;
        QCOMPARE(zip_stat_index(zip, 0, 0, &stat), 0);
        QCOMPARE(QString::fromUtf8(stat.name), QStringLiteral("GRADE.FDB"));
        QCOMPARE(stat.size, zip_uint64_t(size));
        QCOMPARE(stat.comp_method, zip_uint16_t(ZIP_CM_DEFLATE));
        zip_close(zip);

        // Same day again: nothing new, nothing deleted, even with more than ten files.
        for (int i = 0; i < 12; ++i)
            writeFile(dir.filePath(QStringLiteral("backup/old%1.zip").arg(i)));
        QVERIFY(backup.run("24/12/2026").isEmpty());
        QCOMPARE(plainFiles(dir.filePath("backup")), 13);
        QVERIFY(!QFile::exists(dir.filePath("backup/.24122026.zip.part")));
    }

    void run_backupOffOrNoDatabase() {
        QTemporaryDir off;
        writeFile(off.filePath("GRADE.FDB"));
        writeFile(off.filePath("Configuracao.ini"), "[VORELTA]\nbackup_off=1\n");
        testsupport::RecordingDialogs dialogs;
        QVERIFY(app::AutomaticBackup(off.path(), dialogs).run("01/02/2026").isEmpty());
        QVERIFY(!QDir(off.filePath("backup")).exists());

        QTemporaryDir on;
        writeFile(on.filePath("Configuracao.ini"), "[VORELTA]\nbackup_off=0\n");
        QVERIFY(app::AutomaticBackup(on.path(), dialogs).run("01/02/2026").isEmpty());
        QVERIFY(QDir(on.filePath("backup")).exists());
        QCOMPARE(plainFiles(on.filePath("backup")), 0);
    }

    void retention_deletesTheOldestPlainFileOnce_data() {
        QTest::addColumn<int>("filesBefore");
        QTest::addColumn<int>("filesAfter");
        QTest::newRow("10 kept") << 10 << 10;
        QTest::newRow("11 to 10") << 11 << 10;
        QTest::newRow("15 to 14") << 15 << 14;
    }
    void retention_deletesTheOldestPlainFileOnce() {
        QFETCH(int, filesBefore);
        QFETCH(int, filesAfter);
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("backup"));
        for (int i = 0; i < filesBefore; ++i) {
            const QString path = dir.filePath(QStringLiteral("backup/f%1.zip").arg(i, 2, 10, QLatin1Char('0')));
            writeFile(path);
            setAge(path, i == 5 ? 100 : 10 - (i % 3));
        }
        testsupport::RecordingDialogs dialogs;
        const QString deleted = app::AutomaticBackup(dir.path(), dialogs).applyRetention();
        QCOMPARE(plainFiles(dir.filePath("backup")), filesAfter);
        if (filesBefore > 10)
            QCOMPARE(QFileInfo(deleted).fileName(), QStringLiteral("f05.zip"));
    }

    void retention_ignoresHiddenAndReadOnlyFiles() {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("backup"));
        for (int i = 0; i < 10; ++i)
            writeFile(dir.filePath(QStringLiteral("backup/f%1.zip").arg(i)));
        const QString hidden = dir.filePath("backup/.hidden.zip");
        const QString readOnly = dir.filePath("backup/readonly.zip");
        writeFile(hidden);
        writeFile(readOnly);
        setAge(hidden, 400);
        setAge(readOnly, 300);
        QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
        testsupport::RecordingDialogs dialogs;
        QVERIFY(app::AutomaticBackup(dir.path(), dialogs).applyRetention().isEmpty());
        QVERIFY(QFile::exists(hidden));
        QVERIFY(QFile::exists(readOnly));
    }

    void run_failedArchiveWarnsAndLeavesNothingUnderTodaysName() {
        testsupport::TestDatabase fixture;
        fixture.close();
        const QDir dir(fixture.folder());
        QDir().mkpath(dir.filePath("backup"));
        // A folder in place of the temporary archive makes the archive impossible to write, even as root.
        QDir().mkpath(dir.filePath("backup/.02032026.zip.part/x"));
        testsupport::RecordingDialogs dialogs;
        QVERIFY(app::AutomaticBackup(fixture.folder(), dialogs).run("02/03/2026").isEmpty());
        QCOMPARE(dialogs.last(), QStringLiteral("O Sistema não conseguiu efetuar o Backup!"));
        QCOMPARE(dialogs.shown().last().caption, QStringLiteral("Vorelta"));
        QVERIFY(!QFile::exists(dir.filePath("backup/02032026.zip")));
    }

    void archive_restoresIntoAWorkingDatabase() {
        testsupport::TestDatabase fixture;
        fixture.database().connection().execute("INSERT INTO CURSOS (COD, CURSO) VALUES (0, 'DIREITO')");
        fixture.close();
        testsupport::RecordingDialogs dialogs;
        const QString archive = app::AutomaticBackup(fixture.folder(), dialogs).run("05/06/2026");
        QVERIFY(!archive.isEmpty());
        QTemporaryDir restored;
        const QString path = restored.filePath("GRADE.FDB");
        QVERIFY(extract(archive, path));
        auto connection = db::Connection::open({path, "SYSDBA", ""});
        QCOMPARE(connection->query("SELECT COUNT(*) AS N FROM TURNO").integer(0, "N"), 3);
        QCOMPARE(connection->query("SELECT CURSO FROM CURSOS").text(0, "CURSO"), QStringLiteral("DIREITO"));
    }

    void killedBackup_neverLeavesATruncatedArchiveUnderTodaysName() {
        const QString helper = helperPath("zavonte-backup-once");
        if (!QFileInfo::exists(helper))
            QSKIP("the backup helper is not built");
        testsupport::TestDatabase fixture;
        fixture.close();
        const QDir dir(fixture.folder());
        {
            // A few megabytes of rows, for the archiving to take a while.
            QProcess writer;
            writer.start(helperPath("zavonte-db-writer"), {fixture.path()});
            QVERIFY(writer.waitForReadyRead(30000));
            QTest::qWait(1500);
            writer.kill();
            writer.waitForFinished();
        }
        const qint64 size = QFileInfo(fixture.path()).size();
        const QString archive = dir.filePath("backup/07082026.zip");
        for (int attempt = 0; attempt < 5; ++attempt) {
            QFile::remove(archive);
            QProcess backup;
            backup.start(helper, {fixture.folder(), "07/08/2026"});
            QVERIFY(backup.waitForStarted());
            QTest::qWait(20 + int(QRandomGenerator::global()->bounded(300)));
            backup.kill();
            backup.waitForFinished();
            if (QFile::exists(archive)) {
                QTemporaryDir out;
                QVERIFY2(extract(archive, out.filePath("G")), "an archive under today's name must be whole");
                QCOMPARE(QFileInfo(out.filePath("G")).size(), size);
            }
        }
    }

    // Another program writing the database: today's backup waits and says so. Once that program is gone (here
    // killed in the middle of its writes), the next start archives a database that opens.
    void run_databaseWrittenByAnotherProgram_isPostponed() {
        if (!testsupport::TestDatabase::server().isEmpty())
            QSKIP("the backup copies an embedded database");
        testsupport::TestDatabase fixture;
        fixture.close();
        QProcess writer;
        writer.start(helperPath("zavonte-db-writer"), {fixture.path()});
        QVERIFY(writer.waitForReadyRead(30000));
        testsupport::RecordingDialogs dialogs;
        QVERIFY(app::AutomaticBackup(fixture.folder(), dialogs).run("03/04/2026").isEmpty());
        QCOMPARE(dialogs.texts(), QStringList{app::AutomaticBackup::postponedMessage()});
        QCOMPARE(dialogs.shown().first().caption, QStringLiteral("Vorelta"));
        QCOMPARE(plainFiles(fixture.folder() + "/backup"), 0);
        writer.kill();
        writer.waitForFinished();

        dialogs.clear();
        const QString archive = app::AutomaticBackup(fixture.folder(), dialogs).run("03/04/2026");
        QVERIFY(!archive.isEmpty());
        QVERIFY(dialogs.shown().isEmpty());
        QVERIFY(archiveHoldsCourses(archive, 200));
    }

    // A database that does not open (its header page overwritten) is never archived, and the rotation never
    // removes a good archive on its account, however many starts follow.
    void run_damagedDatabase_keepsEveryGoodArchive() {
        if (!testsupport::TestDatabase::server().isEmpty())
            QSKIP("the backup copies an embedded database");
        testsupport::TestDatabase fixture;
        fixture.database().connection().execute("INSERT INTO CURSOS (COD, CURSO) VALUES (0, 'DIREITO')");
        fixture.close();
        testsupport::RecordingDialogs dialogs;
        QStringList good;
        for (int day = 1; day <= app::AutomaticBackup::kRetainedFiles; ++day) {
            good << app::AutomaticBackup(fixture.folder(), dialogs)
                        .run(QStringLiteral("%1/01/2026").arg(day, 2, 10, QLatin1Char('0')));
            QVERIFY(!good.last().isEmpty());
            setAge(good.last(), 40 - day);
        }
        QVERIFY(dialogs.shown().isEmpty());
        {
            QFile file(fixture.path());
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.write(QByteArray(1024, char(0xFF)));
        }
        for (int day = 11; day <= 20; ++day)
            QVERIFY(
                app::AutomaticBackup(fixture.folder(), dialogs).run(QStringLiteral("%1/01/2026").arg(day)).isEmpty());
        // The connection that follows the backup reports the damaged file.
        QVERIFY(dialogs.shown().isEmpty());
        QCOMPARE(plainFiles(fixture.folder() + "/backup"), app::AutomaticBackup::kRetainedFiles);
        for (const QString& archive : good)
            QVERIFY2(archiveHoldsCourses(archive, 1), qPrintable(archive));
    }
};

QTEST_GUILESS_MAIN(AutomaticBackupTest)
#include "AutomaticBackupTest.moc"
