// Development tool: opens the main window on a database and saves a picture of every tab, to look at the layout
// in a real window (run under Xvfb with DISPLAY set) or offscreen.
//   zavonte-screenshots GRADE.FDB OUTPUT_FOLDER
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/FirstStart.hpp"
#include "app/MainWindow.hpp"
#include "app/QtTranslations.hpp"
#include "app/ResultPages.hpp"
#include "app/SchoolRulesDialog.hpp"

#include "support/RecordingDialogs.hpp"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    app::installQtTranslations(application);
    if (argc != 3) {
        qWarning("usage: zavonte-screenshots GRADE.FDB OUTPUT_FOLDER");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    {
        // The first start's question as the real message box shows it.
        registries::MessageBoxDialogs boxes;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (box && box->isVisible()) {
                    poll.stop();
                    QTest::qWait(200);
                    box->grab().save(out.filePath(QStringLiteral("first-start.png")));
                    box->done(0);
                    return;
                }
            }
        });
        poll.start(100);
        app::FirstStart(QStringLiteral("/home/professor/.local/share/zavonte/GRADE.FDB"), boxes).run();
    }
    db::DatabaseOpener::prepareEmbeddedLocks();
    db::Database database(db::Connection::open({QString::fromLocal8Bit(argv[1]), "SYSDBA", ""}));
    db::Settings settings(QFileInfo(QString::fromLocal8Bit(argv[1])).absolutePath());
    testsupport::RecordingDialogs dialogs;
    app::MainWindow window(database, settings, dialogs);
    window.show();
    QTest::qWait(300);
    QTabWidget* registries = window.registryTabs();
    for (int i = 0; i < registries->count(); ++i) {
        registries->setCurrentIndex(i);
        QTest::qWait(150);
        window.grab().save(out.filePath(QStringLiteral("registry-%1.png").arg(i)));
        // The edit fields, as "Novo" (or, without it, "Alterar") shows them.
        QWidget* tab = registries->widget(i);
        const auto editing = [&](const QString& name) {
            auto button = [tab](const QString& text) -> QToolButton* {
                for (QToolButton* b : tab->findChildren<QToolButton*>()) {
                    if (b->text() == text && b->isVisibleTo(tab))
                        return b;
                }
                return nullptr;
            };
            QToolButton* start = button(QStringLiteral("Novo"));
            if (!start)
                start = button(QStringLiteral("Alterar"));
            if (!start)
                return;
            start->click();
            QTest::qWait(100);
            window.grab().save(out.filePath(name));
            if (QToolButton* undo = button(QStringLiteral("Desfazer")))
                undo->click();
        };
        editing(QStringLiteral("registry-%1-edit.png").arg(i));
        // Each page of a tab that has pages of its own.

        for (QTabWidget* inner : registries->widget(i)->findChildren<QTabWidget*>()) {
            for (int p = 1; p < inner->count(); ++p) {
                if (!inner->isTabVisible(p))
                    continue;
                inner->setCurrentIndex(p);
                QTest::qWait(100);
                const QString name = QStringLiteral("registry-%1-%2-%3").arg(i).arg(inner->objectName()).arg(p);
                window.grab().save(out.filePath(name + QStringLiteral(".png")));
                editing(name + QStringLiteral("-edit.png"));
            }
            inner->setCurrentIndex(0);
        }
    }
    for (int i : {1, 2, int(window.topTabs()->indexOf(window.qualityPage()))}) {
        window.topTabs()->setCurrentIndex(i);
        QTest::qWait(150);
        window.grab().save(out.filePath(QStringLiteral("top-%1.png").arg(i)));
    }
    window.qualityPage()->saveReport(out.filePath(QStringLiteral("qualidade-da-grade.pdf")));
    // "3.5 Regras da escola", each of its pages.
    {
        app::SchoolRulesDialog rules(database, dialogs, &window);
        rules.show();
        QTest::qWait(200);
        if (auto* pages = rules.findChild<QTabWidget*>(QStringLiteral("rulesTabs"))) {
            for (int p = 0; p < pages->count(); ++p) {
                pages->setCurrentIndex(p);
                QTest::qWait(100);
                rules.grab().save(out.filePath(QStringLiteral("school-rules-%1.png").arg(p)));
            }
        }
    }
    window.topTabs()->setCurrentIndex(0);
    // The generated timetable as "4.1" shows it, when the period and year have one.
    if (QAction* complete = window.action(QStringLiteral("GradeCompleta1"))) {
        const qsizetype before = dialogs.shown().size();
        complete->trigger();
        QTest::qWait(400);
        if (dialogs.shown().size() == before)
            window.grab().save(out.filePath(QStringLiteral("view-complete.png")));
        else
            qWarning("%s", qPrintable(dialogs.last()));
    }
    // The teachers' timetables as "4.2" shows them.
    if (QAction* individual = window.action(QStringLiteral("GradeIndividual1"))) {
        const qsizetype before = dialogs.shown().size();
        individual->trigger();
        QTest::qWait(400);
        if (dialogs.shown().size() == before)
            window.grab().save(out.filePath(QStringLiteral("view-individual.png")));
        else
            qWarning("%s", qPrintable(dialogs.last()));
    }
    return 0;
}
