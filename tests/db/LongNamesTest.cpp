// Names as long as the registries accept them store and come back whole in the report tables and the pending list.
#include <QTest>

#include "db/GenerationService.hpp"
#include "db/Schema.hpp"

#include "support/SmallSchool.hpp"
#include "support/TestDatabase.hpp"

using testsupport::TestDatabase;

namespace {

const char* const kDays[] = {"DOMINGO", "SEGUNDA", "TERCA", "QUARTA", "QUINTA", "SEXTA", "SABADO"};

int width(db::Connection& connection, const QString& table, const QString& column) {
    return connection
        .query(QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH AS W FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
                              "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = ? AND "
                              "R.RDB$FIELD_NAME = ?"),
               {table, column})
        .integer(0, QStringLiteral("W"));
}

int formatOf(db::Connection& connection, const QString& table) {
    return connection
        .query(QStringLiteral("SELECT RDB$FORMAT AS F FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {table})
        .integer(0, QStringLiteral("F"));
}

QString letters(int count, QChar letter) {
    QString text(count, letter);
    text[0] = QChar(0x00C7); // Ç: a two-byte letter in UTF-8
    return text;
}

} // namespace

class LongNamesTest : public QObject {
    Q_OBJECT

private slots:
    // A database made with the narrower report cells gets the wide ones on its first opening, rows kept; the
    // second opening changes nothing.
    void firstOpening_widensTheReportCellsKeepingTheirRows() {
        TestDatabase fixture;
        const QString kept = letters(120, QLatin1Char('A'));
        {
            auto old = fixture.connect();
            for (const QString& table : {QStringLiteral("CABECALHO_REL"), QStringLiteral("CABECALHO_IND_REL")}) {
                for (const char* day : kDays) {
                    old->execute(QStringLiteral("ALTER TABLE %1 DROP %2").arg(table, QLatin1String(day)));
                    old->execute(QStringLiteral("ALTER TABLE %1 ADD %2 VARCHAR(120)").arg(table, QLatin1String(day)));
                }
            }
            old->execute(QStringLiteral("ALTER TABLE GERAR_HORARIOS DROP NIVEL_CURSO"));
            old->execute(QStringLiteral("ALTER TABLE GERAR_HORARIOS ADD NIVEL_CURSO VARCHAR(30)"));
            old->execute(QStringLiteral("INSERT INTO CABECALHO_REL (HORARIO, SEGUNDA, SEM_PER, ANO, COD_AUTO) VALUES "
                                        "('07:00 - 07:50', ?, 1, 2026, 0)"),
                         {kept});
        }
        db::Connection& connection = fixture.database().connection();
        QVERIFY(fixture.database().upgradeError().isEmpty());
        for (const QString& table : {QStringLiteral("CABECALHO_REL"), QStringLiteral("CABECALHO_IND_REL")})
            for (const char* day : kDays)
                QCOMPARE(width(connection, table, QLatin1String(day)), db::Schema::kReportCellWidth);
        QCOMPARE(width(connection, QStringLiteral("GERAR_HORARIOS"), QStringLiteral("NIVEL_CURSO")), 50);
        QCOMPARE(
            connection.query(QStringLiteral("SELECT SEGUNDA FROM CABECALHO_REL")).text(0, QStringLiteral("SEGUNDA")),
            kept);
        const int format = formatOf(connection, QStringLiteral("CABECALHO_REL"));
        db::Schema::upgrade(connection);
        QCOMPARE(formatOf(connection, QStringLiteral("CABECALHO_REL")), format);
    }

    // The longest subject (80), teacher (50), series and class names (50): the timetable stores, every report cell
    // holds the three whole, and the pending item the whole class name.
    void longestNames_storeAndComeBackWhole() {
        TestDatabase fixture;
        const QString subject = letters(80, QLatin1Char('M'));
        const QString teacher = letters(24, QLatin1Char('P')) + QLatin1Char(' ') + letters(25, QLatin1Char('Q'));
        const QString series = letters(50, QLatin1Char('S'));
        const QString className = letters(50, QLatin1Char('T'));
        const int year = 2026;
        // 26 lessons for 25 slots: one stays pending.
        testsupport::SmallSchool::write(fixture.database().connection(), year,
                                        {{subject, 5, teacher},
                                         {"HISTORIA", 5, "BETO"},
                                         {"ARTES", 5, "CAIO"},
                                         {"QUIMICA", 5, "DANI"},
                                         {"BIOLOGIA", 5, "EDU"},
                                         {"FISICA", 1, "FABI"}});
        fixture.database().connection().execute(QStringLiteral("UPDATE TURMA SET NOME = ?, SERIE = ?"),
                                                {className, series});
        db::GenerationService service(fixture.database());
        generation::GenerationOptions options;
        options.searchSeconds = 0.2;
        service.store(service.compute(1, year, options), 1, year, generation::Mode::Geminada);

        db::Connection& connection = fixture.database().connection();
        // A class's sheet names the class in its heading, not in each lesson.
        const QString cell = subject + QStringLiteral(" - ") + teacher;
        QCOMPARE(cell.size(), 133);
        QCOMPARE(connection
                         .query(QStringLiteral("SELECT COUNT(*) AS N FROM CABECALHO_REL WHERE SEGUNDA = ? OR "
                                               "TERCA = ? OR QUARTA = ? OR QUINTA = ? OR SEXTA = ?"),
                                {cell, cell, cell, cell, cell})
                         .integer(0, QStringLiteral("N")) > 0,
                 true);
        const db::ResultSet pending =
            connection.query(QStringLiteral("SELECT NIVEL_CURSO FROM GERAR_HORARIOS WHERE ALOCADA = 'N'"));
        QVERIFY(!pending.isEmpty());
        QCOMPARE(pending.text(0, QStringLiteral("NIVEL_CURSO")), className);
    }
};

QTEST_GUILESS_MAIN(LongNamesTest)
#include "LongNamesTest.moc"
