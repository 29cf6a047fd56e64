#include "publish/SiteFolder.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "db/OutputFile.hpp"

namespace publish {
namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The plain file names the last publication listed; anything else in the list (a path, "..") is ignored.
QSet<QString> listedNames(const QString& folder) {
    QSet<QString> names;
    QFile list(QDir(folder).filePath(QString::fromLatin1(SiteFolder::listName)));
    if (QFileInfo(list.fileName()).isSymLink() || !list.open(QIODevice::ReadOnly))
        return names;
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
            !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')))
            names.insert(name);
    }
    return names;
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A file or a symbolic link (never what it points to); a real folder is left alone.
void removeEntry(const QString& path) {
    const QFileInfo entry(path);
    if (entry.isSymLink() || !entry.isDir())
        QFile::remove(path);
}

void syncFolder(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::optional<QString> SiteFolder::replace(const QString& folderName, const QMap<QString, QByteArray>& files) {
    const QFileInfo info(folderName);
    QString folder = info.absoluteFilePath();
    if (info.exists()) {
        if (!info.isDir())
            return QStringLiteral("%1 não é uma pasta; escolha uma pasta para a grade publicada.").arg(native(folder));
        folder = info.canonicalFilePath(); // a link the user gave to a folder: that folder
    }
    const QString parent = QFileInfo(folder).absolutePath();
    if (!QDir(parent).mkpath(QStringLiteral(".")))
        return QStringLiteral("Não foi possível criar a pasta %1.").arg(native(folder));
    QString staging;
    for (int attempt = 0; staging.isEmpty() && attempt < 100; ++attempt) {
        const QString candidate = QDir(parent).filePath(
            QStringLiteral(".%1.new-%2-%3").arg(QFileInfo(folder).fileName()).arg(::getpid()).arg(attempt));
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink() && QDir().mkdir(candidate))
            staging = candidate;
    }
    if (staging.isEmpty())
        return QStringLiteral("Não foi possível criar uma pasta nova em %1 para montar a grade publicada.")
            .arg(native(parent));
    const auto abandon = [&staging](const QString& reason) -> std::optional<QString> {
        QDir(staging).removeRecursively();
        return reason;
    };

    QMap<QString, QByteArray> all = files;
    QByteArray list;
    for (auto it = files.constBegin(); it != files.constEnd(); ++it)
        list += it.key().toUtf8() + '\n';
    all.insert(QString::fromLatin1(listName), list);
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        if (const auto failure = db::OutputFile::write(QDir(staging).filePath(it.key()), it.value()))
            return abandon(QStringLiteral("Não foi possível publicar a grade em %1: %2. Nada foi alterado na pasta.")
                               .arg(native(folder), *failure));
    }
    syncFolder(staging);

    const QByteArray stagingName = QFile::encodeName(staging);
    const QByteArray folderBytes = QFile::encodeName(folder);
    if (!QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink()) {
        if (::rename(stagingName.constData(), folderBytes.constData()) != 0)
            return abandon(QStringLiteral("Não foi possível criar a pasta %1.").arg(native(folder)));
        syncFolder(parent);
        return std::nullopt;
    }

    const QSet<QString> previous = listedNames(folder);
    bool onlyPrevious = true;
    for (const QString& entry : entriesOf(folder))
        onlyPrevious = onlyPrevious && (previous.contains(entry) || entry == QLatin1String(listName));
    if (onlyPrevious &&
        ::renameat2(AT_FDCWD, stagingName.constData(), AT_FDCWD, folderBytes.constData(), RENAME_EXCHANGE) == 0) {
        // The old site is now where the new one was built: all of it was the last publication's.
        syncFolder(parent);
        QDir(staging).removeRecursively();
        return std::nullopt;
    }

    // The folder holds other files too (or the disk cannot swap folders): file by file, each renamed over its old
    // one, a real folder in the way refused before anything moves.
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        const QFileInfo existing(QDir(folder).filePath(it.key()));
        if (!existing.isSymLink()) {
            if (const QString refused = db::OutputFile::refusal(existing.filePath()); !refused.isEmpty())
                return abandon(QStringLiteral("Não foi possível publicar a grade em %1: %2. Nada foi alterado na "
                                              "pasta.")
                                   .arg(native(folder), refused));
        }
        if (existing.isDir() && !existing.isSymLink())
            return abandon(QStringLiteral("Não foi possível publicar a grade em %1: %2 é uma pasta. Nada foi "
                                          "alterado na pasta.")
                               .arg(native(folder), native(existing.filePath())));
    }
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        const QByteArray from = QFile::encodeName(QDir(staging).filePath(it.key()));
        const QByteArray to = QFile::encodeName(QDir(folder).filePath(it.key()));
        if (::rename(from.constData(), to.constData()) != 0)
            return abandon(QStringLiteral("Não foi possível gravar %1 na pasta %2.").arg(it.key(), native(folder)));
    }
    for (const QString& name : previous) {
        if (!all.contains(name))
            removeEntry(QDir(folder).filePath(name));
    }
    syncFolder(folder);
    QDir(staging).removeRecursively();
    return std::nullopt;
}

} // namespace publish
