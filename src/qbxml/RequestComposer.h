#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace halvane {

// The system identifier of the qbXML DOCTYPE: the SDK publisher's developer site.
inline const QString qbxmlSystemId = QStringLiteral("http://developer.intuit.com");

enum class RequestKind { Invoices, Customers, Inventory, CreditMemos, Company };

// The qbXML query of that kind. Invoice and credit memo queries cover fromDate
// to toDate with their lines; the list queries and the company's ignore the dates.
QString buildRequest(RequestKind kind, const QDate& fromDate = {}, const QDate& toDate = {});

// The invoices (kind Invoices) or credit memos (CreditMemos) with these
// TxnIDs, whatever their dates, with their lines.
QString buildTransactionsByIdRequest(RequestKind kind, const QStringList& txnIds);

// The invoices or credit memos last modified from one moment to the other,
// with their lines.
QString buildModifiedTransactionsRequest(RequestKind kind, const QDateTime& from,
                                         const QDateTime& to);

// QuickBooks' list of deleted invoices and credit memos. It came with qbXML
// 2.0, so this request says that version; an older QuickBooks refuses it.
QString buildDeletedTransactionsRequest();

} // namespace halvane
