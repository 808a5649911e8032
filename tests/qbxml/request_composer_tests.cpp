#include "qbxml/RequestComposer.h"

#include "core/Errors.h"

#include <gtest/gtest.h>

using namespace halvane;

namespace {

const QString invoiceRequest = QStringLiteral(
    "<?xml version=\"1.0\" ?>\r\n"
    "<!DOCTYPE QBXML PUBLIC '-//INTUIT//DTD QBXML QBD 1.0//EN' 'http://developer.intuit.com' >\r\n"
    "<QBXML>\r\n"
    "    <QBXMLMsgsRq onError=\"stopOnError\" >\r\n"
    "        <InvoiceQueryRq requestID=\"\" >\r\n"
    "            <TxnDateRangeFilter>\r\n"
    "                <FromTxnDate>2005-01-01</FromTxnDate>\r\n"
    "                <ToTxnDate>2005-01-31</ToTxnDate>\r\n"
    "            </TxnDateRangeFilter>\r\n"
    "            <IncludeLineItems>true</IncludeLineItems>\r\n"
    "        </InvoiceQueryRq>\r\n"
    "    </QBXMLMsgsRq>\r\n"
    "</QBXML>\r\n");

const QString creditMemoRequest = QStringLiteral(
    "<?xml version=\"1.0\" ?>\r\n"
    "<!DOCTYPE QBXML PUBLIC '-//INTUIT//DTD QBXML QBD 1.0//EN' 'http://developer.intuit.com' >\r\n"
    "<QBXML>\r\n"
    "    <QBXMLMsgsRq onError=\"stopOnError\" >\r\n"
    "        <CreditMemoQueryRq requestID=\"\" >\r\n"
    "            <TxnDateRangeFilter>\r\n"
    "                <FromTxnDate>2005-01-01</FromTxnDate>\r\n"
    "                <ToTxnDate>2005-01-31</ToTxnDate>\r\n"
    "            </TxnDateRangeFilter>\r\n"
    "            <IncludeLineItems>true</IncludeLineItems>\r\n"
    "        </CreditMemoQueryRq>\r\n"
    "    </QBXMLMsgsRq>\r\n"
    "</QBXML>\r\n");

const QString customerRequest = QStringLiteral(
    "<?xml version=\"1.0\" ?>\r\n"
    "<!DOCTYPE QBXML PUBLIC '-//INTUIT//DTD QBXML QBD 1.0//EN' 'http://developer.intuit.com' >\r\n"
    "<QBXML>\r\n"
    "    <QBXMLMsgsRq onError=\"stopOnError\" >\r\n"
    "        <CustomerQueryRq requestID=\"\" >\r\n"
    "        </CustomerQueryRq>\r\n"
    "    </QBXMLMsgsRq>\r\n"
    "</QBXML>\r\n");

const QString inventoryRequest = QStringLiteral(
    "<?xml version=\"1.0\" ?>\r\n"
    "<!DOCTYPE QBXML PUBLIC '-//INTUIT//DTD QBXML QBD 1.0//EN' 'http://developer.intuit.com' >\r\n"
    "<QBXML>\r\n"
    "    <QBXMLMsgsRq onError=\"stopOnError\" >\r\n"
    "        <ItemInventoryQueryRq requestID=\"\" >\r\n"
    "        </ItemInventoryQueryRq>\r\n"
    "    </QBXMLMsgsRq>\r\n"
    "</QBXML>\r\n");

} // namespace

TEST(RequestComposerTest, EachKindComposesItsRequestCharacterForCharacter)
{
    struct Case {
        RequestKind kind;
        const QString& expected;
    };
    const Case cases[] = {
        {RequestKind::Invoices, invoiceRequest},
        {RequestKind::Customers, customerRequest},
        {RequestKind::Inventory, inventoryRequest},
        {RequestKind::CreditMemos, creditMemoRequest},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(buildRequest(c.kind, QDate(2005, 1, 1), QDate(2005, 1, 31)), c.expected)
            << "kind " << int(c.kind);
    }
}

TEST(RequestComposerTest, DatesAreWrittenAsGivenEvenWhenTheRangeIsReversed)
{
    const QString request =
        buildRequest(RequestKind::CreditMemos, QDate(2009, 12, 5), QDate(987, 3, 1));
    EXPECT_TRUE(
        request.contains(QStringLiteral("                <FromTxnDate>2009-12-05</FromTxnDate>\r\n"
                                        "                <ToTxnDate>0987-03-01</ToTxnDate>\r\n")))
        << request.toStdString();
}

TEST(RequestComposerTest, QueriesOfTheCheckOfExportedLinesHaveTheirOwnTexts)
{
    const QString header = QStringLiteral(
        "<?xml version=\"1.0\" ?>\r\n"
        "<!DOCTYPE QBXML PUBLIC '-//INTUIT//DTD QBXML QBD %1//EN' 'http://developer.intuit.com' "
        ">\r\n"
        "<QBXML>\r\n"
        "    <QBXMLMsgsRq onError=\"stopOnError\" >\r\n");
    const QString footer = QStringLiteral("    </QBXMLMsgsRq>\r\n"
                                          "</QBXML>\r\n");
    struct Case {
        QString request;
        QString version;
        QString body;
    };
    const Case cases[] = {
        {buildTransactionsByIdRequest(RequestKind::Invoices,
                                      {QStringLiteral("1A-1"), QStringLiteral("2B&-2")}),
         QStringLiteral("1.0"),
         QStringLiteral("        <InvoiceQueryRq requestID=\"\" >\r\n"
                        "            <TxnID>1A-1</TxnID>\r\n"
                        "            <TxnID>2B&amp;-2</TxnID>\r\n"
                        "            <IncludeLineItems>true</IncludeLineItems>\r\n"
                        "        </InvoiceQueryRq>\r\n")},
        {buildModifiedTransactionsRequest(RequestKind::CreditMemos,
                                          QDateTime(QDate(2005, 1, 1), QTime(0, 0)),
                                          QDateTime(QDate(2005, 1, 31), QTime(23, 59, 59))),
         QStringLiteral("1.0"),
         QStringLiteral(
             "        <CreditMemoQueryRq requestID=\"\" >\r\n"
             "            <ModifiedDateRangeFilter>\r\n"
             "                <FromModifiedDate>2005-01-01T00:00:00</FromModifiedDate>\r\n"
             "                <ToModifiedDate>2005-01-31T23:59:59</ToModifiedDate>\r\n"
             "            </ModifiedDateRangeFilter>\r\n"
             "            <IncludeLineItems>true</IncludeLineItems>\r\n"
             "        </CreditMemoQueryRq>\r\n")},
        {buildDeletedTransactionsRequest(), QStringLiteral("2.0"),
         QStringLiteral("        <TxnDeletedQueryRq requestID=\"\" >\r\n"
                        "            <TxnDelType>Invoice</TxnDelType>\r\n"
                        "            <TxnDelType>CreditMemo</TxnDelType>\r\n"
                        "        </TxnDeletedQueryRq>\r\n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.request, header.arg(c.version) + c.body + footer);
}

TEST(RequestComposerTest, OnlyTransactionsAreAskedForByTxnId)
{
    EXPECT_THROW(buildTransactionsByIdRequest(RequestKind::Customers, {QStringLiteral("1")}),
                 Failure);
}
