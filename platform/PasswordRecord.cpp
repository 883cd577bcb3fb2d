/*
 * Makes and checks salted PBKDF2-HMAC-SHA256 password records with OpenSSL. make draws a 16-byte
 * random salt, derives a 32-byte key and joins scheme, iteration count, base64 salt and base64 key
 * with '$'. verify splits a record the same way, derives again with the record's own salt and
 * count, and compares in constant time. The default count is process-wide state read by make.
 */
#include "platform/PasswordRecord.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Process-wide; setDefaultIterations changes it for every later make.
int s_defaultIterations = PasswordRecord::kDefaultIterations;
const QString kScheme = u"PBKDF2-SHA256"_s;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(kHashBytes, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()),
                                     reinterpret_cast<const unsigned char *>(salt.constData()),
                                     int(salt.size()), iterations, EVP_sha256(), kHashBytes,
                                     reinterpret_cast<unsigned char *>(out.data()));
    // Any OpenSSL failure gives an empty array, which callers treat as failure.
    return ok == 1 ? out : QByteArray();
}

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), count) != 1)
        return {};
    return bytes;
}

}

namespace PasswordRecord {

QString make(const QString &password, int iterations)
{
    // Zero and negative counts both mean the current default.
    if (iterations <= 0)
        iterations = s_defaultIterations;
    const QByteArray salt = randomBytes(kSaltBytes);
    // A failed random draw or derivation makes an empty text rather than a record.
    if (salt.isEmpty())
        return {};
    const QByteArray hash = derive(password, salt, iterations);
    if (hash.isEmpty())
        return {};
    return kScheme + u'$' + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64())
           + u'$' + QString::fromLatin1(hash.toBase64());
}

bool isRecord(const QString &text)
{
    const QStringList parts = text.split(u'$');
    // Exactly four '$'-separated parts with the scheme first; base64 text never contains '$'.
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    return ok && iterations > 0 && !parts[2].isEmpty() && !parts[3].isEmpty();
}

bool verify(const QString &password, const QString &record)
{
    if (!isRecord(record))
        return false;
    const QStringList parts = record.split(u'$');
    // isRecord has already checked the count. The record's own count is used, not the current
    // default, so records made before the default changed still verify.
    const int iterations = parts[1].toInt();
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray actual = derive(password, salt, iterations);
    // Sizes are compared first because CRYPTO_memcmp compares exactly the length it is given.
    if (actual.isEmpty() || actual.size() != expected.size())
        return false;
    return CRYPTO_memcmp(actual.constData(), expected.constData(), size_t(actual.size())) == 0;
}

void setDefaultIterations(int iterations)
{
    s_defaultIterations = iterations > 0 ? iterations : kDefaultIterations;
}

int defaultIterations()
{
    return s_defaultIterations;
}

QString randomSecret(int length)
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    constexpr int alphabetSize = int(sizeof(alphabet) - 1);
    QString out;
    // Skipped bytes can leave the text short, so more bytes are drawn until it is full; a length
    // of 0 or less returns an empty text at once.
    while (out.size() < length) {
        const QByteArray bytes = randomBytes(length);
        if (bytes.isEmpty())
            return {};
        for (unsigned char b : bytes) {
            // The alphabet has 56 characters and 256 % 56 is 32, so bytes 224 and above are
            // skipped; the 224 left map each character exactly four times.
            if (b >= 256 - (256 % alphabetSize))
                continue; // keep the choice uniform
            out += QLatin1Char(alphabet[b % alphabetSize]);
            if (out.size() == length)
                break;
        }
    }
    return out;
}

}
