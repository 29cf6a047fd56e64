#pragma once

#include <QString>

namespace db {

// Where the program keeps its files. Run from a folder the user can write (the build folder, a copied folder),
// everything stays beside the executable. Installed (the executable in a system folder, or one the user cannot
// write), the database GRADE.FDB and its backup/ live in the user's data folder (~/.local/share/zavonte) and
// Configuracao.ini in the user's configuration folder (~/.config/zavonte).
struct ProgramFolders {
    QString data;   // GRADE.FDB and backup/
    QString config; // Configuracao.ini

    ProgramFolders() = default;
    // Everything in one folder.
    ProgramFolders(QString folder) // NOLINT: a plain folder is the common case
        : data(folder)
        , config(std::move(folder)) {}
    ProgramFolders(QString dataFolder, QString configFolder)
        : data(std::move(dataFolder))
        , config(std::move(configFolder)) {}

    bool besideExecutable(const QString& executableFolder) const;

    static ProgramFolders forExecutable(const QString& executableFolder);
    // The decision itself: an installed executable's folder, or one not writable, sends the files to the user's
    // folders (created when missing).
    static ProgramFolders choose(const QString& executableFolder, bool writable);
    static bool isInstalledFolder(const QString& executableFolder);
    static ProgramFolders userFolders();
};

} // namespace db
