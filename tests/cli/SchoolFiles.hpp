#pragma once

#include <nlohmann/json.hpp>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "support/CliRun.hpp"

namespace testsupport {

// The import files under tests/cli/files.
inline QByteArray schoolFile(const QString& name) {
    QFile file(QStringLiteral(ZAVONTE_SCHOOL_FILES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test file %s", qPrintable(name));
    return file.readAll();
}

// small_school.json: two shifts (slots given out of order), tied and unavailable slots, a partial series grid,
// a load without teacher, lower-case names, accents, a quote and an 80-character subject name.
inline nlohmann::json smallSchool() {
    const QByteArray bytes = schoolFile(QStringLiteral("small_school.json"));
    return nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size());
}

inline QByteArray bytesOf(const nlohmann::json& json) {
    const std::string text = json.dump(1);
    return QByteArray(text.data(), qsizetype(text.size()));
}

inline QString writeTemporary(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace testsupport
