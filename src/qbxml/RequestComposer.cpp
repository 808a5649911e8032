#include "qbxml/RequestComposer.h"

#include "qbxml/XMLBuilder.h"

namespace halvane {

namespace {

const QString requestIdName = QStringLiteral("requestID");

QString qbxmlDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

void addRequestHeader(XMLBuilder& builder)
{
    builder.AddTagTopLevel(QStringLiteral("?xml version=") + QStringLiteral("\"1.0\"") +
                           QStringLiteral(" ?"));
    builder.AddTagTopLevel(
        QStringLiteral("!DOCTYPE QBXML PUBLIC '-//INTUIT//DTD QBXML QBD 1.0//EN' '") +
        qbxmlSystemId + QStringLiteral("' "));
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

} // namespace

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
