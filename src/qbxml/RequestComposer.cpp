#include "qbxml/RequestComposer.h"

#include "core/Errors.h"
#include "qbxml/XMLBuilder.h"

namespace halvane {

namespace {

const QString requestIdName = QStringLiteral("requestID");

QString qbxmlDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString qbxmlMoment(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

void addRequestHeader(XMLBuilder& builder, const QString& qbxmlVersion = QStringLiteral("1.0"))
{
    builder.AddTagTopLevel(QStringLiteral("?xml version=") + QStringLiteral("\"1.0\"") +
                           QStringLiteral(" ?"));
    builder.AddTagTopLevel(QStringLiteral("!DOCTYPE QBXML PUBLIC '-//INTUIT//DTD QBXML QBD ") +
                           qbxmlVersion + QStringLiteral("//EN' '") + qbxmlSystemId +
                           QStringLiteral("' "));
    builder.AddAggregateTagOnly(QStringLiteral("QBXML"));
    builder.AddAggregate(QStringLiteral("QBXMLMsgsRq"), {QStringLiteral("onError")},
                         {QStringLiteral("stopOnError")}, 1);
}

void addTransactionQuery(XMLBuilder& builder, const QString& queryTag, const QDate& fromDate,
                         const QDate& toDate)
{
    builder.AddAggregate(queryTag, {requestIdName}, {QString()}, 1);
    builder.AddAggregateTagOnly(QStringLiteral("TxnDateRangeFilter"));
    builder.AddElement(QStringLiteral("FromTxnDate"), qbxmlDate(fromDate));
    builder.AddElement(QStringLiteral("ToTxnDate"), qbxmlDate(toDate));
    builder.AddEndAggregate(QStringLiteral("TxnDateRangeFilter"));
    builder.AddElement(QStringLiteral("IncludeLineItems"), QStringLiteral("true"));
    builder.AddEndAggregate(queryTag);
}

void addListQuery(XMLBuilder& builder, const QString& queryTag)
{
    builder.AddAggregate(queryTag, {requestIdName}, {QString()}, 1);
    builder.AddEndAggregate(queryTag);
}

void addInvoiceQuery(XMLBuilder& builder, const QDate& fromDate, const QDate& toDate)
{
    addTransactionQuery(builder, QStringLiteral("InvoiceQueryRq"), fromDate, toDate);
}

void addCreditMemoQuery(XMLBuilder& builder, const QDate& fromDate, const QDate& toDate)
{
    addTransactionQuery(builder, QStringLiteral("CreditMemoQueryRq"), fromDate, toDate);
}

void addCustomerQuery(XMLBuilder& builder)
{
    addListQuery(builder, QStringLiteral("CustomerQueryRq"));
}

void addInventoryQuery(XMLBuilder& builder)
{
    addListQuery(builder, QStringLiteral("ItemInventoryQueryRq"));
}

void addRequestFooter(XMLBuilder& builder)
{
    builder.AddEndAggregate(QStringLiteral("QBXMLMsgsRq"));
    builder.AddEndAggregate(QStringLiteral("QBXML"));
}

QString transactionQueryTag(RequestKind kind)
{
    if (kind == RequestKind::Invoices)
        return QStringLiteral("InvoiceQueryRq");
    if (kind == RequestKind::CreditMemos)
        return QStringLiteral("CreditMemoQueryRq");
    throw Failure(QStringLiteral("Only invoices and credit memos are asked for by TxnID or by "
                                 "the moment they were modified."));
}

// A transaction query whose filter the caller adds.
template <typename AddFilter> QString transactionRequest(RequestKind kind, AddFilter addFilter)
{
    const QString queryTag = transactionQueryTag(kind);
    XMLBuilder builder;
    builder.Init();
    addRequestHeader(builder);
    builder.AddAggregate(queryTag, {requestIdName}, {QString()}, 1);
    addFilter(builder);
    builder.AddElement(QStringLiteral("IncludeLineItems"), QStringLiteral("true"));
    builder.AddEndAggregate(queryTag);
    addRequestFooter(builder);
    return builder.GetXML();
}

} // namespace

QString buildTransactionsByIdRequest(RequestKind kind, const QStringList& txnIds)
{
    return transactionRequest(kind, [&](XMLBuilder& builder) {
        for (const QString& txnId : txnIds)
            builder.AddElement(QStringLiteral("TxnID"), txnId);
    });
}

QString buildModifiedTransactionsRequest(RequestKind kind, const QDateTime& from,
                                         const QDateTime& to)
{
    return transactionRequest(kind, [&](XMLBuilder& builder) {
        builder.AddAggregateTagOnly(QStringLiteral("ModifiedDateRangeFilter"));
        builder.AddElement(QStringLiteral("FromModifiedDate"), qbxmlMoment(from));
        builder.AddElement(QStringLiteral("ToModifiedDate"), qbxmlMoment(to));
        builder.AddEndAggregate(QStringLiteral("ModifiedDateRangeFilter"));
    });
}

QString buildDeletedTransactionsRequest()
{
    XMLBuilder builder;
    builder.Init();
    addRequestHeader(builder, QStringLiteral("2.0"));
    const QString queryTag = QStringLiteral("TxnDeletedQueryRq");
    builder.AddAggregate(queryTag, {requestIdName}, {QString()}, 1);
    builder.AddElement(QStringLiteral("TxnDelType"), QStringLiteral("Invoice"));
    builder.AddElement(QStringLiteral("TxnDelType"), QStringLiteral("CreditMemo"));
    builder.AddEndAggregate(queryTag);
    addRequestFooter(builder);
    return builder.GetXML();
}

QString buildRequest(RequestKind kind, const QDate& fromDate, const QDate& toDate)
{
    XMLBuilder builder;
    builder.Init();
    addRequestHeader(builder);
    switch (kind) {
    case RequestKind::Invoices:
        addInvoiceQuery(builder, fromDate, toDate);
        break;
    case RequestKind::Customers:
        addCustomerQuery(builder);
        break;
    case RequestKind::Inventory:
        addInventoryQuery(builder);
        break;
    case RequestKind::CreditMemos:
        addCreditMemoQuery(builder, fromDate, toDate);
        break;
    case RequestKind::Company:
        addListQuery(builder, QStringLiteral("CompanyQueryRq"));
        break;
    }
    addRequestFooter(builder);
    return builder.GetXML();
}

} // namespace halvane
