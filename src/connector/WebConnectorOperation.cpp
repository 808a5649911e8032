/*
 * Translates between operations and their element names in both directions from one table, so that
 * reading a call and writing its answer use the same spelling.
 */
#include "connector/WebConnectorOperation.h"

#include <array>
#include <utility>

namespace halvane {

namespace {

// A new operation needs a row here and the array's size raised; without the row it has an empty
// name and is not recognised in a call.
constexpr std::array<std::pair<WebConnectorOperation, const char*>, 8> names{{
    {WebConnectorOperation::ServerVersion, "serverVersion"},
    {WebConnectorOperation::ClientVersion, "clientVersion"},
    {WebConnectorOperation::Authenticate, "authenticate"},
    {WebConnectorOperation::SendRequestXml, "sendRequestXML"},
    {WebConnectorOperation::ReceiveResponseXml, "receiveResponseXML"},
    {WebConnectorOperation::ConnectionError, "connectionError"},
    {WebConnectorOperation::GetLastError, "getLastError"},
    {WebConnectorOperation::CloseConnection, "closeConnection"},
}};

} // namespace

QString operationName(WebConnectorOperation operation)
{
    for (const auto& [each, name] : names) {
        if (each == operation)
            return QString::fromLatin1(name);
    }
    return {};
}

// Case counts: "sendRequestXML" is found, "sendRequestXml" is not.
std::optional<WebConnectorOperation> operationNamed(QStringView name)
{
    for (const auto& [each, known] : names) {
        if (name == QLatin1StringView(known))
            return each;
    }
    return std::nullopt;
}

} // namespace halvane
