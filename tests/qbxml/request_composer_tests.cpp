#include "qbxml/RequestComposer.h"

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
