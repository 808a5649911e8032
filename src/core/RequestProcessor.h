#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace halvane {

// Something the operator should know that does not stop the exchange.
using ProcessorNotice = std::function<void(const QString& text)>;

// The QuickBooks qbXML request processor. Every operation throws Failure with
// the processor's description when it fails. Destroying a processor ends an
// open session and closes an open connection.
class RequestProcessor {
public:
    virtual ~RequestProcessor() = default;
    virtual void OpenConnection(const QString& appId, const QString& appName) = 0;
    virtual QString BeginSession(const QString& companyFile, int openMode) = 0;
    // The response as UTF-8: a year's sales run to hundreds of megabytes.
    virtual QByteArray ProcessRequest(const QString& ticket, const QString& request) = 0;
    virtual void EndSession(const QString& ticket) = 0;
    virtual void CloseConnection() = 0;
    // Where the processor's notices go; a processor that has none ignores it.
    virtual void setNoticeReceiver(ProcessorNotice) {}
};

using RequestProcessorFactory = std::function<std::unique_ptr<RequestProcessor>()>;

} // namespace halvane
