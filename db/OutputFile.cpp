#include "db/OutputFile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/Connection.hpp"
#include "db/Database.hpp"

namespace db {
namespace {

QString systemReason(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("não há espaço livre no disco");
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão de gravação");
    case EROFS:
        return QStringLiteral("o disco é somente leitura");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("a pasta não existe");
    case EIO:
        return QStringLiteral("erro de entrada e saída no disco");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString failed(const QString& path, int error) {
    return QStringLiteral("não foi possível gravar %1: %2").arg(QDir::toNativeSeparators(path), systemReason(error));
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

QString OutputFile::refusal(const QString& path, const QStringList& read) {
    const QFileInfo target(path);
    if (!target.exists())
        return {};
    for (QString name : read) {
        // A server's database named "host:/path" may be this very file when the server runs here.
        if (Connection::isServerName(name) && !QFileInfo::exists(name))
            name = name.mid(name.indexOf(QLatin1Char(':')) + 1);
        const QFileInfo source(name);
        if (source.exists() && target.canonicalFilePath() == source.canonicalFilePath())
            return QStringLiteral("%1 é o arquivo que o comando lê; escolha outro arquivo de saída")
                .arg(QDir::toNativeSeparators(path));
    }
    if (DatabaseOpener::isDatabaseFile(path))
        return QStringLiteral("%1 é um banco de dados Firebird e não será sobrescrito; escolha outro arquivo de saída")
            .arg(QDir::toNativeSeparators(path));
    return {};
}

QString OutputFile::unfinishedName(const QString& path, int attempt) {
    return QStringLiteral("%1.new-%2-%3").arg(path).arg(::getpid()).arg(attempt);
}

std::optional<QString> OutputFile::write(const QString& path, const QByteArray& bytes) {
    if (const QString refused = refusal(path); !refused.isEmpty())
        return refused;
    if (QFileInfo(path).isDir())
        return QStringLiteral("não foi possível gravar %1: é uma pasta").arg(QDir::toNativeSeparators(path));
    const QByteArray target = QFile::encodeName(path);
    QByteArray unfinished;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        unfinished = QFile::encodeName(unfinishedName(path, attempt));
        fd = ::open(unfinished.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failed(path, errno);
    }
    if (fd < 0)
        return failed(path, EEXIST);
    // An existing file keeps its permissions.
    struct stat existing {};
    if (::lstat(target.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777);
    int error = 0;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(unfinished.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(unfinished.constData());
        return failed(path, error);
    }
    // The rename itself reaches the disk with the folder.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return std::nullopt;
}

} // namespace db
