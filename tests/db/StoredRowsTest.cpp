#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "cli/SchoolImport.hpp"
#include "cli/SyntheticSchool.hpp"
#include "db/GenerationService.hpp"
#include "db/SnapshotLoader.hpp"
#include "db/TimetableStore.hpp"
#include "db/TimetableWriter.hpp"
#include "generation/Generator.hpp"
#include "newschool/DemoSchool.hpp"
#include "schoolfile/SchoolFileWriter.hpp"

#include "support/CliRun.hpp"
#include "support/TestDatabase.hpp"

using testsupport::TestDatabase;

namespace {

// The stored tables of a timetable, in the order each is read, without the period and year (the schools below take
// the current year) nor the time of the run. Keys given by triggers show as the row's place.
struct Table {
    const char* name;
    const char* order;
    QStringList hidden;
};

const QList<Table>& tables() {
    static const QList<Table> all = {
        {"GERAR_HORARIOS", "COD, COD_DISCIPLINA, COD_PROF", {}},
        {"CABECALHO", "COD_AUTO", {"COD_AUTO"}},
        {"CABECALHO_INDIV", "COD_AUTO", {"COD_AUTO"}},
        {"CONTAB_HORAS_PROF", "COD", {"COD"}},
        {"CABECALHO_REL", "COD_AUTO", {"COD_AUTO"}},
        {"CABECALHO_IND_REL", "COD_AUTO", {"COD_AUTO"}},
        {"AULA_SALA", "COD_TURMA, DIA, HORARIO", {}},
        {"AULA_FIXADA", "COD_TURMA, COD_DISCIPLINA, DIA, HORARIO", {}},
        {"GERACAO_GRADE", "SEM_PER", {"GERADA_EM", "VERSAO"}},
    };
    return all;
}

// One line per row, "COLUMN=value" side by side; NULL shows as a lone column name.
QStringList dump(db::Connection& connection, const Table& table, int period, int year) {
    const db::ResultSet rows =
        connection.query(QStringLiteral("SELECT * FROM ") + QLatin1String(table.name) +
                             QStringLiteral(" WHERE SEM_PER = ? AND ANO = ? ORDER BY ") + QLatin1String(table.order),
                         {period, year});
    QStringList lines;
    for (const QVariantList& row : rows.rows()) {
        QStringList fields;
        for (qsizetype c = 0; c < rows.columns().size(); ++c) {
            const QString& column = rows.columns()[c];
            if (column == QLatin1String("SEM_PER") || column == QLatin1String("ANO") || table.hidden.contains(column))
                continue;
            fields << (row[c].isNull() ? column : column + QLatin1Char('=') + row[c].toString());
        }
        lines << fields.join(QLatin1Char('|'));
    }
    return lines;
}

// The tables' lines in full, one table after another under its name.
QByteArray dumpAll(db::Connection& connection, int period, int year) {
    QStringList lines;
    for (const Table& table : tables()) {
        lines << QStringLiteral("== ") + QLatin1String(table.name);
        lines << dump(connection, table, period, year);
    }
    return lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

QString fixturePath(const QString& name) {
    return QStringLiteral(ZAVONTE_STORED_ROWS_DIR "/") + name + QStringLiteral(".sha256");
}

// Compares the stored tables with the digest the fixture keeps. ZAVONTE_STORED_ROWS_WRITE=1 writes the fixture
// instead; ZAVONTE_STORED_ROWS_DUMP names a folder where the tables are written in full, to compare two builds.
bool sameAsFixture(db::Connection& connection, int period, int year, const QString& name, QString& why) {
    const QByteArray rows = dumpAll(connection, period, year);
    const QByteArray digest = QCryptographicHash::hash(rows, QCryptographicHash::Sha256).toHex() + '\n';
    if (const QString folder = qEnvironmentVariable("ZAVONTE_STORED_ROWS_DUMP"); !folder.isEmpty()) {
        QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".txt"));
        if (file.open(QIODevice::WriteOnly))
            file.write(rows);
    }
    QFile fixture(fixturePath(name));
    if (qEnvironmentVariableIntValue("ZAVONTE_STORED_ROWS_WRITE") == 1) {
        if (!fixture.open(QIODevice::WriteOnly))
            return (why = QStringLiteral("cannot write ") + fixture.fileName()), false;
        fixture.write(digest);
        return true;
    }
    if (!fixture.open(QIODevice::ReadOnly))
        return (why = QStringLiteral("no fixture ") + fixture.fileName()), false;
    if (fixture.readAll() == digest)
        return true;
    why = name + QStringLiteral(": the stored rows differ from the fixture's (") + QString::number(rows.size()) +
          QStringLiteral(" bytes); ZAVONTE_STORED_ROWS_DUMP=<folder> writes them for a comparison");
    return false;
}

int importSchool(db::Database& database, const db::School& school, int& period, int& year) {
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    cli::CommandIo io{outStream, errStream};
    cli::SchoolImport import(database, io);
    const int status = import.run(db::SchoolFileWriter::write(school), QStringLiteral("escola"));
    period = import.period();
    year = import.year();
    return status;
}

// A run bounded by its work alone, with no exact solver beside it: the same school always gives the same timetable.
generation::Result generateRepeatably(db::Connection& connection, int period, int year, generation::Mode mode) {
    const generation::Snapshot snapshot = db::SnapshotLoader(connection).load(period, year);
    generation::GenerationOptions options;
    options.mode = mode;
    options.searchClockLimit = false;
    options.searchStall = 300;
    return generation::Generator(snapshot, options).run();
}

// The timetable as read back from the tables is the one the rows were made from: weeks, lessons with their rooms,
// pending items.
void compareView(db::Connection& connection, const generation::Result& result, int period, int year) {
    db::ClassCodes codes;
    for (const generation::ClassInfo& turma : db::SnapshotLoader(connection).load(period, year).turmas)
        codes.emplace(std::make_tuple(turma.curso, turma.nome, turma.serie, turma.turno), turma.cod);
    const db::TimetableView made = db::timetableView(db::timetableRows(result), codes);
    const db::TimetableView read = db::TimetableStore(connection).view(QString::number(period), QString::number(year));
    QCOMPARE(read.classes.size(), made.classes.size());
    for (std::size_t c = 0; c < made.classes.size(); ++c)
        QVERIFY2(read.classes[c] == made.classes[c], made.classes[c].nome.c_str());
    QCOMPARE(read.lessons.size(), made.lessons.size());
    for (std::size_t l = 0; l < made.lessons.size(); ++l)
        QVERIFY2(read.lessons[l] == made.lessons[l], made.classOf(made.lessons[l]).nome.c_str());
    QVERIFY(std::any_of(read.lessons.begin(), read.lessons.end(),
                        [](const generation::StoredLesson& lesson) { return lesson.span && lesson.codProf; }));
    QCOMPARE(read.pending.size(), made.pending.size());
    QVERIFY(read.teacherRows == made.teacherRows);
}

} // namespace

// The rows a timetable is stored as, for the sample school, a school with rooms and a Brazilian school, are those the
// program has always stored: reports, views and older versions read them.
class StoredRowsTest : public QObject {
    Q_OBJECT

private slots:
    void generatedTimetables_storeTheRowsTheyAlwaysStored_data() {
        QTest::addColumn<QString>("school");
        for (const char* school : {"demo", "rooms"})
            QTest::newRow(school) << QString::fromLatin1(school);
    }
    void generatedTimetables_storeTheRowsTheyAlwaysStored() {
        QFETCH(QString, school);
        TestDatabase fixture;
        db::Database& database = fixture.database();
        int period = 0;
        int year = 0;
        const db::School registries = school == QLatin1String("demo")
                                          ? newschool::DemoSchool::build(1, 2026)
                                          : cli::SyntheticSchool::buildWithRooms(8, 1, 2026);
        QCOMPARE(importSchool(database, registries, period, year), 0);
        for (const generation::Mode mode :
             {generation::Mode::Geminada, generation::Mode::NaoGeminada, generation::Mode::Distribuida}) {
            const generation::Result result = generateRepeatably(database.connection(), period, year, mode);
            db::TimetableWriter(database).write(result, period, year, db::GenerationService::modeName(mode));
            QString why;
            QVERIFY2(sameAsFixture(database.connection(), period, year,
                                   school + QLatin1Char('-') + db::GenerationService::modeName(mode), why),
                     qPrintable(why));
            compareView(database.connection(), result, period, year);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A solution read with the instance goes through the same rows, without a search.
    void importedSolution_storesTheRowsItAlwaysStored() {
        const QString path = QStringLiteral(ZAVONTE_SHARED_DATA "/xhstt-brazil/BrazilInstance1.xml");
        if (!QFile::exists(path))
            QSKIP("the shared data folder is not beside the repository");
        TestDatabase fixture;
        const auto run =
            testsupport::runCli({QStringLiteral("import"), fixture.path(), path, QStringLiteral("--solution"),
                                 QStringLiteral("LectioIntegerProgramming")});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const db::ResultSet stored =
            fixture.database().connection().query(QStringLiteral("SELECT SEM_PER, ANO FROM GERACAO_GRADE"));
        QCOMPARE(stored.size(), 1);
        QString why;
        QVERIFY2(sameAsFixture(fixture.database().connection(), stored.integer(0, QStringLiteral("SEM_PER")),
                               stored.integer(0, QStringLiteral("ANO")), QStringLiteral("brazil1-solution"), why),
                 qPrintable(why));
    }
};

QTEST_GUILESS_MAIN(StoredRowsTest)
#include "StoredRowsTest.moc"
