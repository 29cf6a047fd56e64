// What zavonte-cli refuses, and what it never leaves behind.
#include <csignal>
#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "db/Connection.hpp"
#include "db/PeriodYearStore.hpp"

#include "support/CliRun.hpp"
#include "support/TestDatabase.hpp"

using testsupport::runCli;

namespace {

QStringList unfinished(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.new-*")}, QDir::Files | QDir::Hidden);
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::unique_ptr<QProcess> startDemo(const QTemporaryDir& dir) {
    auto demo = std::make_unique<QProcess>();
    demo->start(QCoreApplication::applicationDirPath() + QStringLiteral("/zavonte-cli"),
                {QStringLiteral("demo"), dir.filePath(QStringLiteral("DEMO.FDB"))});
    return demo;
}

void sendSignal(QProcess& process, int number) {
    // Never kill(0, ...): that would signal the whole process group, the test runner included.
    if (process.state() == QProcess::Running && process.processId() > 0)
        ::kill(pid_t(process.processId()), number);
}

// How a demo given a signal may end: by the signal itself when it came before the command began anything, stopped
// with 130 and "nada foi gravado", or finished; never by another signal, nor with a half-made file.
void checkDemoEnd(QProcess& demo, const QTemporaryDir& dir, int number, const QString& when) {
    QVERIFY(demo.state() == QProcess::NotRunning || demo.waitForFinished(60000));
    const QString database = dir.filePath(QStringLiteral("DEMO.FDB"));
    const QString err = QString::fromUtf8(demo.readAllStandardError());
    const QString seen =
        QStringLiteral("%1: %2 exit %3\n%4")
            .arg(when, demo.exitStatus() == QProcess::CrashExit ? QStringLiteral("signal") : QStringLiteral("status"))
            .arg(demo.exitCode())
            .arg(err);
    QVERIFY2(unfinished(dir.path()).isEmpty(), qPrintable(seen + unfinished(dir.path()).join(' ')));
    if (demo.exitStatus() == QProcess::CrashExit) {
        QVERIFY2(demo.exitCode() == number, qPrintable(seen));
        QVERIFY2(!QFile::exists(database), qPrintable(seen));
        return;
    }
    if (demo.exitCode() == 0) {
        const auto connection = db::Connection::open({database, QStringLiteral("SYSDBA"), QString()});
        QVERIFY2(
            connection->query(QStringLiteral("SELECT COUNT(*) AS QTD FROM TURMA")).integer(0, QStringLiteral("QTD")) >
                0,
            qPrintable(seen));
        return;
    }
    QVERIFY2(demo.exitCode() == 130, qPrintable(seen));
    QVERIFY2(err.contains(QStringLiteral("interrompida por um sinal; nada foi gravado")), qPrintable(seen));
    QVERIFY2(!QFile::exists(database), qPrintable(seen));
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

    // The faults of Configuracao.ini beside the program are said on standard error in the words the program
    // shows at its start; the command still runs, with the defaults.
    void settingsFaults_saidOnStandardError() {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("zavonte-cli"));
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/zavonte-cli"), program));
        const QString ini = dir.filePath(QStringLiteral("Configuracao.ini"));
        const struct {
            QByteArray settings;
            QStringList lines;
        } cases[] = {
            {"[VORELTA]\nsearch_seconds=-5\nbackup_off=maybe\n",
             {QStringLiteral("zavonte-cli: Configuracao.ini: o valor \"maybe\" da chave backup_off não é válido (1 "
                             "desliga o backup, 0 o mantém); o backup continua ligado."),
              QStringLiteral("zavonte-cli: Configuracao.ini: o valor \"-5\" da chave search_seconds não é válido (um "
                             "número de segundos, 0 ou mais); vale o padrão de 10 segundos.")}},
            {"[VORELTA]\nbackup_off=\xff\n",
             {QStringLiteral("zavonte-cli: não foi possível ler as configurações em ") + ini +
              QStringLiteral(": o arquivo não está em UTF-8; valem os valores padrão")}},
            {"[VORELTA]\nsearch_seconds=30\n", {}},
        };
        for (const auto& c : cases) {
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.settings);
            file.close();
            QProcess run;
            run.start(program, {QStringLiteral("synth"), dir.filePath(QStringLiteral("s.json")),
                                QStringLiteral("--classes"), QStringLiteral("1")});
            QVERIFY(run.waitForFinished(60000));
            QCOMPARE(run.exitCode(), 0);
            QCOMPARE(QString::fromUtf8(run.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                     c.lines);
        }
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

    // SIGINT or SIGTERM during demo: the command stops in order and removes what it was building; either the whole
    // database is there or nothing is.
    void demo_endedBySignal_leavesNoUnfinishedFile_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("SIGTERM early") << int(SIGTERM) << 50;
        QTest::newRow("SIGINT") << int(SIGINT) << 250;
        QTest::newRow("SIGTERM late") << int(SIGTERM) << 600;
    }
    void demo_endedBySignal_leavesNoUnfinishedFile() {
        if (!testsupport::TestDatabase::server().isEmpty())
            QSKIP("the command runs on an embedded database");
        QFETCH(int, signalNumber);
        QFETCH(int, delayMs);
        QTemporaryDir dir;
        const auto demo = startDemo(dir);
        QVERIFY(demo->waitForStarted());
        QTest::qWait(delayMs);
        sendSignal(*demo, signalNumber);
        checkDemoEnd(*demo, dir, signalNumber, QStringLiteral("after %1 ms").arg(delayMs));
    }

    // The same at moments spread over a whole demo's run, however long it takes on this machine: a signal while
    // the engine makes the file, stores the school or closes its attachments never ends the program otherwise.
    void demo_endedBySignal_atAnyMoment_tellsTheTruth() {
        if (!testsupport::TestDatabase::server().isEmpty())
            QSKIP("the command runs on an embedded database");
        QElapsedTimer whole;
        whole.start();
        {
            QTemporaryDir dir;
            const auto demo = startDemo(dir);
            QVERIFY(demo->waitForFinished(60000));
            QCOMPARE(demo->exitCode(), 0);
        }
        const qint64 span = std::max<qint64>(whole.elapsed(), 200);
        constexpr int kTries = 12;
        for (int attempt = 0; attempt < kTries; ++attempt) {
            QTemporaryDir dir;
            const auto demo = startDemo(dir);
            QVERIFY(demo->waitForStarted());
            QTest::qWait(int(span * (attempt + 1) / kTries));
            const int number = attempt % 2 ? SIGINT : SIGTERM;
            sendSignal(*demo, number);
            checkDemoEnd(*demo, dir, number, QStringLiteral("try %1 of a %2 ms run").arg(attempt).arg(span));
            if (QTest::currentTestFailed())
                return;
        }
    }
    // SIGTERM or SIGINT at any moment of an import: either nothing is stored and the message says so, or the whole
    // school is stored with its period and year current (and the message does not say "nada foi gravado").
    void import_endedBySignal_tellsTheTruth() {
        if (!testsupport::TestDatabase::server().isEmpty())
            QSKIP("the command runs on an embedded database");
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/zavonte-cli");
        const QString school = QStringLiteral(ZAVONTE_SCHOOL_FILES "/small_school.json");
        QElapsedTimer whole;
        whole.start();
        {
            testsupport::TestDatabase fixture;
            fixture.close();
            QProcess import;
            import.start(program, {QStringLiteral("import"), fixture.path(), school});
            QVERIFY(import.waitForFinished(60000));
            QCOMPARE(import.exitCode(), 0);
        }
        const qint64 span = std::max<qint64>(whole.elapsed(), 200);
        constexpr int kTries = 16;
        int stored = 0;
        for (int attempt = 0; attempt < kTries; ++attempt) {
            testsupport::TestDatabase fixture;
            fixture.close();
            QProcess import;
            import.start(program, {QStringLiteral("import"), fixture.path(), school});
            QVERIFY(import.waitForStarted());
            QTest::qWait(int(span * attempt / kTries));
            if (import.state() == QProcess::Running && import.processId() > 0)
                ::kill(pid_t(import.processId()), attempt % 2 ? SIGINT : SIGTERM);
            QVERIFY(import.state() == QProcess::NotRunning || import.waitForFinished(60000));
            if (import.exitStatus() == QProcess::CrashExit) {
                // Ended before its handlers were installed, before anything was opened.
                QCOMPARE(fixture.database()
                             .connection()
                             .query(QStringLiteral("SELECT COUNT(*) AS QTD FROM TURMA"))
                             .integer(0, QStringLiteral("QTD")),
                         0);
                continue;
            }
            const QString err = QString::fromUtf8(import.readAllStandardError());
            const QString out = QString::fromUtf8(import.readAllStandardOutput());
            const int classes = fixture.database()
                                    .connection()
                                    .query(QStringLiteral("SELECT COUNT(*) AS QTD FROM TURMA"))
                                    .integer(0, QStringLiteral("QTD"));
            const auto current = db::PeriodYearStore(fixture.database()).current();
            const bool periodCurrent =
                current && current->period == QLatin1String("2") && current->year == QLatin1String("2025");
            const QString seen =
                QStringLiteral("try %1, exit %2:\n%3%4").arg(attempt).arg(import.exitCode()).arg(out, err);
            if (classes > 0) {
                ++stored;
                QVERIFY2(periodCurrent, qPrintable(seen));
                QVERIFY2(!err.contains(QStringLiteral("nada foi gravado")), qPrintable(seen));
                QVERIFY2(import.exitCode() == 0, qPrintable(seen));
            } else {
                QVERIFY2(import.exitCode() != 0, qPrintable(seen));
                QVERIFY2(err.contains(QStringLiteral("nada foi gravado")), qPrintable(seen));
                QVERIFY2(!err.contains(QStringLiteral("servidor")), qPrintable(seen));
            }
        }
        qInfo("%d of %d interrupted imports stored the school", stored, kTries);
    }

    // SIGTERM or SIGINT at any moment of an edit on a local database: the timetable is as before or as edited,
    // never in between; a stopped edit says that nothing was stored and never speaks of a server.
    void edit_endedBySignal_tellsTheTruth() {
        if (!testsupport::TestDatabase::server().isEmpty())
            QSKIP("the command runs on an embedded database");
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/zavonte-cli");
        testsupport::TestDatabase fixture;
        fixture.close();
        QCOMPARE(runCli({QStringLiteral("import"), fixture.path(),
                         QStringLiteral(ZAVONTE_SCHOOL_FILES "/small_school.json")})
                     .status,
                 0);
        QCOMPARE(runCli({QStringLiteral("generate"), fixture.path(), QStringLiteral("--mode"),
                         QStringLiteral("distribuida"), QStringLiteral("--seconds"), QStringLiteral("1")})
                     .status,
                 0);
        const auto lockedCells = [&fixture] {
            const int cells = fixture.database()
                                  .connection()
                                  .query(QStringLiteral("SELECT COUNT(*) AS QTD FROM AULA_FIXADA"))
                                  .integer(0, QStringLiteral("QTD"));
            fixture.close();
            return cells;
        };
        const auto edit = [&](bool lock) {
            auto process = std::make_unique<QProcess>();
            process->start(program, {QStringLiteral("edit"), fixture.path(),
                                     lock ? QStringLiteral("lock") : QStringLiteral("unlock"),
                                     QStringLiteral("--class"), QStringLiteral("1º A"), QStringLiteral("--all")});
            return process;
        };
        QElapsedTimer whole;
        whole.start();
        {
            const auto first = edit(true);
            QVERIFY(first->waitForFinished(60000));
            QCOMPARE(first->exitCode(), 0);
        }
        const qint64 span = std::max<qint64>(whole.elapsed(), 200);
        const int all = lockedCells();
        QVERIFY(all > 0);
        constexpr int kTries = 16;
        int stored = 0;
        for (int attempt = 0; attempt < kTries; ++attempt) {
            const int before = lockedCells();
            const bool lock = before == 0;
            const auto process = edit(lock);
            QVERIFY(process->waitForStarted());
            QTest::qWait(int(span * attempt / kTries));
            if (process->state() == QProcess::Running && process->processId() > 0)
                ::kill(pid_t(process->processId()), attempt % 2 ? SIGINT : SIGTERM);
            QVERIFY(process->state() == QProcess::NotRunning || process->waitForFinished(60000));
            const int after = lockedCells();
            const QString err = QString::fromUtf8(process->readAllStandardError());
            const QString seen = QStringLiteral("try %1, exit %2, %3 to %4 locked cells:\n%5")
                                     .arg(attempt)
                                     .arg(process->exitCode())
                                     .arg(before)
                                     .arg(after)
                                     .arg(err);
            QVERIFY2(after == before || after == (lock ? all : 0), qPrintable(seen));
            if (process->exitStatus() == QProcess::CrashExit) {
                // Ended before its handlers were installed, before anything was opened.
                QVERIFY2(after == before, qPrintable(seen));
                continue;
            }
            if (after != before) {
                ++stored;
                QVERIFY2(process->exitCode() == 0, qPrintable(seen));
            } else {
                QVERIFY2(process->exitCode() != 0, qPrintable(seen));
                QVERIFY2(err.contains(QStringLiteral("nada foi gravado")), qPrintable(seen));
            }
            QVERIFY2(!err.contains(QStringLiteral("servidor")), qPrintable(seen));
        }
        qInfo("%d of %d interrupted edits stored", stored, kTries);
    }

    // No command writes over a Firebird database or the file it reads.
    void outputs_neverOverwriteADatabase() {
        testsupport::TestDatabase fixture;
        testsupport::TestDatabase other;
        fixture.close();
        other.close();
        const QByteArray before = contentOf(fixture.path());
        const QByteArray otherBefore = contentOf(other.path());
        struct Case {
            QStringList arguments;
            QString said;
        };
        const QList<Case> cases = {
            {{"export", fixture.databaseName(), "--period", "1", "--year", "2026", "--report", "complete", "--format",
              "html", "-o", fixture.path()},
             "é o arquivo que o comando lê"},
            {{"export", fixture.databaseName(), "--period", "1", "--year", "2026", "--report", "complete", "--format",
              "pdf", "-o", other.path()},
             "é um banco de dados Firebird"},
            {{"synth", fixture.path(), "--classes", "3"}, "é um banco de dados Firebird"},
            {{"export-xhstt", fixture.databaseName(), "--period", "1", "--year", "2026", "-o", fixture.path()},
             "é o arquivo que o comando lê"},
            {{"export-xhstt", fixture.databaseName(), "--period", "1", "--year", "2026", "-o", other.path()},
             "é um banco de dados Firebird"},
            {{"publish", fixture.databaseName(), "--period", "1", "--year", "2026", "-o", other.path()},
             "é um banco de dados Firebird"},
        };
        for (const Case& c : cases) {
            const auto run = runCli(c.arguments);
            QCOMPARE(run.status, 2);
            QVERIFY2(run.err.contains(c.said), qPrintable(run.err));
            QVERIFY(run.out.isEmpty());
        }
        QVERIFY(contentOf(fixture.path()) == before);
        QVERIFY(contentOf(other.path()) == otherBefore);
    }

    void arguments_outOfRangeOrMalformed_areRefusedInPortuguese() {
        testsupport::TestDatabase fixture;
        fixture.close();
        QTemporaryDir dir;
        struct Case {
            QStringList arguments;
            QString said;
        };
        const QList<Case> cases = {
            {{"synth", dir.filePath("big.json"), "--classes", "2147483647"}, "fora do intervalo"},
            {{"synth", dir.filePath("big.json"), "--classes", "10", "--teachers", "99999999"}, "fora do intervalo"},
            {{"export", fixture.databaseName(), "--period", "x", "--year", "2026", "--report", "complete", "--format",
              "html", "-o", dir.filePath("r.html")},
             "período"},
            {{"export", fixture.databaseName(), "--period", "1", "--year", "20x6", "--report", "complete", "--format",
              "html", "-o", dir.filePath("r.html")},
             "ano"},
        };
        for (const Case& c : cases) {
            const auto run = runCli(c.arguments);
            QCOMPARE(run.status, 2);
            QVERIFY2(run.err.contains(c.said), qPrintable(run.err));
            QVERIFY2(!run.err.contains("conversion"), qPrintable(run.err));
        }
        QVERIFY(!QFile::exists(dir.filePath("big.json")));
        QVERIFY(!QFile::exists(dir.filePath("r.html")));
    }

    // The imported school's period and year become the current ones.
    void import_makesTheFilesPeriodAndYearCurrent() {
        testsupport::TestDatabase fixture;
        fixture.close();
        const auto run =
            runCli({"import", fixture.databaseName(), QStringLiteral(ZAVONTE_SCHOOL_FILES "/small_school.json")});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains("Período e ano atuais: 2 de 2025"), qPrintable(run.out));
        const auto current = db::PeriodYearStore(fixture.database()).current();
        QVERIFY(current.has_value());
        QCOMPARE(current->period, QStringLiteral("2"));
        QCOMPARE(current->year, QStringLiteral("2025"));
    }
};

QTEST_GUILESS_MAIN(CommandSafetyTest)
#include "CommandSafetyTest.moc"
