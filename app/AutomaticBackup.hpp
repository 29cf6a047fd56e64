#pragma once

#include <QDate>
#include <QString>

#include "db/ProgramFolders.hpp"
#include "ui/Dialogs.hpp"

namespace app {

// The daily copy of GRADE.FDB into backup/<date>.zip, made once at start-up.
class AutomaticBackup {
public:
    static constexpr int kRetainedFiles = 10;

    AutomaticBackup(db::ProgramFolders folders, registries::Dialogs& dialogs)
        : m_folder(folders.data)
        , m_folders(std::move(folders))
        , m_dialogs(dialogs) {}

    // The date in the system's short format with its first two "/" removed.
    static QString archiveBaseName(const QString& shortDateText);
    static QString systemShortDate(const QDate& date);

    // The warning of a backup not made because another program holds the database.
    static QString postponedMessage();

    // Runs the backup as of the given date text; returns the archive made (and checked), or an empty string.
    QString run(const QString& shortDateText);
    // Deletes the oldest plain file of the backup folder when there are more than ten. Returns it, or empty.
    QString applyRetention();

private:
    bool writeArchive(const QString& database, const QString& archive);
    static bool verifyArchive(const QString& archive);

    QString m_folder; // the data folder: GRADE.FDB and backup/
    db::ProgramFolders m_folders;
    registries::Dialogs& m_dialogs;
};

} // namespace app
