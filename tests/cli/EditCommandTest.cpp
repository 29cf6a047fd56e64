#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "db/TimetableEditStore.hpp"

#include "support/CliRun.hpp"
#include "support/SmallSchool.hpp"
#include "support/TestDatabase.hpp"

using testsupport::runCli;

namespace {

// Everything an edit may change, as text: the class grid, the work list, the locks and the version.
QString storedState(db::Connection& connection) {
    QString state;
    for (const char* sql : {"SELECT HORARIO, SEGUNDA, TERCA, QUARTA, QUINTA, SEXTA FROM CABECALHO ORDER BY COD_AUTO",
                            "SELECT DISCIPLINA, ALOCADA, MOTIVO FROM GERAR_HORARIOS ORDER BY DISCIPLINA",
                            "SELECT COD_DISCIPLINA, DIA, HORARIO FROM AULA_FIXADA ORDER BY 1, 2, 3",
                            "SELECT VERSAO FROM GERACAO_GRADE"}) {
        const db::ResultSet rows = connection.query(QString::fromLatin1(sql));
        for (const QVariantList& row : rows.rows())
            for (const QVariant& value : row)
                state += value.toString() + u'|';
    }
    return state;
}

const char* const kDays[] = {"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado"};

} // namespace

class EditCommandTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> m_database;
    testsupport::TestDatabase& fixture() { return *m_database; }
    QStringList m_edit;

    testsupport::CliRun edit(const QStringList& arguments) { return runCli(m_edit + arguments); }

    // The slot text and day name of the first cell of the subject's lesson.
    QStringList cellOf(const std::string& subject) {
        const auto stored = db::TimetableEditStore(fixture().database()).load(1, 2026);
        for (const auto& cell : stored->cells) {
            for (const auto& series : stored->snapshot.series)
                for (const auto& load : series.disciplinas)
                    if (load.codDisciplina == cell.codDisciplina && load.disciplina == subject)
                        return {QStringLiteral("--day"), QString::fromLatin1(kDays[cell.day]), QStringLiteral("--slot"),
                                QString::fromStdString(cell.horario)};
        }
        return {};
    }

private slots:
    void initTestCase() {
        m_database = std::make_unique<testsupport::TestDatabase>();
        testsupport::SmallSchool::write(fixture().database().connection(), 2026,
                                        {{"MATEMATICA", 4, "ANA"}, {"HISTORIA", 3, "BETO"}, {"FISICA", 2, "ANA"}});
        const auto generated = runCli({QStringLiteral("generate"), fixture().databaseName(), QStringLiteral("--period"),
                                       QStringLiteral("1"), QStringLiteral("--year"), QStringLiteral("2026"),
                                       QStringLiteral("--mode"), QStringLiteral("geminada")});
        QVERIFY2(generated.status == 0, qPrintable(generated.err));
        m_edit = {QStringLiteral("edit"), fixture().databaseName(), QStringLiteral("--period"),
                  QStringLiteral("1"),    QStringLiteral("--year"), QStringLiteral("2026")};
    }

    // Refusals: exit status 2, the reason on standard error, nothing written.
    void edit_refusalsWriteNothing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QStringList fisica = cellOf("FISICA");
        QTest::newRow("not a school slot") << (QStringList{"move", "--class", "1A"} + fisica +
                                               QStringList{"--to-day", "domingo", "--to-slot", "07:00"})
                                           << "edição recusada: horário não letivo da série";
        QTest::newRow("past the grid") << (QStringList{"move", "--class", "1A"} + cellOf("MATEMATICA") +
                                           QStringList{"--to-day", "sexta", "--to-slot", "10:20"})
                                       << "edição recusada: a aula não cabe na grade a partir deste horário";
        QTest::newRow("unknown class") << (QStringList{"remove", "--class", "9Z"} + fisica)
                                       << "a turma 9Z não está na grade deste período";
        QTest::newRow("unknown day") << QStringList{"remove", "--class", "1A", "--day", "feriado", "--slot", "07:00"}
                                     << "dia desconhecido 'feriado'";
        QTest::newRow("unknown slot") << QStringList{"remove", "--class", "1A", "--day", "segunda", "--slot", "06:00"}
                                      << "horário '06:00' não existe no turno da turma";
        QTest::newRow("place a placed subject")
            << QStringList{"place", "--class", "1A", "--subject", "FISICA", "--day", "sexta", "--slot", "07:00"}
            << "edição recusada:";
        QTest::newRow("unlock without lock")
            << (QStringList{"unlock", "--class", "1A"} + fisica) << "edição recusada: a aula não está fixada";
        QTest::newRow("unknown operation") << QStringList{"shuffle", "--class", "1A"} << "uso: zavonte-cli edit";
    }
    void edit_refusalsWriteNothing() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const QString before = storedState(fixture().database().connection());
        const auto run = edit(arguments);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QCOMPARE(storedState(fixture().database().connection()), before);
    }

    // Accepted edits are stored at once; the summary lists the pending subjects.
    void edit_removePlaceLockAndUnlock() {
        const auto removed = edit(QStringList{"remove", "--class", "1A"} + cellOf("HISTORIA"));
        QVERIFY2(removed.status == 0, qPrintable(removed.err));
        const QJsonObject summary = QJsonDocument::fromJson(removed.out.toUtf8()).object();
        const QJsonArray pending = summary.value(QStringLiteral("pending")).toArray();
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending.at(0).toObject().value(QStringLiteral("reason")).toString(),
                 QStringLiteral("retirada manualmente"));
        QVERIFY(cellOf("HISTORIA").isEmpty());

        // Back in, on the first cell from which its three lessons fit.
        bool placed = false;
        for (const char* day : {"segunda", "terca", "quarta", "quinta", "sexta"}) {
            for (const char* slot : {"07:00", "07:50", "08:40"}) {
                if (placed)
                    break;
                placed = edit({"place", "--class", "1A", "--subject", "HIS", "--day", day, "--slot", slot}).status == 0;
            }
        }
        QVERIFY(placed);
        QVERIFY(!cellOf("HISTORIA").isEmpty());

        QCOMPARE(edit({"lock", "--class", "1A", "--all"}).status, 0);
        QCOMPARE(fixture().database().connection().query("SELECT COUNT(*) AS N FROM AULA_FIXADA").integer(0, "N"), 9);
        const auto refused = edit(QStringList{"remove", "--class", "1A"} + cellOf("FISICA"));
        QCOMPARE(refused.status, 2);
        QVERIFY(refused.err.contains(QStringLiteral("aula fixada")));
        QCOMPARE(edit({"unlock", "--class", "1A", "--all"}).status, 0);
        QCOMPARE(fixture().database().connection().query("SELECT COUNT(*) AS N FROM AULA_FIXADA").integer(0, "N"), 0);
    }

    // A cell's lock is its lesson's only, as in the class view: in DISTRIBUÍDA the four lessons of MATEMATICA lie
    // on two days at least, and the lock holds the day block of the cell.
    void edit_lockOfACellHoldsItsDayBlockOnly() {
        const auto generated = runCli({QStringLiteral("generate"), fixture().databaseName(), QStringLiteral("--period"),
                                       QStringLiteral("1"), QStringLiteral("--year"), QStringLiteral("2026"),
                                       QStringLiteral("--mode"), QStringLiteral("distribuida")});
        QVERIFY2(generated.status == 0, qPrintable(generated.err));
        const QStringList cell = cellOf("MATEMATICA");
        const auto locked = edit(QStringList{"lock", "--class", "1A"} + cell);
        QVERIFY2(locked.status == 0, qPrintable(locked.err));
        db::Connection& connection = fixture().database().connection();
        const int cells = connection.query("SELECT COUNT(*) AS N FROM AULA_FIXADA").integer(0, "N");
        QVERIFY2(cells >= 1 && cells <= 2, qPrintable(QString::number(cells)));
        QCOMPARE(connection.query("SELECT COUNT(DISTINCT DIA) AS N FROM AULA_FIXADA").integer(0, "N"), 1);
        QCOMPARE(QJsonDocument::fromJson(locked.out.toUtf8()).object().value(QStringLiteral("locked_cells")).toInt(),
                 cells);
        QCOMPARE(edit(QStringList{"unlock", "--class", "1A"} + cell).status, 0);
        QCOMPARE(connection.query("SELECT COUNT(*) AS N FROM AULA_FIXADA").integer(0, "N"), 0);
    }
};

QTEST_GUILESS_MAIN(EditCommandTest)
#include "EditCommandTest.moc"
