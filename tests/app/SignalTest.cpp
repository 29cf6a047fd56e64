// SIGINT, SIGTERM and SIGHUP sent to the real programs: the GUI ends and lets go of its database, an interrupted
// `zavonte-cli generate` stops, says so and keeps the previous timetable.
#include <csignal>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "cli/SyntheticSchool.hpp"
#include "db/GenerationService.hpp"
#include "db/SchoolImporter.hpp"

#include "support/TestDatabase.hpp"

namespace {

QString binary(const QString& name) {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

// A copy of the program in a folder of its own, so that it opens the database and settings placed beside it.
QString installCopy(const QString& name, const QString& folder, const QByteArray& settings) {
    const QString copy = QDir(folder).filePath(name);
    if (!QFile::copy(binary(name), copy))
        return {};
    QFile ini(QDir(folder).filePath(QStringLiteral("Configuracao.ini")));
    if (!ini.open(QIODevice::WriteOnly) || ini.write(settings) != settings.size())
        return {};
    return copy;
}

// Whether another program holds the embedded database (it then cannot be opened from here).
bool heldElsewhere(const QString& path) {
    try {
        db::Connection::open({path, QStringLiteral("SYSDBA"), QString()});
        return false;
    } catch (const db::DbError& error) {
        return db::DatabaseOpener::isInUseElsewhere(error.message());
    }
}

QString lastGeneration(const QString& path) {
    auto connection = db::Connection::open({path, QStringLiteral("SYSDBA"), QString()});
    const db::ResultSet rows = connection->query(QStringLiteral(
        "SELECT CAST(GERADA_EM AS VARCHAR(30)) AS EM, (SELECT COUNT(*) FROM CABECALHO) AS N FROM GERACAO_GRADE"));
    return rows.isEmpty() ? QString() : rows.text(0, QStringLiteral("EM")) + QLatin1Char('/') + rows.text(0, "N");
}

// Whether the process has the file open, seen from outside without touching the file (an attachment from here
// could keep the program out of its own database).
bool hasOpen(qint64 pid, const QString& path) {
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System))
        if (fd.symLinkTarget() == path)
            return true;
    return false;
}

} // namespace

class SignalTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        if (!testsupport::TestDatabase::server().isEmpty())
            QSKIP("the programs are run on an embedded database");
    }

    void gui_endsAndDetachesOnEachSignal_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void gui_endsAndDetachesOnEachSignal() {
        QFETCH(int, signalNumber);
        testsupport::TestDatabase fixture;
        fixture.close();
        const QString program = installCopy(QStringLiteral("zavonte"), fixture.folder(), "[VORELTA]\nbackup_off=1\n");
        QVERIFY(!program.isEmpty());
        QProcess gui;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        gui.setProcessEnvironment(environment);
        gui.start(program, {});
        QVERIFY(gui.waitForStarted());
        // The login window is up once the program holds its database.
        QTRY_VERIFY_WITH_TIMEOUT(hasOpen(gui.processId(), fixture.path()), 30000);
        // Never kill(0, ...): that would signal the whole process group, the test runner included.
        if (gui.state() == QProcess::Running && gui.processId() > 0)
            ::kill(pid_t(gui.processId()), signalNumber);
        QVERIFY2(gui.waitForFinished(20000), "the program must end on the signal");
        QCOMPARE(gui.exitStatus(), QProcess::NormalExit);
        QCOMPARE(gui.exitCode(), 0);
        QVERIFY(!heldElsewhere(fixture.path()));
    }

    void generate_stopsKeepsThePreviousTimetableAndSaysSo_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }
    void generate_stopsKeepsThePreviousTimetableAndSaysSo() {
        QFETCH(int, signalNumber);
        testsupport::TestDatabase fixture;
        const db::School school = cli::SyntheticSchool::build(60, 80, 1, 2026);
        db::SchoolImporter(fixture.database()).store(school);
        db::GenerationService service(fixture.database());
        generation::GenerationOptions quick;
        quick.searchSeconds = 0.2;
        service.store(service.compute(1, 2026, quick), 1, 2026, generation::Mode::Geminada);
        fixture.close();
        const QString before = lastGeneration(fixture.path());
        QVERIFY(!before.isEmpty());

        // A search that would run for minutes.
        const QString program =
            installCopy(QStringLiteral("zavonte-cli"), fixture.folder(), "[VORELTA]\nsearch_seconds=600\n");
        QVERIFY(!program.isEmpty());
        QProcess cli;
        cli.start(program, {QStringLiteral("generate"), fixture.path(), QStringLiteral("--period"), QStringLiteral("1"),
                            QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("--mode"),
                            QStringLiteral("geminada")});
        QVERIFY(cli.waitForStarted());
        QByteArray err;
        QTRY_VERIFY_WITH_TIMEOUT((err += cli.readAllStandardError()).contains("aulas alocadas"), 30000);
        // Never kill(0, ...): that would signal the whole process group, the test runner included.
        if (cli.state() == QProcess::Running && cli.processId() > 0)
            ::kill(pid_t(cli.processId()), signalNumber);
        QVERIFY2(cli.waitForFinished(30000), "generate must stop on the signal");
        err += cli.readAllStandardError();
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cli.exitCode(), 130);
        QVERIFY2(err.contains("geração interrompida por um sinal"), err.constData());
        QVERIFY(cli.readAllStandardOutput().isEmpty());
        QCOMPARE(lastGeneration(fixture.path()), before);
    }
};

QTEST_GUILESS_MAIN(SignalTest)
#include "SignalTest.moc"
