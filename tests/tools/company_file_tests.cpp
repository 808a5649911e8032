#include "WorkspaceSupport.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

class CompanyFileTest : public ::testing::Test {
protected:
    void SetUp() override { loadCompany(sharedWorkspace(), doc); }

    // The records of one response whose child element satisfies test.
    int count(const char* response, const char* record,
              const std::function<bool(const pugi::xml_node&)>& test)
    {
        int n = 0;
        for (const pugi::xpath_node& node : records(doc, response, record))
            n += test(node.node()) ? 1 : 0;
        return n;
    }

    pugi::xml_document doc;
    const workspace::WorkspaceOptions options = fixedOptions();
};

} // namespace

TEST_F(CompanyFileTest, HoldsTheCompanyAndFourCompleteResponsesWithTheRequestedRecords)
{
    EXPECT_TRUE(fileBytes(sharedWorkspace() + QStringLiteral("/company.qbxml"))
                    .startsWith("<?xml version=\"1.0\" ?>\n<QBXML>\n<QBXMLMsgsRs>\n"));
    const pugi::xml_node messages = doc.child("QBXML").child("QBXMLMsgsRs");
    std::vector<std::string> responses;
    for (const pugi::xml_node& response : messages.children()) {
        responses.emplace_back(response.name());
        EXPECT_STREQ(response.attribute("requestID").as_string("absent"), "");
        EXPECT_STREQ(response.attribute("statusCode").value(), "0");
        EXPECT_STREQ(response.attribute("statusSeverity").value(), "Info");
        EXPECT_STREQ(response.attribute("statusMessage").value(), "Status OK");
    }
    EXPECT_EQ(responses,
              (std::vector<std::string>{"CompanyQueryRs", "CustomerQueryRs", "ItemInventoryQueryRs",
                                        "InvoiceQueryRs", "CreditMemoQueryRs"}));

    const pugi::xpath_node_set company = records(doc, "CompanyQueryRs", "CompanyRet");
    ASSERT_EQ(company.size(), 1u);
    EXPECT_FALSE(textOf(company.first().node(), "CompanyName").isEmpty());

    EXPECT_EQ(records(doc, "CustomerQueryRs", "CustomerRet").size(), size_t(options.customers));
    EXPECT_EQ(records(doc, "ItemInventoryQueryRs", "ItemInventoryRet").size(),
              size_t(options.items));
    EXPECT_EQ(records(doc, "InvoiceQueryRs", "InvoiceRet").size(), size_t(options.sales.invoices));
    EXPECT_EQ(records(doc, "InvoiceQueryRs", "InvoiceRet/InvoiceLineRet").size(),
              size_t(options.sales.invoices * options.sales.linesPerInvoice));
    // One credit memo for every ten invoices.
    EXPECT_EQ(records(doc, "CreditMemoQueryRs", "CreditMemoRet").size(),
              size_t(options.sales.invoices / 10));
    EXPECT_GT(records(doc, "CreditMemoQueryRs", "CreditMemoRet/CreditMemoLineRet").size(), 0u);
}

TEST_F(CompanyFileTest, HoldsTheCasesThatMakeEditListsInteresting)
{
    auto fullName = [](const pugi::xml_node& n) { return textOf(n, "FullName"); };
    auto customers = [&](const std::function<bool(const pugi::xml_node&)>& test) {
        return count("CustomerQueryRs", "CustomerRet", test);
    };
    auto items = [&](const std::function<bool(const pugi::xml_node&)>& test) {
        return count("ItemInventoryQueryRs", "ItemInventoryRet", test);
    };
    const QString today = options.today.toString(Qt::ISODate);
    auto datedToday = [&](const pugi::xml_node& n) { return textOf(n, "TxnDate") == today; };

    EXPECT_GT(customers([&](auto n) { return fullName(n).contains(QLatin1Char('\'')); }), 0);
    EXPECT_GT(customers([&](auto n) { return fullName(n).contains(QLatin1Char('&')); }), 0);
    EXPECT_GT(customers([&](auto n) { return fullName(n) == QStringLiteral("Café Élan"); }), 0);
    EXPECT_GT(customers([&](auto n) { return fullName(n).size() > 30; }), 0);
    EXPECT_GT(customers([](auto n) { return !n.child("BillAddress"); }), 0);
    EXPECT_GT(customers([&](auto n) {
                  return n.child("ParentRef") &&
                         fullName(n) == textOf(n.child("ParentRef"), "FullName") +
                                            QLatin1Char(':') + textOf(n, "Name");
              }),
              0);

    EXPECT_GT(items([&](auto n) { return fullName(n).count(QLatin1Char(':')) == 2; }), 0);
    EXPECT_GT(items([](auto n) { return textOf(n, "QuantityOnHand") == QStringLiteral("0"); }), 0);
    EXPECT_GT(
        items([](auto n) { return textOf(n, "QuantityOnHand").startsWith(QLatin1Char('-')); }), 0);
    EXPECT_GT(items([](auto n) { return textOf(n, "SalesDesc").size() > 30; }), 0);
    EXPECT_GT(items([](auto n) { return textOf(n, "SalesDesc").endsWith(QLatin1Char('*')); }), 0);

    EXPECT_GT(count("InvoiceQueryRs", "InvoiceRet", datedToday), 0);
    EXPECT_GT(count("CreditMemoQueryRs", "CreditMemoRet", datedToday), 0);
    EXPECT_GT(count("InvoiceQueryRs", "InvoiceRet",
                    [](auto n) { return n.child("InvoiceLineGroupRet").child("InvoiceLineRet"); }),
              0);
    // Importing today meets a kit sold and a kit returned.
    for (const auto& [response, record, group, line] :
         {std::tuple{"InvoiceQueryRs", "InvoiceRet", "InvoiceLineGroupRet", "InvoiceLineRet"},
          std::tuple{"CreditMemoQueryRs", "CreditMemoRet", "CreditMemoLineGroupRet",
                     "CreditMemoLineRet"}}) {
        EXPECT_GT(count(response, record,
                        [&](auto n) { return datedToday(n) && n.child(group).child(line); }),
                  0)
            << group;
    }
    EXPECT_GT(count("InvoiceQueryRs", "InvoiceRet/InvoiceLineRet",
                    [](auto n) { return textOf(n, "Quantity") == QStringLiteral("0"); }),
              0);
    const QRegularExpression digits(QStringLiteral("^\\d+$"));
    auto ref = [](const pugi::xml_node& n) { return textOf(n, "RefNumber"); };
    EXPECT_GT(
        count("InvoiceQueryRs", "InvoiceRet",
              [&](auto n) { return ref(n).contains(QRegularExpression(QStringLiteral("[A-Z]"))); }),
        0);
    EXPECT_GT(count("InvoiceQueryRs", "InvoiceRet",
                    [&](auto n) { return digits.match(ref(n)).hasMatch(); }),
              0);
}

TEST_F(CompanyFileTest, DatesSalesOverTheWeeksUpToToday)
{
    for (const char* response : {"InvoiceQueryRs", "CreditMemoQueryRs"}) {
        for (const pugi::xpath_node& record :
             doc.select_nodes((std::string("/QBXML/QBXMLMsgsRs/") + response + "/*").c_str())) {
            const QDate date = QDate::fromString(textOf(record.node(), "TxnDate"), Qt::ISODate);
            EXPECT_TRUE(date.isValid() && date <= options.today &&
                        date > options.today.addDays(-28))
                << response << " " << textOf(record.node(), "TxnDate").toStdString();
        }
    }
}

TEST_F(CompanyFileTest, WritesValuesAsQuickBooksDoes)
{
    struct Format {
        const char* element;
        const char* pattern;
    };
    const Format formats[] = {
        {"ListID", "^[0-9A-F]{8}-\\d{10}$"},
        {"TxnID", "^[0-9A-F]+-\\d{10}$"},
        {"TxnLineID", "^[0-9A-F]+-\\d{10}$"},
        {"TimeCreated", "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d-0[45]:00$"},
        {"TimeModified", "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d-0[45]:00$"},
        {"EditSequence", "^\\d{10}$"},
        {"TxnDate", "^\\d{4}-\\d\\d-\\d\\d$"},
        {"Amount", "^-?\\d+\\.\\d\\d$"},
        {"Rate", "^\\d+\\.\\d\\d$"},
        {"Subtotal", "^\\d+\\.\\d\\d$"},
        {"SalesPrice", "^\\d+\\.\\d\\d$"},
        {"Balance", "^\\d+\\.\\d\\d$"},
        {"IsActive", "^(true|false)$"},
        {"IsPaid", "^(true|false)$"},
        {"Quantity", "^\\d+(\\.\\d+)?$"},
        {"QuantityOnHand", "^-?\\d+$"},
    };
    for (const Format& format : formats) {
        const QRegularExpression pattern(QString::fromLatin1(format.pattern));
        const pugi::xpath_node_set nodes =
            doc.select_nodes((std::string("//") + format.element).c_str());
        EXPECT_GT(nodes.size(), 0u) << format.element;
        for (const pugi::xpath_node& node : nodes) {
            const QString value = QString::fromUtf8(node.node().text().get());
            EXPECT_TRUE(pattern.match(value).hasMatch())
                << format.element << ": " << value.toStdString();
        }
    }
}

// The export journal tells lines apart by these identities.
TEST_F(CompanyFileTest, TransactionAndLineIdentitiesAreUnique)
{
    for (const char* element : {"TxnID", "TxnLineID"}) {
        QSet<QString> seen;
        const pugi::xpath_node_set nodes = doc.select_nodes((std::string("//") + element).c_str());
        for (const pugi::xpath_node& node : nodes)
            seen.insert(QString::fromUtf8(node.node().text().get()));
        EXPECT_EQ(qsizetype(seen.size()), qsizetype(nodes.size())) << element;
    }
}

TEST_F(CompanyFileTest, AmountsAddUp)
{
    auto cents = [](const pugi::xml_node& n, const char* child) {
        return qRound64(n.child(child).text().as_double() * 100);
    };
    for (const pugi::xpath_node& record : records(doc, "InvoiceQueryRs", "InvoiceRet")) {
        qint64 lines = 0;
        for (const pugi::xpath_node& line : record.node().select_nodes(".//InvoiceLineRet")) {
            const qint64 amount = cents(line.node(), "Amount");
            EXPECT_EQ(amount, qRound64(line.node().child("Quantity").text().as_double() *
                                       double(cents(line.node(), "Rate"))));
            lines += amount;
        }
        EXPECT_EQ(cents(record.node(), "Subtotal"), lines)
            << textOf(record.node(), "RefNumber").toStdString();
    }
}

TEST_F(CompanyFileTest, EscapesTextsAsAnXmlWriterDoes)
{
    const QByteArray raw = fileBytes(sharedWorkspace() + QStringLiteral("/company.qbxml"));
    EXPECT_TRUE(raw.contains("<FullName>Corner&apos;s Deli</FullName>"));
    EXPECT_TRUE(raw.contains("<FullName>Smith &amp; Sons Hardware</FullName>"));
    EXPECT_TRUE(raw.contains("<SalesDesc>Wood Screws #8 x 1-1/4&quot; 100 pk</SalesDesc>"));
    EXPECT_TRUE(raw.contains("<Name>Caf\xc3\xa9 \xc3\x89lan</Name>")); // UTF-8, no entity
    EXPECT_FALSE(raw.contains("Corner's"));
}
