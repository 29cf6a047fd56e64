#include "db/PasswordHash.hpp"

#include <cryptopp/misc.h>
#include <cryptopp/osrng.h>
#include <cryptopp/pwdbased.h>
#include <cryptopp/sha.h>

#include <QByteArray>
#include <QStringList>

namespace db {

namespace {

constexpr int saltBytes = 16;
constexpr int hashBytes = 32;
constexpr int maxIterations = 10000000; // a stored form asking for more is not ours

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray secret = password.toUtf8();
    QByteArray derived(hashBytes, '\0');
    CryptoPP::PKCS5_PBKDF2_HMAC<CryptoPP::SHA256> pbkdf2;
    pbkdf2.DeriveKey(reinterpret_cast<CryptoPP::byte*>(derived.data()), size_t(derived.size()), 0,
                     reinterpret_cast<const CryptoPP::byte*>(secret.constData()), size_t(secret.size()),
                     reinterpret_cast<const CryptoPP::byte*>(salt.constData()), size_t(salt.size()),
                     unsigned(iterations), 0.0);
    return derived;
}

const QString prefix = QStringLiteral("pbkdf2-sha256");

} // namespace

QString PasswordHash::make(const QString& password, int iterations) {
    QByteArray salt(saltBytes, '\0');
    CryptoPP::AutoSeededRandomPool random;
    random.GenerateBlock(reinterpret_cast<CryptoPP::byte*>(salt.data()), size_t(salt.size()));
    const QByteArray hash = derive(password, salt, iterations);
    return QStringList{prefix, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(hash.toBase64())}
        .join(QLatin1Char('$'));
}

bool PasswordHash::verify(const QString& password, const QString& stored) {
    const QStringList parts = stored.trimmed().split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != prefix)
        return false;
    bool numeric = false;
    const int iterations = parts[1].toInt(&numeric);
    if (!numeric || iterations < 1 || iterations > maxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != hashBytes)
        return false;
    const QByteArray derived = derive(password, salt.decoded, iterations);
    return CryptoPP::VerifyBufsEqual(reinterpret_cast<const CryptoPP::byte*>(derived.constData()),
                                     reinterpret_cast<const CryptoPP::byte*>(hash.decoded.constData()),
                                     size_t(hashBytes));
}

} // namespace db
