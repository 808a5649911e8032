/*
 * Both functions set libsodium up and then work on the password's UTF-8 bytes, so that hashing and
 * checking agree on any text.
 */
#include "connector/PasswordHash.h"

#include "connector/Sodium.h"
#include "core/Errors.h"

#include <sodium.h>

namespace halvane {

QByteArray hashPassword(const QString& password)
{
    initializeSodium();
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.constData(), quint64(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw Failure(QStringLiteral("The password could not be hashed: the machine has too little "
                                     "free memory. Close other programs and set it again."));
    // The hash ends with a zero, where this constructor stops, so the unused rest of the buffer is
    // not kept.
    return QByteArray(hash);
}

bool passwordMatches(const QByteArray& hash, const QString& password)
{
    initializeSodium();
    // With its terminating zero a hash fills at most crypto_pwhash_STRBYTES bytes, so text that
    // long without it cannot be one.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

} // namespace halvane
