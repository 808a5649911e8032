#pragma once

#include "connector/WebConnectorOperation.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace halvane {

// The envelopes the service answers with, as the Web Connector's WSDL gives
// them: <operationResponse><operationResult>, in its namespace, UTF-8.
QByteArray soapAnswer(WebConnectorOperation operation, const QString& result);
QByteArray soapAnswer(WebConnectorOperation operation, int result);
// An ArrayOfString: authenticate's answer.
QByteArray soapAnswer(WebConnectorOperation operation, const QStringList& result);

// A SOAP 1.1 fault: the caller's (soap:Client) when the envelope was refused.
QByteArray soapClientFault(const QString& reason);

} // namespace halvane
