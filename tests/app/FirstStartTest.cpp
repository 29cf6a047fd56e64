#include "app/FirstStart.hpp"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/LoginWindow.hpp"
#include "app/StartUp.hpp"
#include "newschool/DemoSchool.hpp"
#include "schoolfile/SchoolFormats.hpp"

#include "support/RecordingDialogs.hpp"
#include "support/TestDatabase.hpp"

using testsupport::RecordingDialogs;

namespace {

// Everything in the folder but the backup folder, which the start-up may make.
QStringList leftIn(const QString& folder) {
    QStringList files = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    files.removeAll(QStringLiteral("backup"));
    return files;
}

int classCount(app::StartUp& startUp) {
    return startUp.database()
        ->connection()
        .query(QStringLiteral("SELECT COUNT(*) FROM TURMA"))
        .rows()
        .first()
        .first()
        .toInt();
}

} // namespace

// The first start, with no database yet: its four choices, and failures that leave nothing behind.
class FirstStartTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { db::DatabaseOpener::prepareEmbeddedLocks(); }

    void choice_makesTheDatabaseAndGoesOnToTheLogin_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("classes");
        QTest::newRow("empty school") << int(app::FirstStart::EmptySchool) << QString() << 0;
        QTest::newRow("sample school") << int(app::FirstStart::SampleSchool) << QString() << 12;
        QTest::newRow("school file") << int(app::FirstStart::ImportSchool)
                                     << QStringLiteral(ZAVONTE_SCHOOL_FILES "/small_school.json") << -1;
        // The sample school as "Exportar escola..." writes it, read back by its contents.
        QTest::newRow("spreadsheet") << int(app::FirstStart::ImportSchool) << QStringLiteral("escola.xlsx") << 12;
        QTest::newRow("spreadsheet, ods") << int(app::FirstStart::ImportSchool) << QStringLiteral("escola.ods") << 12;
    }
    void choice_makesTheDatabaseAndGoesOnToTheLogin() {
        QFETCH(int, choice);
        QFETCH(QString, file);
        QFETCH(int, classes);
        QTemporaryDir folder;
        QTemporaryDir files;
        if (!file.isEmpty() && QFileInfo(file).isRelative()) {
            file = files.filePath(file);
            QCOMPARE(db::writeSchool(newschool::DemoSchool::build(1, QDate::currentDate().year()), file), QString());
        }
        RecordingDialogs dialogs;
        dialogs.answerChoice(choice);
        if (!file.isEmpty())
            dialogs.answerFile(file);
        app::StartUp startUp(QString(folder.path()), dialogs, 0);
        QSignalSpy finished(&startUp, &app::StartUp::finished);
        startUp.start();
        QTRY_VERIFY(startUp.loginWindow() != nullptr);
        QVERIFY(startUp.loginWindow()->isVisible());
        QCOMPARE(finished.count(), 0);

        const auto& shown = dialogs.shown();
        QCOMPARE(shown.first().kind, QStringLiteral("choice"));
        QVERIFY(shown.first().text.startsWith(app::FirstStart::question(QDir(folder.path()).filePath("GRADE.FDB"))));
        QVERIFY(shown.first().text.endsWith(app::FirstStart::options().join(u'\n')));
        QCOMPARE(shown.last().kind, QStringLiteral("information"));
        QVERIFY(shown.last().text.startsWith(QStringLiteral("Banco de dados criado em ")));
        QCOMPARE(leftIn(folder.path()), QStringList{QStringLiteral("GRADE.FDB")});
        if (classes >= 0)
            QCOMPARE(classCount(startUp), classes);
        else
            QVERIFY(classCount(startUp) > 0);
    }

    void leave_endsWithoutMakingAnything_data() {
        QTest::addColumn<int>("choice");
        QTest::newRow("Sair") << int(app::FirstStart::Leave);
        QTest::newRow("box closed") << -1;
    }
    void leave_endsWithoutMakingAnything() {
        QFETCH(int, choice);
        QTemporaryDir folder;
        RecordingDialogs dialogs;
        dialogs.answerChoice(choice);
        app::StartUp startUp(QString(folder.path()), dialogs, 0);
        QSignalSpy finished(&startUp, &app::StartUp::finished);
        startUp.start();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), 0);
        QVERIFY(startUp.loginWindow() == nullptr);
        QCOMPARE(dialogs.shown().size(), 1);
        QVERIFY(leftIn(folder.path()).isEmpty());
    }

    // A refused school file, a file that cannot be read, a cancelled file dialog and a folder where no file can
    // be made: each says why (or nothing, when cancelled), leaves no file and asks again.
    void failures_sayWhyLeaveNothingAndAskAgain() {
        QTemporaryDir folder;
        const QString bad = QDir(folder.path()).filePath(QStringLiteral("escola.json"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"shifts": [{"name": "MADRUGADA"}], "teachers": 3})");
        file.close();

        QTemporaryDir blocked;
        QFile blocker(QDir(blocked.path()).filePath(QStringLiteral("arquivo")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        RecordingDialogs dialogs;
        dialogs.answerChoice(app::FirstStart::ImportSchool);
        dialogs.answerFile(bad);
        dialogs.answerChoice(app::FirstStart::ImportSchool);
        dialogs.answerFile(QDir(folder.path()).filePath(QStringLiteral("nao-existe.json")));
        dialogs.answerChoice(app::FirstStart::ImportSchool); // the file dialog cancelled
        dialogs.answerChoice(app::FirstStart::Leave);
        const QString database = QDir(folder.path()).filePath(QStringLiteral("dados/GRADE.FDB"));
        QVERIFY(!app::FirstStart(database, dialogs).run());

        QStringList kinds;
        for (const auto& s : dialogs.shown())
            kinds << s.kind;
        QCOMPARE(kinds,
                 (QStringList{"choice", "file", "warning", "choice", "file", "warning", "choice", "file", "choice"}));
        QVERIFY2(dialogs.shown()[2].text.startsWith(QStringLiteral("O arquivo da escola foi recusado")),
                 qPrintable(dialogs.shown()[2].text));
        QVERIFY(dialogs.shown()[2].text.endsWith(QStringLiteral("Nenhum banco de dados foi criado.")));
        QVERIFY(dialogs.shown()[5].text.startsWith(QStringLiteral("Não foi possível ler o arquivo")));
        QVERIFY(!QFileInfo::exists(database));
        QVERIFY(QDir(QFileInfo(database).path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

        // The folder of the database is a file: the empty school cannot be made.
        RecordingDialogs refused;
        refused.answerChoice(app::FirstStart::EmptySchool);
        refused.answerChoice(app::FirstStart::Leave);
        const QString impossible = QDir(blocked.path()).filePath(QStringLiteral("arquivo/GRADE.FDB"));
        QVERIFY(!app::FirstStart(impossible, refused).run());
        QCOMPARE(refused.shown()[1].kind, QStringLiteral("warning"));
        QVERIFY2(refused.shown()[1].text.startsWith(QStringLiteral("Não foi possível criar o banco de dados em ")),
                 qPrintable(refused.shown()[1].text));
        QCOMPARE(QDir(blocked.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("arquivo")});
    }
};

QTEST_MAIN(FirstStartTest)
#include "FirstStartTest.moc"
