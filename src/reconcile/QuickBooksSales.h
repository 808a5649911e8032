#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace halvane {

// A line of an invoice or credit memo as QuickBooks has it now, its quantity
// signed as Kelvora takes it (a credit memo's taken back).
struct QuickBooksLine {
    QString txnLineId;
    QString item; // ItemRef's full name; empty for a line without an item
    double quantity = 0;
    bool inGroup = false;  // a line of a sold item group
    QString description{}; // Desc as staged, which Validate may match the item by
};

struct QuickBooksSale {
    QString txnId;
    bool creditMemo = false;
    QDate date;
    QString reference;
    QString customer;
    QDateTime modified; // TimeModified; invalid when not given
    QList<QuickBooksLine> lines;

    // Voided: QuickBooks keeps the sale with every quantity 0.
    bool voided() const;
};

// The sales of an invoice or credit memo query's response. Status 1 (none
// found) and warnings (a TxnID not found) answer what there is; an error
// status or a response that does not parse throws Failure saying so.
QList<QuickBooksSale> readSales(const QByteArray& response, bool creditMemos);

// The TxnIDs a TxnDeletedQueryRq's response lists; nullopt when QuickBooks
// refused the query, as a QuickBooks whose qbXML is older than 2.0 does.
std::optional<QSet<QString>> readDeletedTxnIds(const QByteArray& response);

} // namespace halvane
