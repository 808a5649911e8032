#pragma once

#include <QString>

class QTemporaryDir;

namespace halvane::testing {

// A self-signed certificate for 127.0.0.1, as an administrator makes one, in
// dir's certificate.pem and key.pem; false when openssl could not make it.
bool makeCertificate(const QTemporaryDir& dir);

inline const QString certificateName = QStringLiteral("certificate.pem");
inline const QString keyName = QStringLiteral("key.pem");

} // namespace halvane::testing
