#include "schoolfile/Names.hpp"

namespace db::names {

QString stored(const QString& name) {
    const QString composed = name.normalized(QString::NormalizationForm_C);
    QString result;
    result.reserve(composed.size());
    bool pendingSpace = false;
    for (const QChar c : composed) {
        // Zero-width space, word joiner and the byte order mark show nothing at all.
        if (c == QChar(0x200B) || c == QChar(0x2060) || c == QChar(0xFEFF))
            continue;
        if (c == QLatin1Char('\t') || c.category() == QChar::Separator_Space) {
            pendingSpace = !result.isEmpty();
            continue;
        }
        if (pendingSpace)
            result += QLatin1Char(' ');
        pendingSpace = false;
        result += c;
    }
    return result;
}

QString key(const QString& name) {
    // Upper case may decompose a letter (or lengthen it: "ß" gives "SS"): composed again afterwards.
    return stored(name).toUpper().normalized(QString::NormalizationForm_C);
}

} // namespace db::names
