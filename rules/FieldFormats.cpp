#include "rules/FieldFormats.hpp"

namespace rules {

QString FieldFormats::digitsOf(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits.append(c);
    }
    return digits;
}

std::optional<QString> FieldFormats::phone(const QString& typed) {
    const QString digits = digitsOf(typed);
    if (digits.isEmpty())
        return QString();
    // The area code, then eight digits (landlines, older mobiles) or nine (mobiles since 2016).
    if (digits.size() != 10 && digits.size() != 11)
        return std::nullopt;
    const qsizetype local = digits.size() - 2;
    return QStringLiteral("(") + digits.left(2) + QStringLiteral(") ") + digits.mid(2, local - 4) + u'-' +
           digits.right(4);
}

std::optional<QString> FieldFormats::complete(const QString& typed, int digits) {
    const qsizetype given = digitsOf(typed).size();
    if (given == 0)
        return QString();
    if (given != digits)
        return std::nullopt;
    return typed.trimmed();
}

} // namespace rules
