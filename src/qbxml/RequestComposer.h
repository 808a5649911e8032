#pragma once

#include <QDate>
#include <QString>

namespace halvane {

// The system identifier of the qbXML DOCTYPE: the SDK publisher's developer site.
inline const QString qbxmlSystemId = QStringLiteral("http://developer.intuit.com");

enum class RequestKind { Invoices, Customers, Inventory, CreditMemos, Company };

// The qbXML query of that kind. Invoice and credit memo queries cover fromDate
// to toDate with their lines; the list queries and the company's ignore the dates.
QString buildRequest(RequestKind kind, const QDate& fromDate = {}, const QDate& toDate = {});

} // namespace halvane
