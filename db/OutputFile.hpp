#pragma once

#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace db {

// Every file the program writes for the user (reports, XHSTT instances, school files, published pages) goes
// through here, so that none of them ever lands on a database or leaves a cut file behind.
class OutputFile {
public:
    // Why path must not be written, in Portuguese (empty when it may): it is one of the files the command reads
    // (named in read: files, or a server's "host:/path" when the server runs here), or any Firebird database.
    static QString refusal(const QString& path, const QStringList& read = {});

    // Writes bytes to a new file beside path (created, never opened through a symbolic link), checks every write,
    // the flush to disk and the close, then renames it over path: a symbolic link at path is replaced, never
    // followed. Refuses a path refusal() names. On any failure the new file is removed, path is as it was, and
    // the reason comes back in Portuguese.
    static std::optional<QString> write(const QString& path, const QByteArray& bytes);

    // The name "<path>.new-<pid>-<n>" a file being written has until it is renamed over path.
    static QString unfinishedName(const QString& path, int attempt);
};

} // namespace db
