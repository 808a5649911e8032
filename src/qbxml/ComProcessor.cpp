#include "qbxml/ComProcessor.h"

#include "core/Errors.h"

#include <objbase.h>

namespace halvane {

// A thread already in COM with another threading model keeps it; only an
// apartment entered here is left here.
ComProcessor::Apartment::Apartment()
    : m_entered(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
{
}

ComProcessor::Apartment::~Apartment()
{
    if (m_entered)
        CoUninitialize();
}

ComProcessor::ComProcessor()
{
    QObject::connect(&m_processor, &QAxObject::exception, &m_processor,
                     [this](int, const QString&, const QString& description, const QString&) {
                         m_comError = description;
                     });
    if (!m_processor.setControl(QStringLiteral("QBXMLRP2.RequestProcessor"))) {
        throw Failure(QStringLiteral("Could not create the QuickBooks request processor "
                                     "(QBXMLRP2.RequestProcessor). Install QuickBooks, then try "
                                     "again."));
    }
}

ComProcessor::~ComProcessor()
{
    // Dropping the processor ends what a failed exchange left open.
    try {
        if (!m_ticket.isEmpty())
            EndSession(m_ticket);
    } catch (const Failure&) {
    }
    try {
        if (m_connected)
            CloseConnection();
    } catch (const Failure&) {
    }
}

QVariant ComProcessor::call(const char* function, const QVariantList& arguments)
{
    m_comError.clear();
    // Only a modifiable list reaches the overload that passes each element on
    // its own; a const one would arrive as a single list argument.
    QVariantList separateArguments = arguments;
    const QVariant result = m_processor.dynamicCall(function, separateArguments);
    if (!m_comError.isEmpty())
        throw Failure(m_comError);
    return result;
}

void ComProcessor::OpenConnection(const QString& appId, const QString& appName)
{
    call("OpenConnection(QString,QString)", {appId, appName});
    m_connected = true;
}

QString ComProcessor::BeginSession(const QString& companyFile, int openMode)
{
    m_ticket = call("BeginSession(QString,int)", {companyFile, openMode}).toString();
    return m_ticket;
}

QString ComProcessor::ProcessRequest(const QString& ticket, const QString& request)
{
    return call("ProcessRequest(QString,QString)", {ticket, request}).toString();
}

void ComProcessor::EndSession(const QString& ticket)
{
    call("EndSession(QString)", {ticket});
    m_ticket.clear();
}

void ComProcessor::CloseConnection()
{
    call("CloseConnection()");
    m_connected = false;
}

} // namespace halvane
