#include "core/Session.h"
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
        int kind;
        const QString& expected;
    };
    const Case cases[] = {
        {0, invoiceRequest},    {1, customerRequest}, {2, inventoryRequest},
        {3, creditMemoRequest}, {4, invoiceRequest},  {-1, invoiceRequest},
    };
    for (const Case& c : cases) {
        Session session;
        session.fromDate = QDate(2005, 1, 1);
        session.toDate = QDate(2005, 1, 31);
        session.strRequest = QStringLiteral("left over");
        buildRequest(session, c.kind);
        EXPECT_EQ(session.strRequest, c.expected) << "kind " << c.kind;
    }
}

TEST(RequestComposerTest, DatesAreWrittenAsGivenEvenWhenTheRangeIsReversed)
{
    Session session;
    session.fromDate = QDate(2009, 12, 5);
    session.toDate = QDate(987, 3, 1);
    buildRequest(session, CreditMemoRequest);
    EXPECT_TRUE(session.strRequest.contains(
        QStringLiteral("                <FromTxnDate>2009-12-05</FromTxnDate>\r\n"
                       "                <ToTxnDate>0987-03-01</ToTxnDate>\r\n")))
        << session.strRequest.toStdString();
}
