#include "app/AutomaticBackup.hpp"

#include <zip.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include "db/Database.hpp"
#include "db/Settings.hpp"

namespace app {

QString AutomaticBackup::archiveBaseName(const QString& shortDateText) {
    QString name = shortDateText;
    for (int removed = 0; removed < 2; ++removed) {
        const qsizetype at = name.indexOf(QLatin1Char('/'));
        if (at < 0)
            break;
        name.remove(at, 1);
    }
    return name;
}

QString AutomaticBackup::systemShortDate(const QDate& date) {
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

QString AutomaticBackup::postponedMessage() {
    return QStringLiteral("O Backup de hoje foi adiado: o BANCO DE DADOS está em uso por outro programa.\r\r"
                          "Ele será feito no próximo início do programa.");
}

QString AutomaticBackup::run(const QString& shortDateText) {
    const db::Settings settings(m_folders);
    if (settings.backupOff() || !settings.isEmbedded() || !settings.unreadable().isEmpty())
        return {};
    const QDir folder(m_folder);
    folder.mkpath(QStringLiteral("backup"));
    const QString archive =
        folder.filePath(QStringLiteral("backup/") + archiveBaseName(shortDateText) + QStringLiteral(".zip"));
    const QString database = settings.dbPath();
    if (!QFileInfo::exists(database) || QFileInfo::exists(archive))
        return {};
    // Only a database that opens is archived, and only while this program holds it: the embedded engine lets one
    // program at a time open a file, so no other program can write it during the copy. A database held by
    // another program is not copied at all: its file may be half-written.
    std::unique_ptr<db::Connection> held;
    try {
        db::DatabaseOpener::prepareEmbeddedLocks();
        db::ConnectionParams params;
        params.database = database;
        held = db::Connection::open(params);
    } catch (const db::DbError& error) {
        // A database that does not open is reported by the connection that follows, which points to the backups.
        if (db::DatabaseOpener::isInUseElsewhere(error.message()))
            m_dialogs.warning(postponedMessage(), QStringLiteral("Vorelta"));
        return {};
    }
    const bool made = writeArchive(database, archive);
    held.reset();
    if (!made) {
        m_dialogs.warning(QStringLiteral("O Sistema não conseguiu efetuar o Backup!"), QStringLiteral("Vorelta"));
        // An archive that was not made takes no older one's place.
        return {};
    }
    applyRetention();
    return archive;
}

// The archive counts only when its entry reads back whole (the zip's checksum) and opens as a database.
bool AutomaticBackup::verifyArchive(const QString& archive) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip)
        return false;
    const QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("GRADE.FDB"));
    zip_file_t* entry = zip_fopen(zip, "GRADE.FDB", 0);
    QFile out(copy);
    bool ok = scratch.isValid() && entry && out.open(QIODevice::WriteOnly);
    char buffer[65536];
    zip_int64_t read = 0;
    while (ok && (read = zip_fread(entry, buffer, sizeof buffer)) > 0)
        ok = out.write(buffer, read) == read;
    ok = ok && read == 0;
    out.close();
    if (entry)
        zip_fclose(entry);
    zip_discard(zip);
    if (!ok)
        return false;
    return db::DatabaseOpener::opensAsDatabase(copy);
}

// The archive is written under a hidden temporary name and renamed when complete, so that an interrupted
// backup never leaves a truncated archive under today's name.
bool AutomaticBackup::writeArchive(const QString& database, const QString& archive) {
    const QFileInfo target(archive);
    const QString partial = target.dir().filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".part"));
    QFile::remove(partial);
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(partial).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    zip_source_t* source = zip_source_file(zip, QFile::encodeName(database).constData(), 0, -1);
    bool ok = source != nullptr;
    if (ok) {
        const zip_int64_t index = zip_file_add(zip, "GRADE.FDB", source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            ok = false;
        } else {
            ok = zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) == 0;
        }
    }
    if (!ok || zip_close(zip) != 0) {
        zip_discard(zip);
        QFile::remove(partial);
        return false;
    }
    if (!verifyArchive(partial) || !QFile::rename(partial, archive)) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

QString AutomaticBackup::applyRetention() {
    const QDir folder(QDir(m_folder).filePath(QStringLiteral("backup")));
    // Plain files only: no folders, no hidden files, nothing read-only.
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    QFileInfoList plain;
    for (const QFileInfo& entry : entries) {
        if (entry.isFile() && !entry.isSymLink() && !entry.isHidden() &&
            entry.permissions().testFlag(QFileDevice::WriteOwner))
            plain << entry;
    }
    if (plain.size() <= kRetainedFiles)
        return {};
    const QFileInfo* oldest = &plain.first();
    for (const QFileInfo& entry : plain) {
        if (entry.lastModified() < oldest->lastModified())
            oldest = &entry;
    }
    const QString path = oldest->absoluteFilePath();
    return QFile::remove(path) ? path : QString();
}

} // namespace app
