#pragma once

#include <QStringList>
#include <QTextStream>
#include <memory>
#include <optional>

namespace halvane {

class ConnectorServer;
class WebConnectorService;

// halvane-connector: sets the Web Connector's password, or serves the
// workspace to the Web Connector while the event loop runs.
class ConnectorProgram {
public:
    ConnectorProgram();
    ~ConnectorProgram();

    // On the arguments after the program name: the status to exit with at
    // once (0 when the password was set, 1 when the service cannot start, 2
    // for a usage error), or none when the service is listening.
    std::optional<int> start(const QStringList& arguments, QTextStream& in, QTextStream& out,
                             QTextStream& err);

private:
    std::unique_ptr<WebConnectorService> m_service;
    std::unique_ptr<ConnectorServer> m_server;
};

} // namespace halvane
