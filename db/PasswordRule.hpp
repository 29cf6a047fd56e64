#pragma once

#include <QString>

namespace db {

// The one rule for every password the program takes: the login, the first access, the users window,
// zavonte-cli init and the server's accounts. A password keeps its letters exactly as typed (small and capital
// letters differ, "ß" stays "ß"); only the blanks around it are dropped. It holds at most maxLength characters,
// none of them a control character.
class PasswordRule {
public:
    static constexpr int maxLength = 64;

    // What is stored and compared: the text typed without the blanks around it.
    static QString normalized(const QString& typed);
    // The form passwords took before they kept their case (every letter a capital, "ß" as "SS"): a password
    // stored that way is tried once in that form, and its owner then sets a new one.
    static QString capitalsForm(const QString& typed);
    // Empty when the password may be stored; otherwise what is wrong with it, in the user's words.
    static QString problem(const QString& typed);
};

} // namespace db
