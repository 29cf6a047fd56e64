#include <algorithm>
#include <nlohmann/json.hpp>

#include <QAction>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "newschool/DemoSchool.hpp"
#include "schoolfile/SchoolFileWriter.hpp"
#include "schoolfile/SchoolFormats.hpp"

#include "support/MainWindowFixture.hpp"

namespace {

// The school file with every list in one order: the database keeps a teacher's subjects and a series' loads in
// its own order.
nlohmann::json sorted(nlohmann::json json) {
    if (json.is_object()) {
        for (auto& [key, value] : json.items())
            value = sorted(value);
    } else if (json.is_array()) {
        for (auto& value : json)
            value = sorted(value);
        std::sort(json.begin(), json.end(), [](const auto& a, const auto& b) { return a.dump() < b.dump(); });
    }
    return json;
}

QString canonical(db::School school) {
    // Each class with its teacher of every load, as the database keeps them.
    for (db::SchoolClass& schoolClass : school.classes) {
        QList<int> teachers;
        for (int l = 0; l < school.series[schoolClass.series].loads.size(); ++l)
            teachers << schoolClass.teacherOf(school.series[schoolClass.series], l);
        schoolClass.teachers = teachers;
    }
    for (db::SchoolSeries& series : school.series) {
        for (db::SchoolLoad& load : series.loads)
            load.teacher = -1;
    }
    const QByteArray bytes = db::SchoolFileWriter::write(school);
    return QString::fromStdString(
        sorted(nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size())).dump(1));
}

int count(testsupport::MainWindowFixture& w, const char* table) {
    return w.database.connect()
        ->query(QStringLiteral("SELECT COUNT(*) AS QTD FROM ") + QLatin1String(table))
        .integer(0, QStringLiteral("QTD"));
}

} // namespace

// The menu's "Importar escola..." and "Exportar escola...".
class SchoolTransferTest : public QObject {
    Q_OBJECT

private slots:
    // A spreadsheet into a database without a school, exported back as another format, then refused a second time
    // over the school it now holds.
    void importThenExport_giveTheSameSchool() {
        QTemporaryDir files;
        const db::School sample = newschool::DemoSchool::build(1, QDate::currentDate().year());
        const QString sheet = files.filePath(QStringLiteral("escola.xlsx"));
        QCOMPARE(db::writeSchool(sample, sheet), QString());

        testsupport::MainWindowFixture w;
        w.dialogs.answerFile(sheet);
        w.window.action(QStringLiteral("ImportarEscola1"))->trigger();
        QCOMPARE(w.dialogs.shown().last().kind, QStringLiteral("information"));
        QVERIFY2(w.dialogs.shown().last().text.contains(QStringLiteral("12 turmas")),
                 qPrintable(w.dialogs.shown().last().text));
        QCOMPARE(count(w, "TURMA"), 12);

        const QString written = files.filePath(QStringLiteral("de volta.ods"));
        w.dialogs.answerFile(written);
        w.window.action(QStringLiteral("ExportarEscola1"))->trigger();
        QCOMPARE(w.dialogs.shown().last().kind, QStringLiteral("information"));
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        db::SchoolFileOptions options;
        options.year = QDate::currentDate().year();
        options.lastYear = options.year + 1;
        const db::SchoolRead read = db::readSchool(file.readAll(), options);
        QVERIFY(read.school);
        QCOMPARE(canonical(*read.school), canonical(sample));

        w.dialogs.answerFile(sheet);
        w.window.action(QStringLiteral("ImportarEscola1"))->trigger();
        QCOMPARE(w.dialogs.shown().last().kind, QStringLiteral("warning"));
        QVERIFY(w.dialogs.shown().last().text.contains(QStringLiteral("já contém uma escola")));
        QCOMPARE(count(w, "TURMA"), 12);
    }
};

QTEST_MAIN(SchoolTransferTest)
#include "SchoolTransferTest.moc"
