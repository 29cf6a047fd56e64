#include "app/AutomaticBackup.hpp"

#include <zip.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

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

QString AutomaticBackup::run(const QString& shortDateText) {
    const db::Settings settings(m_folders);
    if (settings.backupOff() || !settings.isEmbedded())
        return {};
    const QDir folder(m_folder);
    folder.mkpath(QStringLiteral("backup"));
    const QString archive =
        folder.filePath(QStringLiteral("backup/") + archiveBaseName(shortDateText) + QStringLiteral(".zip"));
    const QString database = settings.dbPath();
    if (!QFileInfo::exists(database) || QFileInfo::exists(archive))
        return {};
    const bool made = writeArchive(database, archive);
    if (!made)
        m_dialogs.warning(QStringLiteral("O Sistema não conseguiu efetuar o Backup!"), QStringLiteral("Vorelta"));
    applyRetention();
    return made ? archive : QString();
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
    if (!QFile::rename(partial, archive)) {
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
