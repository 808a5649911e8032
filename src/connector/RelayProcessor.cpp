/*
 * Passes requests to the relay, blocking the run's thread until ask() returns or throws.
 */
#include "connector/RelayProcessor.h"

#include "connector/RequestRelay.h"

namespace halvane {

QByteArray RelayProcessor::ProcessRequest(const QString&, const QString& request)
{
    return m_relay.ask(request);
}

} // namespace halvane
