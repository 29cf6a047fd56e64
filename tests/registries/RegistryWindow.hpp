#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "registries/ClassTab.hpp"
#include "registries/SeriesTab.hpp"
#include "registries/SubjectTab.hpp"
#include "registries/TeacherTab.hpp"

#include "support/MainWindowFixture.hpp"
#include "support/SchoolRows.hpp"

namespace testsupport {

// The main window on a fresh database, for tests that drive the registry tabs as a user does.
struct RegistryWindow : MainWindowFixture {
    SchoolRows rows{database.database()};

    // Selects the tab (loading it as a change of tab does); a tab already shown is loaded again.
    template <typename Tab> Tab* open(QWidget* page) {
        if (window.registryTabs()->currentWidget() == page)
            window.registryTabs()->setCurrentWidget(window.registryPages().institution);
        window.registryTabs()->setCurrentWidget(page);
        return static_cast<Tab*>(page);
    }
    registries::SubjectTab* subjects() { return open<registries::SubjectTab>(window.registryPages().subject); }
    registries::SeriesTab* series() { return open<registries::SeriesTab>(window.registryPages().series); }
    registries::TeacherTab* teachers() { return open<registries::TeacherTab>(window.registryPages().teacher); }
    registries::ClassTab* classes() { return open<registries::ClassTab>(window.registryPages().schoolClass); }

    db::ResultSet query(const QString& sql, const QVariantList& params = {}) {
        return database.database().connection().query(sql, params);
    }
    int count(const QString& sql, const QVariantList& params = {}) {
        return query("SELECT COUNT(*) AS N FROM " + sql, params).integer(0, "N");
    }
};

inline void click(QWidget* tab, const char* button) {
    auto* found = tab->findChild<QToolButton*>(QString::fromLatin1(button));
    QVERIFY2(found, button);
    QVERIFY2(found->isVisibleTo(tab), button);
    found->click();
}

inline bool shown(QWidget* tab, const char* button) {
    return tab->findChild<QToolButton*>(QString::fromLatin1(button))->isVisibleTo(tab);
}

// Picks an item as the user does (the list's activated signal follows).
inline void choose(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    list->setCurrentIndex(index);
    emit list->activated(index);
}

template <typename Widget = QLineEdit> Widget* field(QWidget* tab, const char* name) {
    auto* found = tab->findChild<Widget*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no field %s", name);
    return found;
}

inline void type(QWidget* tab, const char* name, const QString& text) {
    auto* edit = field(tab, name);
    edit->clear();
    // Key by key, accents included (keyClicks knows only ASCII).
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace testsupport
