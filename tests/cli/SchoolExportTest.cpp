#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "db/Connection.hpp"
#include "newschool/DemoSchool.hpp"
#include "schoolfile/SchoolSheets.hpp"

#include "SchoolFiles.hpp"
#include "support/TestDatabase.hpp"

using testsupport::runCli;

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// export-school and import through every spreadsheet and school format, on real databases.
class SchoolExportTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_sample;   // the sample school's database
    QString m_original; // its school file, as export-school writes it

    // The school of a database as a school file.
    QByteArray exported(const QString& database, const QString& name) {
        const QString path = m_dir.filePath(name);
        const auto run = runCli({QStringLiteral("export-school"), database, QStringLiteral("-o"), path});
        if (run.status != 0)
            qWarning("%s", qPrintable(run.err));
        return contents(path);
    }

    // The file imported into a new database and exported again as a school file.
    QByteArray throughNewDatabase(const QString& file) {
        testsupport::TestDatabase fixture;
        const auto run = runCli({QStringLiteral("import"), fixture.path(), file});
        if (run.status != 0) {
            qWarning("%s", qPrintable(run.err));
            return {};
        }
        return exported(fixture.path(), QStringLiteral("again.json"));
    }

private slots:
    void initTestCase() {
        m_sample = m_dir.filePath(QStringLiteral("SAMPLE.FDB"));
        const auto demo = runCli({QStringLiteral("demo"), m_sample});
        QVERIFY2(demo.status == 0, qPrintable(demo.err));
        // The school's rules, a teacher's own value, a subject kept off a slot and a rule's weight travel too.
        {
            auto connection = db::Connection::open({m_sample, QStringLiteral("SYSDBA"), QStringLiteral("kelpstone")});
            for (const char* statement :
                 {"INSERT INTO REGRA (CHAVE, EXIGENCIA, VALOR) VALUES ('AULAS_POR_DIA', 'N', 6)",
                  "INSERT INTO REGRA (CHAVE, EXIGENCIA, VALOR) VALUES ('AULAS_MINIMAS', 'N', 2)",
                  "INSERT INTO REGRA (CHAVE, EXIGENCIA, VALOR) VALUES ('DESCANSO', 'S', 11)",
                  "INSERT INTO REGRA (CHAVE, EXIGENCIA, VALOR) VALUES ('LUGAR_DISCIPLINA', 'N', NULL)",
                  "INSERT INTO PROFESSOR_REGRA (COD_PROFESSOR, CHAVE, VALOR) SELECT FIRST 1 COD, 'AULAS_POR_DIA', 5 "
                  "FROM PROFESSOR ORDER BY COD",
                  "INSERT INTO DISCIPLINA_LUGAR (COD_DISCIPLINA, TURNO, POSICAO) SELECT FIRST 1 COD, 'MATUTINO', 1 "
                  "FROM DISCIPLINAS ORDER BY COD",
                  "UPDATE PESOS_CRITERIO SET PESO = 12 WHERE CRITERIO = 'DESCANSO'"})
                connection->execute(QString::fromUtf8(statement));
        }
        m_original = m_dir.filePath(QStringLiteral("original.json"));
        const auto run = runCli({QStringLiteral("export-school"), m_sample, QStringLiteral("-o"), m_original});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("12 turmas")), qPrintable(run.out));
        const QByteArray original = contents(m_original);
        for (const char* key : {"\"rules\"", "\"rest_hours\": 12", "\"kept_off\"", "\"lessons_per_day\": 5"})
            QVERIFY2(original.contains(key), key);
    }

    // The sample school through .xlsx, .ods and .json into a new database: the same school.
    void roundTrip_givesTheSameSchool_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("xlsx") << QStringLiteral("escola.xlsx");
        QTest::newRow("ods") << QStringLiteral("escola.ods");
        QTest::newRow("json") << QStringLiteral("escola.json");
    }
    void roundTrip_givesTheSameSchool() {
        QFETCH(QString, name);
        const QByteArray written = exported(m_sample, name);
        QVERIFY(!written.isEmpty());
        // A name that says another format does not mislead the import: it reads the contents.
        const QString renamed =
            m_dir.filePath(QStringLiteral("escola-") + name.section(u'.', 1) + QStringLiteral(".dat"));
        QFile::remove(renamed);
        QVERIFY(QFile::copy(m_dir.filePath(name), renamed));
        QCOMPARE(QString::fromUtf8(throughNewDatabase(renamed)), QString::fromUtf8(contents(m_original)));
    }

    // Saved again by LibreOffice Calc (its own styles, shared strings, cell types), each format into the other.
    void savedByLibreOffice_isReadBack_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("xlsx saved as ods") << QStringLiteral("xlsx") << QStringLiteral("ods");
        QTest::newRow("ods saved as xlsx") << QStringLiteral("ods") << QStringLiteral("xlsx");
        QTest::newRow("xlsx saved as xlsx") << QStringLiteral("xlsx") << QStringLiteral("xlsx");
    }
    void savedByLibreOffice_isReadBack() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("soffice is not installed (Debian's libreoffice-calc, scripts/setup.sh --tests)");
        QTemporaryDir in;
        QTemporaryDir out;
        const QString source = in.filePath(QStringLiteral("escola.") + from);
        QCOMPARE(runCli({QStringLiteral("export-school"), m_sample, QStringLiteral("-o"), source}).status, 0);
        QProcess office;
        office.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), in.path()); // its own profile, not the user's
        office.setProcessEnvironment(environment);
        office.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                               QStringLiteral("-env:UserInstallation=file://") + in.filePath(QStringLiteral("profile")),
                               QStringLiteral("--convert-to"), to, QStringLiteral("--outdir"), out.path(), source});
        QVERIFY(office.waitForFinished(180000));
        const QString saved = out.filePath(QStringLiteral("escola.") + to);
        QVERIFY2(QFile::exists(saved), office.readAll().constData());
        QVERIFY(contents(saved) != contents(source));
        QCOMPARE(QString::fromUtf8(throughNewDatabase(saved)), QString::fromUtf8(contents(m_original)));
    }

    // A refused spreadsheet stores nothing and says the sheet, row and column.
    void refusedSpreadsheet_storesNothing() {
        QList<db::sheets::Sheet> sheets = db::SchoolSheets::write(newschool::DemoSchool::build(1, 2026));
        for (db::sheets::Sheet& sheet : sheets) {
            if (sheet.name == QLatin1String("Cargas"))
                sheet.rows[1].cells[4] = QStringLiteral("PEDRO");
        }
        const QString path = m_dir.filePath(QStringLiteral("refused.xlsx"));
        QCOMPARE(db::sheets::write(db::sheets::Kind::Xlsx, sheets, path), QString());
        testsupport::TestDatabase fixture;
        const auto run = runCli({QStringLiteral("import"), fixture.path(), path});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(QStringLiteral("planilha Cargas, linha 2, coluna E (Professor): professor \"PEDRO\" "
                                                 "não consta no arquivo")),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("nada foi gravado")), qPrintable(run.err));
        auto connection = fixture.connect();
        for (const char* table : {"PROFESSOR", "TURMA", "TURNO_HORARIO"})
            QCOMPARE(connection->query(QStringLiteral("SELECT COUNT(*) AS QTD FROM ") + QLatin1String(table))
                         .integer(0, QStringLiteral("QTD")),
                     0);
    }

    // The output is never a Firebird database nor a file of another format.
    // A school with rooms comes out of the database with them: the rooms with their kinds, capacities and
    // unavailable slots, the kinds a subject and a load ask for, a load's room and a class's own room; the file
    // imported again gives the same file.
    void export_carriesTheRooms() {
        nlohmann::json school = testsupport::smallSchool();
        school["rooms"] = {{{"name", "LAB 1"}, {"kind", "LABORATÓRIO"}},
                           {{"name", "QUADRA"},
                            {"kind", "QUADRA"},
                            {"capacity", 2},
                            {"unavailable", {{{"shift", "MATUTINO"}, {"day", "SEXTA"}, {"slot", "07:00 - 07:50"}}}}},
                           {{"name", "SALA 1"}, {"kind", "SALA DE AULA"}}};
        school["subjects"][3]["room_kind"] = "LABORATÓRIO";
        school["series"][0]["loads"][0]["room_kind"] = "QUADRA";
        school["series"][0]["loads"][1]["room"] = "LAB 1";
        school["classes"][0]["room"] = "SALA 1";
        const QString file =
            testsupport::writeTemporary(m_dir, QStringLiteral("rooms.json"), testsupport::bytesOf(school));
        testsupport::TestDatabase fixture;
        const auto imported = runCli({QStringLiteral("import"), fixture.path(), file});
        QVERIFY2(imported.status == 0, qPrintable(imported.err));
        const QByteArray written = exported(fixture.path(), QStringLiteral("rooms-out.json"));
        const nlohmann::json out = nlohmann::json::parse(written.constData(), written.constData() + written.size());
        QCOMPARE(int(out["rooms"].size()), 3);
        QCOMPARE(out["rooms"][1]["name"].get<std::string>(), std::string("QUADRA"));
        QCOMPARE(out["rooms"][1]["capacity"].get<int>(), 2);
        QCOMPARE(int(out["rooms"][1]["unavailable"].size()), 1);
        QCOMPARE(out["subjects"][3]["room_kind"].get<std::string>(), std::string("LABORATÓRIO"));
        QCOMPARE(out["series"][0]["loads"][0]["room_kind"].get<std::string>(), std::string("QUADRA"));
        QCOMPARE(out["series"][0]["loads"][1]["room"].get<std::string>(), std::string("LAB 1"));
        QCOMPARE(out["classes"][0]["room"].get<std::string>(), std::string("SALA 1"));
        QCOMPARE(throughNewDatabase(m_dir.filePath(QStringLiteral("rooms-out.json"))), written);
    }

    void export_refusesADatabaseOrAnotherSuffix() {
        testsupport::TestDatabase other;
        const QByteArray before = contents(other.path());
        const QString asSheet = m_dir.filePath(QStringLiteral("OTHER.xlsx"));
        QVERIFY(QFile::copy(other.path(), asSheet));
        const auto overDatabase = runCli({QStringLiteral("export-school"), m_sample, QStringLiteral("-o"), asSheet});
        QCOMPARE(overDatabase.status, 2);
        QVERIFY2(overDatabase.err.contains(QStringLiteral("banco de dados Firebird")), qPrintable(overDatabase.err));
        QCOMPARE(contents(asSheet), before);
        const auto badSuffix = runCli(
            {QStringLiteral("export-school"), m_sample, QStringLiteral("-o"), m_dir.filePath(QStringLiteral("x.csv"))});
        QCOMPARE(badSuffix.status, 2);
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("x.csv"))));
    }
};

QTEST_GUILESS_MAIN(SchoolExportTest)
#include "SchoolExportTest.moc"
