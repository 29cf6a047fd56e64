#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The desktop calculator: the program named by the setting "calculator", or the first known one on PATH.
class Calculator {
public:
    static QStringList knownPrograms();
    // The program to start, or empty when there is none.
    static QString program(const QString& setting);
    static bool start(const QString& setting);
};

} // namespace app
