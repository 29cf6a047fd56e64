#pragma once

#include <QString>

// The names of the registries (courses, subjects, teachers, series, classes, shifts, users) as they are stored
// and compared. A name typed, pasted or read from a file may hold the same letters in another Unicode form (an
// "É" as "E" and a combining accent), a non-breaking or other wide space, a tab or doubled spaces: it looks the
// same to a person and must not become a second row.
namespace db::names {

// The form a name is stored in: Unicode NFC, every space (tab, no-break space, figure space, narrow no-break
// space and the other Unicode spaces) a plain space, runs of spaces one space, no space at either end, no
// zero-width space, word joiner or byte order mark. Letters keep their case.
QString stored(const QString& name);

// The form two names are compared in for duplicates: the stored form in capitals, as the registry fields store
// them, so that a row written before names were cleaned (or in other letters' case) is still found.
QString key(const QString& name);

// Both names are the same registry name.
inline bool same(const QString& a, const QString& b) {
    return key(a) == key(b);
}

} // namespace db::names
