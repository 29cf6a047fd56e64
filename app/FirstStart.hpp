#pragma once

#include <QString>

#include "ui/Dialogs.hpp"

namespace app {

// The first start: no database file yet. Asks what to do (an empty school, the sample school, a school file, or
// leave) and makes the file; a failure says why, leaves no file and asks again.
class FirstStart {
public:
    enum Choice { EmptySchool = 0, SampleSchool = 1, ImportSchool = 2, Leave = 3 };

    FirstStart(QString databasePath, registries::Dialogs& dialogs)
        : m_path(std::move(databasePath))
        , m_dialogs(dialogs) {}

    // True when the database file now exists; false when the user left.
    bool run();

    static QStringList options();
    static QString question(const QString& path);

private:
    bool create(Choice choice);

    QString m_path;
    registries::Dialogs& m_dialogs;
};

} // namespace app
