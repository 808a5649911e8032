#pragma once

#include "core/Errors.h"
#include "core/RequestProcessor.h"

namespace halvane {

class Operator;

// QuickBooks answered, but ending the session or closing the connection then
// failed. The answer is kept for the record; it is not read.
class UnclosedExchange : public Failure {
public:
    UnclosedExchange(const Failure& cause, QString response)
        : Failure(cause.description()), m_response(std::move(response)) {}
    const QString& response() const { return m_response; }

private:
    QString m_response;
};

// Exchanges request with QuickBooks through a processor from newProcessor:
// connect, begin a session on the open company file, process the request, end
// the session, close the connection, all inside op.waitForQuickBooks, and
// returns the response. A failing step throws Failure (UnclosedExchange once
// the response has arrived) and leaves the rest to the processor's destructor.
QString sendRequest(Operator& op, const RequestProcessorFactory& newProcessor,
                    const QString& request);

} // namespace halvane
