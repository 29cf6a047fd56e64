#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "TimetableSample.hpp"
#include "support/CliRun.hpp"
#include "support/SmallDisk.hpp"
#include "support/TestDatabase.hpp"

using testsupport::CliRun;
using testsupport::runCli;
using testsupport::TestDatabase;
using testsupport::TimetableSample;

class ExportCommandTest : public QObject {
    Q_OBJECT

private slots:
    void export_writesEachFormatOfBothReports_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("start");
        for (const char* report : {"complete", "individual"}) {
            QTest::addRow("%s pdf", report) << report << "pdf" << QByteArray("%PDF");
            QTest::addRow("%s html", report) << report << "html" << QByteArray("<!DOCTYPE html>");
            QTest::addRow("%s xlsx", report) << report << "xlsx" << QByteArray("PK");
            QTest::addRow("%s rtf", report) << report << "rtf" << QByteArray("{\\rtf1");
        }
    }
    void export_writesEachFormatOfBothReports() {
        QFETCH(QString, report);
        QFETCH(QString, format);
        QFETCH(QByteArray, start);
        TestDatabase fixture;
        {
            auto connection = fixture.connect();
            TimetableSample sample(*connection);
            sample.reportRows("CABECALHO_REL");
            sample.reportRows("CABECALHO_IND_REL");
        }
        const QString file = fixture.folder() + "/out." + format;
        const CliRun run = runCli({"export", fixture.path(), "--period", "1", "--year", "2025", "--report", report,
                                   "--format", format, "-o", file});
        QCOMPARE(run.status, int(cli::Success));
        QVERIFY(run.out.contains("3 linhas"));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().startsWith(start));
    }

    // A full disk: every format fails with the reason, no cut file is left, and a report saved there before is
    // still whole. (libxlsxwriter builds its file elsewhere; its copy into the output was once not checked.)
    void export_fullDisk_failsAndKeepsTheOldFile_data() {
        QTest::addColumn<QString>("format");
        for (const char* format : {"pdf", "html", "xlsx", "rtf"})
            QTest::newRow(format) << format;
    }
    void export_fullDisk_failsAndKeepsTheOldFile() {
        QFETCH(QString, format);
        testsupport::SmallDisk disk(256);
        if (disk.unavailable())
            QSKIP(disk.unavailable());
        TestDatabase fixture;
        {
            auto connection = fixture.connect();
            TimetableSample sample(*connection);
            sample.reportRows("CABECALHO_REL");
        }
        const QString kept = disk.filePath("kept." + format);
        const QString fresh = disk.filePath("fresh." + format);
        {
            QFile old(kept);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the report saved before");
        }
        disk.fill();
        for (const QString& file : {kept, fresh}) {
            const CliRun run = runCli({"export", fixture.path(), "--period", "1", "--year", "2025", "--report",
                                       "complete", "--format", format, "-o", file});
            QCOMPARE(run.status, int(cli::Failure));
            QVERIFY2(run.err.contains("não há espaço livre no disco") && run.err.contains("nada foi gravado"),
                     qPrintable(run.err));
            QVERIFY(run.out.isEmpty());
        }
        QVERIFY(!QFileInfo::exists(fresh));
        QFile old(kept);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the report saved before"));
        QCOMPARE(QDir(disk.filePath(".")).entryList({"*.new-*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A database file without write permission (which the engine refuses to open, even to root) is exported from
    // a copy, and the file is left exactly as it was.
    void export_readOnlyDatabase_readsACopyAndLeavesTheFile() {
        TestDatabase fixture;
        {
            auto connection = fixture.connect();
            TimetableSample(*connection).reportRows("CABECALHO_REL");
        }
        QFile database(fixture.path());
        QVERIFY(database.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const auto content = [&] {
            QFile file(fixture.path());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = content();
        const CliRun run = runCli({"export", fixture.path(), "--period", "1", "--year", "2025", "--report", "complete",
                                   "--format", "html", "-o", fixture.folder() + "/out.html"});
        const QByteArray after = content();
        QVERIFY(database.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(run.status, int(cli::Success));
        QVERIFY2(run.out.contains("3 linhas"), qPrintable(run.err));
        QVERIFY2(run.err.contains("é somente leitura: lido de uma cópia temporária"), qPrintable(run.err));
        QVERIFY(!before.isEmpty());
        QVERIFY(after == before);
    }

    void export_refusesBadArgumentsAndReportsAnEmptyPeriod() {
        TestDatabase fixture;
        const QString out = fixture.folder() + "/out.pdf";
        QCOMPARE(runCli({"export", fixture.path(), "--period", "1", "--year", "2025", "--report", "weekly", "--format",
                         "pdf", "-o", out})
                     .status,
                 int(cli::Refused));
        QCOMPARE(runCli({"export", fixture.path(), "--period", "1", "--year", "2025", "--report", "complete",
                         "--format", "doc", "-o", out})
                     .status,
                 int(cli::Refused));
        QCOMPARE(
            runCli({"export", fixture.path(), "--period", "1", "--report", "complete", "--format", "pdf", "-o", out})
                .status,
            int(cli::Refused));
        const CliRun empty = runCli({"export", fixture.path(), "--period", "2", "--year", "2024", "--report",
                                     "individual", "--format", "pdf", "-o", out});
        QCOMPARE(empty.status, int(cli::Failure));
        QCOMPARE(empty.err.trimmed(), QStringLiteral("Não existem informações para a emissão do relatório para o  "
                                                     "Período/Semestre 2 e Ano 2024."));
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_MAIN(ExportCommandTest)
#include "ExportCommandTest.moc"
