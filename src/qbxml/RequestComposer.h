#pragma once

#include <QString>

namespace halvane {

struct Session;

// The system identifier of the qbXML DOCTYPE: the SDK publisher's developer site.
inline const QString qbxmlSystemId = QStringLiteral("http://developer.intuit.com");

// Request kinds; any other value asks for invoices.
enum RequestKind {
    InvoiceRequest = 0,
    CustomerRequest = 1,
    InventoryRequest = 2,
    CreditMemoRequest = 3
};

// Composes the qbXML query of that kind into session.strRequest. Invoice and
// credit memo queries cover session.fromDate to session.toDate with their lines.
void buildRequest(Session& session, int requestKind);

} // namespace halvane
