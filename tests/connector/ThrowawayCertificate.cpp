/*
 * Runs the openssl command once, waiting for at most a minute, and leaves the key unencrypted
 * (-nodes) so that a server can load it without asking for a passphrase.
 */
#include "ThrowawayCertificate.h"

#include <QProcess>
#include <QTemporaryDir>

namespace halvane::testing {

bool makeCertificate(const QTemporaryDir& dir)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                   "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                   dir.filePath(keyName), "-out", dir.filePath(certificateName)});
    return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
}

} // namespace halvane::testing
