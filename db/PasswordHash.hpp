#pragma once

#include <QString>

namespace db {

// The stored form of a user's password: "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>", PBKDF2 with
// HMAC-SHA256 over a fresh random salt. One-way: nothing can turn it back into the password.
class PasswordHash {
public:
    static constexpr int defaultIterations = 600000;

    static QString make(const QString& password, int iterations = defaultIterations);
    // False for any stored text that is not of the form above.
    static bool verify(const QString& password, const QString& stored);
};

} // namespace db
