#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "app/PublishDialog.hpp"
#include "db/TimetableStore.hpp"
#include "reports/TimetableSample.hpp"

#include "support/RecordingDialogs.hpp"
#include "support/TestDatabase.hpp"

using testsupport::RecordingDialogs;
using testsupport::TestDatabase;
using testsupport::TimetableSample;

namespace {

class FixedPeriod : public registries::PeriodSelection {
public:
    FixedPeriod(QString period, QString year)
        : m_period(std::move(period))
        , m_year(std::move(year)) {}
    QString period() const override { return m_period; }
    QString year() const override { return m_year; }

private:
    QString m_period;
    QString m_year;
};

struct Window {
    TestDatabase fixture;
    RecordingDialogs dialogs;
    registries::EditingState editing;
    FixedPeriod period{QString::number(TimetableSample::period), QString::number(TimetableSample::year)};
    db::Settings settings{fixture.folder()};
    registries::AppContext context{fixture.database(), dialogs, editing, period, settings};
};

} // namespace

// "5.3 Publicar Grade": the same refusal as the reports without a timetable; with one, the dialog's folder and
// term reach the written site and the outcome is told.
class PublishMenuTest : public QObject {
    Q_OBJECT

private slots:
    void publish_withoutTimetable_saysSoAndShowsNoDialog() {
        Window window;
        bool dialogShown = false;
        app::publishTimetable(window.context, nullptr, [&](app::PublishDialog&) { return dialogShown = true; });
        QVERIFY(!dialogShown);
        QCOMPARE(window.dialogs.texts(),
                 QStringList{db::TimetableStore::noReportMessage(window.period.period(), window.period.year())});
        QCOMPARE(window.dialogs.shown().first().kind, QStringLiteral("warning"));
    }

    void publish_acceptedDialog_writesTheSiteWithItsTerm() {
        Window window;
        TimetableSample(window.fixture.database().connection()).classTimetables();
        QTemporaryDir out;
        const QString folder = out.filePath(QStringLiteral("Grade publicada"));
        app::publishTimetable(window.context, nullptr, [&](app::PublishDialog& dialog) {
            // The usual first term is offered.
            const int year = TimetableSample::year;
            if (dialog.startDateEdit()->date() != QDate(year, 2, 1) ||
                dialog.endDateEdit()->date() != QDate(year, 6, 30))
                return false;
            dialog.folderLineEdit()->setText(folder);
            dialog.startDateEdit()->setDate(QDate(year, 3, 2));
            return true;
        });
        QCOMPARE(window.dialogs.shown().size(), 1);
        QCOMPARE(window.dialogs.shown().first().kind, QStringLiteral("question"));
        QVERIFY2(
            window.dialogs.last().startsWith(QStringLiteral("Grade publicada em ") + QDir::toNativeSeparators(folder)),
            qPrintable(window.dialogs.last()));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/index.html")));
        QFile index(folder + QStringLiteral("/index.html"));
        QVERIFY(index.open(QIODevice::ReadOnly));
        QVERIFY(index.readAll().contains("de 02/03/2025 a 30/06/2025"));
        // Two classes and three teachers of that period: six pages and five calendars.
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.html")}).size(), 6);
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.ics")}).size(), 5);
    }

    void publish_cancelledDialog_writesNothing() {
        Window window;
        TimetableSample(window.fixture.database().connection()).classTimetables();
        QString folder;
        app::publishTimetable(window.context, nullptr, [&](app::PublishDialog& dialog) {
            folder = dialog.folderLineEdit()->text();
            return false;
        });
        QVERIFY(window.dialogs.shown().isEmpty());
        QVERIFY(!folder.isEmpty());
        QVERIFY(!QFileInfo::exists(folder));
    }

    // A folder that cannot be made is reported, naming it.
    void publish_unwritableFolder_isReported() {
        Window window;
        TimetableSample(window.fixture.database().connection()).classTimetables();
        QTemporaryDir out;
        QFile blocker(out.filePath(QStringLiteral("arquivo")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString folder = out.filePath(QStringLiteral("arquivo/site"));
        QVERIFY(!app::publishAndReport(window.context, {QStringLiteral("1"), QStringLiteral("2025"), {}, {}, folder}));
        QCOMPARE(window.dialogs.shown().size(), 1);
        QCOMPARE(window.dialogs.shown().first().kind, QStringLiteral("warning"));
        QVERIFY2(window.dialogs.last().contains(QDir::toNativeSeparators(folder)), qPrintable(window.dialogs.last()));
    }
};

QTEST_MAIN(PublishMenuTest)
#include "MenuTest.moc"
