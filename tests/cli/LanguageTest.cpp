#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "support/CliRun.hpp"

using testsupport::runCli;

namespace {

// Words that give away an English message; file names and JSON keys of the summary line are left out.
const QRegularExpression english(QStringLiteral("\\b(usage|cannot|could|nothing|refused|error|unknown|expected|"
                                                "wrote|created|imported|lessons|classes|teachers|the|of|is|no)\\b"),
                                 QRegularExpression::CaseInsensitiveOption);

QStringList englishLines(const QString& text) {
    QStringList found;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Option names (--classes, --teachers) are the program's interface, like the JSON keys.
        QString words = line;
        words.remove(QRegularExpression(QStringLiteral("--[a-z-]+")));
        if (!line.startsWith(QLatin1Char('{')) && english.match(words).hasMatch())
            found << line;
    }
    return found;
}

} // namespace

// zavonte-cli speaks one language: usage, refusals, failures and progress are Portuguese.
class CliLanguageTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString file(const char* name) { return m_dir.filePath(QString::fromUtf8(name)); }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QCOMPARE(runCli({QStringLiteral("demo"), file("ESCOLA.FDB")}).status, 0);
        QFile bad(file("quebrado.json"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("{\"period\": 1, \"shifts\": [}");
    }

    void everyMessage_isPortuguese_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        const QString db = file("ESCOLA.FDB");
        QTest::newRow("no command") << QStringList{} << 2 << "uso:";
        QTest::newRow("help") << QStringList{"--help"} << 0 << "uso:";
        QTest::newRow("unknown command") << QStringList{"gerar"} << 2 << "uso:";
        QTest::newRow("init without a path") << QStringList{"init"} << 2 << "uso: zavonte-cli init";
        QTest::newRow("init over a file") << QStringList{"init", db} << 2 << "já existe; nada foi alterado";
        QTest::newRow("missing database")
            << QStringList{"generate", file("nenhum.fdb"), "--mode", "geminada"} << 1 << "não encontrado";
        QTest::newRow("unknown mode") << QStringList{"generate", db, "--mode", "mista"} << 2 << "modo desconhecido";
        QTest::newRow("period out of range")
            << QStringList{"generate", db, "--period", "11", "--mode", "geminada"} << 2 << "o período deve";
        QTest::newRow("unknown option") << QStringList{"generate", db, "--turno", "x"} << 2 << "uso:";
        QTest::newRow("unreadable school file")
            << QStringList{"import", db, file("nenhum.json")} << 2 << "não foi possível ler";
        QTest::newRow("malformed school file")
            << QStringList{"import", db, file("quebrado.json")} << 2 << "recusado (1 problema); nada foi gravado";
        QTest::newRow("export without options") << QStringList{"export", db} << 2 << "uso: zavonte-cli export";
        QTest::newRow("synth without counts") << QStringList{"synth", file("s.json")} << 2 << "uso: zavonte-cli synth";
        QTest::newRow("edit help") << QStringList{"edit", "--help"} << 0 << "lock   --class T";
        QTest::newRow("generate help") << QStringList{"generate", db, "-h"} << 0 << "uso: zavonte-cli generate";
        QTest::newRow("edit, unknown option")
            << QStringList{"edit", db, "--turma", "A", "remove"} << 2 << "opção desconhecida: --turma";
        QTest::newRow("a generation") << QStringList{"generate", db, "--mode", "nao-geminada"} << 0 << "aulas alocadas";
        QTest::newRow("the older spelling of a mode")
            << QStringList{"generate", db, "--mode", "germinada"} << 0 << "aulas alocadas";
    }

    void everyMessage_isPortuguese() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, expected);
        const auto run = runCli(arguments);
        QCOMPARE(run.status, status);
        const QString all = run.err + run.out;
        QVERIFY2(all.contains(expected), qPrintable(all));
        QVERIFY2(englishLines(all).isEmpty(), qPrintable(englishLines(all).join('\n')));
    }
};

QTEST_GUILESS_MAIN(CliLanguageTest)
#include "LanguageTest.moc"
