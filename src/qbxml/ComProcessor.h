#pragma once

#include "core/RequestProcessor.h"

#include <QAxObject>

namespace halvane {

// The QuickBooks SDK's qbXML request processor, reached through COM.
class ComProcessor final : public RequestProcessor {
public:
    ComProcessor();
    ~ComProcessor() override;

    void OpenConnection(const QString& appId, const QString& appName) override;
    QString BeginSession(const QString& companyFile, int openMode) override;
    QByteArray ProcessRequest(const QString& ticket, const QString& request) override;
    void EndSession(const QString& ticket) override;
    void CloseConnection() override;

private:
    // COM on the thread that creates the processor, which need not be the
    // window's; declared first, so it outlives the COM object.
    class Apartment {
    public:
        Apartment();
        ~Apartment();
        Apartment(const Apartment&) = delete;
        Apartment& operator=(const Apartment&) = delete;

    private:
        bool m_entered;
    };

    // Calls the COM method; throws Failure with the description of a COM error.
    QVariant call(const char* function, const QVariantList& arguments = {});

    Apartment m_apartment;
    QAxObject m_processor;
    QString m_comError;
    bool m_connected = false;
    QString m_ticket; // empty while no session is open
};

} // namespace halvane
