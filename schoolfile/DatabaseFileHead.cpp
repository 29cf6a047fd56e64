#include "schoolfile/DatabaseFileHead.hpp"

#include <QFile>

namespace db {

bool isFirebirdDatabaseFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(20);
    if (head.size() < 20)
        return false;
    // Page type 1 (header), a page size from 1 to 32 KiB, an on-disk structure version with Firebird's flag.
    const auto word = [&head](int at) { return quint16(quint8(head[at]) | (quint8(head[at + 1]) << 8)); };
    const quint16 pageSize = word(16);
    return head[0] == 1 && pageSize >= 1024 && pageSize <= 32768 && (pageSize & (pageSize - 1)) == 0 &&
           (word(18) & 0x8000) != 0;
}

} // namespace db
