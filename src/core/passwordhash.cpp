/*
 * Turns passwords into libsodium Argon2id strings and checks them against either that form or a
 * 32-hex-digit legacy digest. HashPassword and PasswordNeedsRehash use the same interactive cost
 * limits, so only hashes made with other limits or in the legacy form are flagged for rehashing.
 * Every libsodium call is preceded by initSodium.
 */
#include "passwordhash.h"

#include "core/gbk.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <sodium.h>
#include <stdexcept>

namespace {

void initSodium()
{
    // The static runs sodium_init once per process; a failure is remembered, so every later call
    // throws again rather than retrying.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

bool isLegacyDigest(const QString &stored)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    return hex.match(stored.trimmed()).hasMatch();
}

} // namespace

QString HashPassword(const QString &password)
{
    initSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), pw.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString &stored, const QString &password)
{
    // The stored digest is trimmed and compared without regard to case, so upper-case hex or
    // padded text still matches.
    if (isLegacyDigest(stored))
        return stored.trimmed().compare(LegacyPasswordDigest(password), Qt::CaseInsensitive) == 0;
    // Text that is neither a legacy digest nor an Argon2 string fails here without reaching
    // libsodium.
    if (!stored.startsWith(QLatin1String("$argon2")))
        return false;
    initSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), pw.constData(), pw.size()) == 0;
}

bool PasswordNeedsRehash(const QString &stored)
{
    // Legacy digests and any other non-Argon2 text always report true, which is how the login
    // replaces them.
    if (!stored.startsWith(QLatin1String("$argon2")))
        return true;
    initSodium();
    const QByteArray hash = stored.toLatin1();
    return crypto_pwhash_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
}

QString LegacyPasswordDigest(const QString &password)
{
    return QString::fromLatin1(QCryptographicHash::hash(ToGbk(password), QCryptographicHash::Md5).toHex());
}
