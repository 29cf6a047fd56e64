#include "app/Calculator.hpp"

#include <QProcess>
#include <QStandardPaths>

namespace app {

QStringList Calculator::knownPrograms() {
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
            QStringLiteral("xcalc")};
}

QString Calculator::program(const QString& setting) {
    if (!setting.isEmpty())
        return setting;
    for (const QString& name : knownPrograms()) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

bool Calculator::start(const QString& setting) {
    const QString chosen = program(setting);
    return !chosen.isEmpty() && QProcess::startDetached(chosen, {});
}

} // namespace app
