#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace testsupport {

// A small disk of its own (a tmpfs mounted on a temporary folder) that a test can fill up, to see what a full disk
// does to a write. Mounting needs root, as the tests have here and in CI; elsewhere unavailable() says why and the
// test skips.
class SmallDisk {
public:
    explicit SmallDisk(int kibibytes) {
        if (::geteuid() != 0) {
            m_unavailable = "a small disk (tmpfs) is mounted only when the tests run as root";
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k";
        const QByteArray where = QFile::encodeName(m_dir.path());
        if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
            m_unavailable = "mounting a tmpfs failed (no CAP_SYS_ADMIN in this container?)";
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const char* unavailable() const { return m_mounted ? nullptr : m_unavailable; }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Fills the disk up to its last byte but leaveBytes (rounded to pages) with a file of its own.
    void fill(qint64 leaveBytes = 0) {
        const QByteArray name = QFile::encodeName(filePath(QStringLiteral("filler-%1").arg(m_fillers++)));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return;
        const QByteArray block(4096, 'x');
        // Fills everything, then gives back what is to stay free.
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        if (leaveBytes > 0) {
            const off_t size = ::lseek(fd, 0, SEEK_END);
            (void)::ftruncate(fd, std::max<off_t>(0, size - off_t(leaveBytes)));
        }
        ::close(fd);
    }

private:
    QTemporaryDir m_dir;
    const char* m_unavailable = nullptr;
    bool m_mounted = false;
    int m_fillers = 0;
};

} // namespace testsupport
