#pragma once

#include <QString>
#include <optional>

namespace halvane {

// The calls the QuickBooks Web Connector makes, as its WSDL names them.
enum class WebConnectorOperation {
    ServerVersion,
    ClientVersion,
    Authenticate,
    SendRequestXml,
    ReceiveResponseXml,
    ConnectionError,
    GetLastError,
    CloseConnection,
};

// "sendRequestXML": the element name, and the end of its SOAPAction.
QString operationName(WebConnectorOperation operation);
std::optional<WebConnectorOperation> operationNamed(QStringView name);

// The namespace of every element the Web Connector sends and receives.
inline constexpr char webConnectorNamespace[] = "http://developer.intuit.com/";

} // namespace halvane
