#include "db/ProgramFolders.hpp"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef ZAVONTE_INSTALLED_BINDIR
#define ZAVONTE_INSTALLED_BINDIR "/usr/bin"
#endif

namespace db {

bool ProgramFolders::besideExecutable(const QString& executableFolder) const {
    const QString folder = QDir(executableFolder).absolutePath();
    return QDir(data).absolutePath() == folder && QDir(config).absolutePath() == folder;
}

bool ProgramFolders::isInstalledFolder(const QString& executableFolder) {
    const QString folder = QDir(executableFolder).absolutePath();
    for (const QString& system : {QStringLiteral(ZAVONTE_INSTALLED_BINDIR), QStringLiteral("/usr/bin"),
                                  QStringLiteral("/usr/local/bin"), QStringLiteral("/bin")}) {
        if (folder == QDir(system).absolutePath())
            return true;
    }
    return false;
}

ProgramFolders ProgramFolders::userFolders() {
    const QString data =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("zavonte"));
    const QString config = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                               .filePath(QStringLiteral("zavonte"));
    QDir().mkpath(data);
    QDir().mkpath(config);
    return {data, config};
}

ProgramFolders ProgramFolders::choose(const QString& executableFolder, bool writable) {
    if (writable && !isInstalledFolder(executableFolder))
        return ProgramFolders(QDir(executableFolder).absolutePath());
    return userFolders();
}

ProgramFolders ProgramFolders::forExecutable(const QString& executableFolder) {
    return choose(executableFolder, QFileInfo(executableFolder).isWritable());
}

} // namespace db
