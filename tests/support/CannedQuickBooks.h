#pragma once

// A QuickBooks that answers every request with one prepared response.
#include "core/RequestProcessor.h"

namespace halvane::testing {

class CannedProcessor : public RequestProcessor {
public:
    explicit CannedProcessor(QString response) : m_response(std::move(response)) {}
    void OpenConnection(const QString&, const QString&) override {}
    QString BeginSession(const QString&, int) override { return QStringLiteral("ticket"); }
    QByteArray ProcessRequest(const QString&, const QString&) override
    {
        return m_response.toUtf8();
    }
    void EndSession(const QString&) override {}
    void CloseConnection() override {}

private:
    QString m_response;
};

inline RequestProcessorFactory cannedQuickBooks(const QString& response)
{
    return [response] { return std::make_unique<CannedProcessor>(response); };
}

} // namespace halvane::testing
