#pragma once

#include "connector/WebConnectorOperation.h"
#include "core/Errors.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace halvane {

// An envelope the service will not act on; the description says why, for the
// SOAP fault that answers it.
class SoapFault : public Failure {
public:
    using Failure::Failure;
};

// One call of the Web Connector, read from its SOAP 1.1 envelope.
struct SoapCall {
    WebConnectorOperation operation = WebConnectorOperation::ServerVersion;
    QHash<QString, QString> arguments;

    // The argument's text; an argument the envelope left out is empty, as the
    // WSDL lets every one be absent.
    QString argument(const QString& name) const { return arguments.value(name); }
};

// Reads a SOAP 1.1 envelope strictly: well-formed UTF-8 XML with no DTD and no
// entities but the predefined five, at most maxBytes long, an Envelope and
// Body in the SOAP 1.1 namespace, one operation of the Web Connector in its
// namespace holding only that operation's arguments, each plain text. Throws
// SoapFault otherwise.
SoapCall readSoapCall(const QByteArray& envelope, qsizetype maxBytes);

} // namespace halvane
