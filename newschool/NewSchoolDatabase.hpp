#pragma once

#include <QByteArray>
#include <QString>

namespace newschool {

enum class Contents {
    Empty,   // the schema and its seed rows only
    Sample,  // the sample school (DemoSchool)
    Imported // a school file of any format zavonte-cli import reads (db::schoolFormats)
};

struct Outcome {
    bool ok = false;
    QString message; // Portuguese, for the user either way
};

// Creates the embedded database file at path: built under a temporary name beside it and moved into place only
// when complete, so that a failure (refused school file, full disk, no rights) leaves no file behind. An existing
// file is refused untouched. importFile is the school file's contents for Contents::Imported.
Outcome createSchoolDatabase(const QString& path, Contents contents, const QByteArray& importFile = {});

} // namespace newschool
