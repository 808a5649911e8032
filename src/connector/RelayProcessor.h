#pragma once

#include "core/RequestProcessor.h"

namespace halvane {

class RequestRelay;

// QuickBooks as the run sees it when the Web Connector stands between: the
// Web Connector opens the company file and its session itself, so only the
// requests go through.
class RelayProcessor : public RequestProcessor {
public:
    explicit RelayProcessor(RequestRelay& relay) : m_relay(relay) {}

    void OpenConnection(const QString&, const QString&) override {}
    QString BeginSession(const QString&, int) override { return QStringLiteral("web-connector"); }
    QByteArray ProcessRequest(const QString& ticket, const QString& request) override;
    void EndSession(const QString&) override {}
    void CloseConnection() override {}

private:
    RequestRelay& m_relay;
};

} // namespace halvane
