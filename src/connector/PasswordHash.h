#pragma once

#include <QByteArray>
#include <QString>

namespace halvane {

// The Web Connector's password, kept only as a salted, deliberately slow hash
// (libsodium's crypto_pwhash_str: Argon2id, its salt and cost inside the text).
// Throws Failure when the machine cannot spare the memory the hash takes.
QByteArray hashPassword(const QString& password);

// Whether password is the one hashed, compared in constant time. A hash that
// is not one of crypto_pwhash_str's matches nothing.
bool passwordMatches(const QByteArray& hash, const QString& password);

} // namespace halvane
