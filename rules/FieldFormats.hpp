#pragma once

#include <optional>

#include <QString>

namespace rules {

// The forms of the institution's numbered fields. Each answers with the text to store (empty for an empty field)
// or nothing when the digits typed cannot be that field.
struct FieldFormats {
    // "(68) 3224-1234" (eight digits) or "(68) 99912-3456" (a mobile's nine), from any spacing or punctuation.
    static std::optional<QString> phone(const QString& typed);
    // Exactly `digits` digits in the mask's form, or none at all.
    static std::optional<QString> complete(const QString& typed, int digits);
    static QString digitsOf(const QString& text);
};

} // namespace rules
