#pragma once

#include <functional>

#include "app/MainWindow.hpp"
#include "db/Settings.hpp"

#include "support/RecordingDialogs.hpp"
#include "support/TestDatabase.hpp"

namespace testsupport {

// The main window on a database, with a recorder for its message boxes and the settings kept in the database's
// folder.
struct TestWindow {
    TestWindow(db::Database& database, const QString& folder)
        : settings(folder)
        , window(database, settings, dialogs) {}

    RecordingDialogs dialogs;
    db::Settings settings;
    app::MainWindow window;
};

namespace detail {

// The databases of the fixtures below: base classes, so that each is there before the window opens on it.
struct FreshDatabase {
    explicit FreshDatabase(const std::function<void(TestDatabase&)>& write) {
        if (write)
            write(database);
    }
    TestDatabase database;
};

struct OwnConnection {
    explicit OwnConnection(const TestDatabase& shared)
        : database(shared.connect()) {}
    db::Database database;
};

} // namespace detail

// The main window on a fresh test database. A test whose window must find rows when it opens writes them in the
// function it gives.
struct MainWindowFixture : detail::FreshDatabase, TestWindow {
    explicit MainWindowFixture(const std::function<void(TestDatabase&)>& write = {})
        : FreshDatabase(write)
        , TestWindow(database.database(), database.folder()) {}
};

// One more user of a test database: a main window on a connection of its own.
struct MainWindowUser : detail::OwnConnection, TestWindow {
    explicit MainWindowUser(const TestDatabase& shared)
        : OwnConnection(shared)
        , TestWindow(database, shared.folder()) {}
};

} // namespace testsupport
