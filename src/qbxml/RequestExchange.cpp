#include "qbxml/RequestExchange.h"

#include "core/Operator.h"

#include <QScopeGuard>
#include <QStringList>

namespace halvane {

namespace {
const QString applicationId = QStringLiteral("123");
const QString applicationName = QStringLiteral("qbQuery");
const QString openCompanyFile; // empty: the company file open in QuickBooks
const int openModeDoNotCare = 2;
} // namespace

QByteArray sendRequest(Operator& op, const RequestProcessorFactory& newProcessor,
                       const QString& request)
{
    if (!newProcessor) {
        throw Failure(QStringLiteral("Could not start QuickBooks: no QuickBooks request processor "
                                     "is available on this system."));
    }
    // Notices arrive on the exchange's thread; the operator hears them on this one.
    QStringList notices;
    const auto showNotices = qScopeGuard([&] {
        for (const QString& notice : std::as_const(notices))
            op.status(notice);
    });
    QByteArray response;
    // One thread creates, uses and drops the processor, as COM requires.
    op.waitForQuickBooks([&] {
        const std::unique_ptr<RequestProcessor> processor = newProcessor();
        processor->setNoticeReceiver([&notices](const QString& text) { notices.append(text); });
        processor->OpenConnection(applicationId, applicationName);
        const QString ticket = processor->BeginSession(openCompanyFile, openModeDoNotCare);
        response = processor->ProcessRequest(ticket, request);
        try {
            processor->EndSession(ticket);
            processor->CloseConnection();
        } catch (const Failure& failure) {
            throw UnclosedExchange(failure, response);
        }
    });
    return response;
}

} // namespace halvane
