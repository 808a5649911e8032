#include "qbxml/RequestComposer.h"

#include "core/Session.h"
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

void addTransactionQuery(XMLBuilder& builder, const QString& queryTag, const Session& session)
{
    builder.AddAggregate(queryTag, {requestIdName}, {QString()}, 1);
    builder.AddAggregateTagOnly(QStringLiteral("TxnDateRangeFilter"));
    builder.AddElement(QStringLiteral("FromTxnDate"), qbxmlDate(session.fromDate));
    builder.AddElement(QStringLiteral("ToTxnDate"), qbxmlDate(session.toDate));
    builder.AddEndAggregate(QStringLiteral("TxnDateRangeFilter"));
    builder.AddElement(QStringLiteral("IncludeLineItems"), QStringLiteral("true"));
    builder.AddEndAggregate(queryTag);
}

void addListQuery(XMLBuilder& builder, const QString& queryTag)
{
    builder.AddAggregate(queryTag, {requestIdName}, {QString()}, 1);
    builder.AddEndAggregate(queryTag);
}

void addInvoiceQuery(XMLBuilder& builder, const Session& session)
{
    addTransactionQuery(builder, QStringLiteral("InvoiceQueryRq"), session);
}

void addCreditMemoQuery(XMLBuilder& builder, const Session& session)
{
    addTransactionQuery(builder, QStringLiteral("CreditMemoQueryRq"), session);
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

void buildRequest(Session& session, int requestKind)
{
    XMLBuilder builder;
    builder.Init();
    addRequestHeader(builder);
    switch (requestKind) {
    case CustomerRequest:
        addCustomerQuery(builder);
        break;
    case InventoryRequest:
        addInventoryQuery(builder);
        break;
    case CreditMemoRequest:
        addCreditMemoQuery(builder, session);
        break;
    default:
        addInvoiceQuery(builder, session);
        break;
    }
    addRequestFooter(builder);
    session.strRequest = builder.GetXML();
}

} // namespace halvane
