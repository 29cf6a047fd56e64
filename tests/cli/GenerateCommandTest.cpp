#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "db/Connection.hpp"
#include "db/StoredClassGrid.hpp"

#include "support/CliRun.hpp"
#include "support/TestDatabase.hpp"

using testsupport::runCli;

namespace {

// The year the sample school and an imported XHSTT instance are made for: the current one.
QString sampleYear() {
    return QString::number(QDate::currentDate().year());
}

} // namespace

class GenerateCommandTest : public QObject {
    Q_OBJECT

private slots:
    // Without --period and --year the stored ones are read first; a database that cannot give them is a failure
    // with a message, not an abort.
    void generate_onADatabaseWithoutTheSchema_failsWithAMessage() {
        QTemporaryDir dir;
        const QString name = testsupport::TestDatabase::databaseNameFor(dir.filePath(QStringLiteral("BARE.FDB")));
        db::DatabaseOpener::prepareEmbeddedLocks();
        db::Connection::create({name, QStringLiteral("SYSDBA"), QStringLiteral("kelpstone")});
        const auto run =
            runCli({QStringLiteral("generate"), name, QStringLiteral("--mode"), QStringLiteral("geminada")});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("PERIODO_ANO")), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }

    // The summary line keeps its keys and carries the quality totals of the stored timetable.
    void generate_summaryCarriesTheQualityTotals() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DEMO.FDB"));
        QCOMPARE(runCli({QStringLiteral("demo"), path}).status, 0);
        const auto run =
            runCli({QStringLiteral("generate"), path, QStringLiteral("--mode"), QStringLiteral("distribuida")});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QStringList lines = run.out.trimmed().split(QLatin1Char('\n'));
        // Not on a terminal, the progress goes to standard error, one line a phase: a pipe or a log does not fill
        // with the same phase over and over, and standard output holds the summary alone.
        QCOMPARE(lines.size(), 1);
        QStringList phases;
        for (const QString& line : run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!line.contains(QStringLiteral("aulas alocadas")))
                continue;
            QVERIFY2(!phases.contains(line.section(QStringLiteral(": "), 0, 0)), qPrintable(run.err));
            phases << line.section(QStringLiteral(": "), 0, 0);
        }
        QVERIFY2(phases.contains(QStringLiteral("Alocação")), qPrintable(run.err));
        const QJsonObject summary = QJsonDocument::fromJson(lines.last().toUtf8()).object();
        for (const char* key :
             {"mode", "classes", "items", "items_placed", "lessons", "lessons_placed", "seconds", "pending"})
            QVERIFY2(summary.contains(QLatin1String(key)), key);
        const QJsonObject quality = summary.value(QStringLiteral("quality")).toObject();
        for (const char* key : {"gaps", "days", "doubles_missing", "doubles_wanted", "undesirable"})
            QVERIFY2(quality.value(QLatin1String(key)).toInt(-1) >= 0, key);
        // The demo school keeps the archive's weights: 3, 9, 1 and 1.
        QCOMPARE(quality.value(QStringLiteral("cost")).toInt(),
                 3 * quality.value(QStringLiteral("gaps")).toInt() + 9 * quality.value(QStringLiteral("days")).toInt() +
                     quality.value(QStringLiteral("doubles_missing")).toInt() +
                     quality.value(QStringLiteral("undesirable")).toInt());
        // The bounds the exact solver proved: every lesson of the demo school fits, and its cost of 0 is optimal.
        QCOMPARE(summary.value(QStringLiteral("lessons_bound")).toInt(-1),
                 summary.value(QStringLiteral("lessons")).toInt());
        QVERIFY(quality.value(QStringLiteral("cost_bound")).isDouble());
        QVERIFY(quality.value(QStringLiteral("cost_bound")).toInt() <= quality.value(QStringLiteral("cost")).toInt());
        QCOMPARE(quality.value(QStringLiteral("optimal")).toBool(),
                 quality.value(QStringLiteral("cost_bound")).toInt() == quality.value(QStringLiteral("cost")).toInt());
        // The bound is stored with the timetable, and the quality tab and report read it back.
        const auto connection = db::Connection::open({path, QStringLiteral("SYSDBA"), QStringLiteral("kelpstone")});
        const auto period =
            connection->query(QStringLiteral("SELECT PERIODO, ANO FROM PERIODO_ANO WHERE PADRAO = 'S'"));
        const auto stored = db::storedQuality(*connection, period.integer(0, QStringLiteral("PERIODO")),
                                              period.integer(0, QStringLiteral("ANO")));
        QVERIFY(stored.has_value());
        QCOMPARE(stored->custoMinimo, std::optional<int>(quality.value(QStringLiteral("cost_bound")).toInt()));
    }

    // The subjects of a series without a teacher are pending in every class of the series, with why, in the
    // summary, on standard error and in the stored work list; the series whose subjects all lack one included.
    void generate_subjectsWithoutATeacher_arePendingWithTheReason() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DEMO.FDB"));
        QCOMPARE(runCli({QStringLiteral("demo"), path}).status, 0);
        QList<std::pair<QString, QString>> expected; // class name, subject
        {
            auto connection = db::Connection::open({path, QStringLiteral("SYSDBA"), QString()});
            const db::ResultSet series =
                connection->query(QStringLiteral("SELECT FIRST 2 COD FROM SERIE_MODULO ORDER BY COD"));
            QCOMPARE(series.size(), 2);
            const int whole = series.integer(0, QStringLiteral("COD"));
            const int one = series.integer(1, QStringLiteral("COD"));
            const QString oneSubject =
                connection
                    ->query(QStringLiteral("SELECT FIRST 1 DISCIPLINA FROM SERIE_MODULO_DISCIPLINA WHERE COD = ? "
                                           "ORDER BY DISCIPLINA"),
                            {one})
                    .text(0, QStringLiteral("DISCIPLINA"));
            // Neither the series nor its classes give those loads a teacher.
            const QString chosen = QStringLiteral(" WHERE COD = ? OR (COD = ? AND DISCIPLINA = ?)");
            connection->execute(QStringLiteral("DELETE FROM TURMA_PROFESSOR WHERE COD_CARGA IN (SELECT COD_CARGA FROM "
                                               "SERIE_MODULO_DISCIPLINA") +
                                    chosen + u')',
                                {whole, one, oneSubject});
            connection->execute(QStringLiteral("UPDATE SERIE_MODULO_DISCIPLINA SET NOME_PROFESSOR = ''") + chosen,
                                {whole, one, oneSubject});
            const db::ResultSet loads = connection->query(
                QStringLiteral("SELECT T.NOME, D.DISCIPLINA FROM TURMA T JOIN SERIE_MODULO_DISCIPLINA D ON D.COD = "
                               "T.COD_SERIE WHERE D.NOME_PROFESSOR = '' AND T.SEM_PER = 1 AND T.ANO = ?"),
                {QDate::currentDate().year()});
            for (int row = 0; row < loads.size(); ++row)
                expected.append(
                    {loads.text(row, QStringLiteral("NOME")), loads.text(row, QStringLiteral("DISCIPLINA"))});
        }
        QVERIFY(expected.size() > 1);
        const auto run =
            runCli({QStringLiteral("generate"), path, QStringLiteral("--period"), QStringLiteral("1"),
                    QStringLiteral("--year"), sampleYear(), QStringLiteral("--mode"), QStringLiteral("geminada")});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QJsonObject summary =
            QJsonDocument::fromJson(run.out.trimmed().split(QLatin1Char('\n')).last().toUtf8()).object();
        const QJsonArray pending = summary.value(QStringLiteral("pending")).toArray();
        auto connection = db::Connection::open({path, QStringLiteral("SYSDBA"), QString()});
        for (const auto& [className, subject] : expected) {
            const bool listed = std::any_of(pending.begin(), pending.end(), [&](const QJsonValue& value) {
                const QJsonObject item = value.toObject();
                return item.value(QStringLiteral("class")).toString() == className &&
                       item.value(QStringLiteral("subject")).toString() == subject &&
                       item.value(QStringLiteral("reason")).toString().contains(QStringLiteral("nenhum professor"));
            });
            QVERIFY2(listed, qPrintable(className + QStringLiteral(" / ") + subject + u'\n' + run.out));
            QVERIFY2(run.err.contains(QStringLiteral("pendente: %1 / %2").arg(className, subject)),
                     qPrintable(run.err));
            QCOMPARE(connection
                         ->query(QStringLiteral("SELECT COUNT(*) AS QTD FROM GERAR_HORARIOS WHERE NIVEL_CURSO = ? AND "
                                                "DISCIPLINA = ? AND ALOCADA = 'N' AND MOTIVO LIKE 'nenhum professor%'"),
                                 {className, subject})
                         .integer(0, QStringLiteral("QTD")),
                     1);
        }
    }
};

QTEST_GUILESS_MAIN(GenerateCommandTest)
#include "GenerateCommandTest.moc"
