#include "WorkspaceSupport.h"
#include "core/Errors.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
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

// Sales dated tomorrow are written as made by now, for a check against
// QuickBooks to see no edit after an export made before their time of day;
// their ids stay those of the moments drawn.
TEST(CompanyFile, NoSaleIsMadeOrModifiedLaterThanTheFileIsWritten)
{
    workspace::WorkspaceOptions options = fixedOptions();
    options.today = QDate::currentDate().addDays(1);
    QTemporaryDir first;
    QTemporaryDir second;
    workspace::createWorkspace(first.path(), options);
    const QDateTime written = QDateTime::currentDateTime();
    workspace::createWorkspace(second.path(), options);

    QList<QStringList> ids;
    for (const QTemporaryDir* dir : {&first, &second}) {
        pugi::xml_document doc;
        loadCompany(dir->path(), doc);
        ids << QStringList();
        for (const char* response : {"InvoiceQueryRs", "CreditMemoQueryRs"}) {
            for (const pugi::xpath_node& record :
                 doc.select_nodes((std::string("/QBXML/QBXMLMsgsRs/") + response + "/*").c_str())) {
                const pugi::xml_node sale = record.node();
                ids.last() << textOf(sale, "TxnID");
                if (dir != &first)
                    continue;
                for (const char* moment : {"TimeCreated", "TimeModified"}) {
                    const QDateTime at = QDateTime::fromString(textOf(sale, moment), Qt::ISODate);
                    EXPECT_TRUE(at.isValid() && at <= written)
                        << moment << " " << textOf(sale, moment).toStdString();
                }
            }
        }
    }
    EXPECT_FALSE(ids.first().isEmpty());
    EXPECT_EQ(ids.first(), ids.last());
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

namespace {

// A workspace whose company is also written as edited the day after its today.
class EditedCompanyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        options.editedOn = options.today.addDays(1);
        workspace::createWorkspace(dir.path(), options);
        loadCompany(dir.path(), before);
        const QByteArray edited = fileBytes(dir.filePath(workspace::editedCompanyFileName));
        ASSERT_TRUE(after.load_buffer(edited.constData(), size_t(edited.size())));
    }

    static pugi::xml_node byTxnId(const pugi::xml_document& doc, const char* record,
                                  const QString& txnId)
    {
        for (const pugi::xpath_node& node : doc.select_nodes(
                 (QStringLiteral("//") + QLatin1String(record)).toUtf8().constData())) {
            if (textOf(node.node(), "TxnID") == txnId)
                return node.node();
        }
        return {};
    }

    static QStringList lineTexts(const pugi::xml_node& txn, const char* line, const char* child)
    {
        QStringList texts;
        for (const pugi::xml_node& node : txn.children(line))
            texts << (qstrcmp(child, "ItemRef") == 0 ? textOf(node.child("ItemRef"), "FullName")
                                                     : textOf(node, child));
        return texts;
    }

    // The invoices as they were that the edited company changed (or deleted), in order.
    std::vector<pugi::xml_node> editedInvoices() const
    {
        std::vector<pugi::xml_node> edited;
        for (const pugi::xpath_node& node : records(before, "InvoiceQueryRs", "InvoiceRet")) {
            const pugi::xml_node is = byTxnId(after, "InvoiceRet", textOf(node.node(), "TxnID"));
            if (!is || textOf(is, "EditSequence") != textOf(node.node(), "EditSequence"))
                edited.push_back(node.node());
        }
        return edited;
    }

    QTemporaryDir dir;
    workspace::WorkspaceOptions options = fixedOptions();
    pugi::xml_document before;
    pugi::xml_document after;
};

} // namespace

TEST_F(EditedCompanyTest, EachEditedInvoiceDiffersByItsEditAloneAndIsModifiedOnTheEditDay)
{
    const char* line = "InvoiceLineRet";
    struct Case {
        int position; // among the edited invoices
        std::function<void(const pugi::xml_node& was, const pugi::xml_node& is)> check;
    };
    const auto quantities = [&](const pugi::xml_node& txn) {
        return lineTexts(txn, line, "Quantity");
    };
    const Case cases[] = {
        {0,
         [&](auto& was, auto& is) {
             EXPECT_EQ(textOf(is.child(line), "Quantity").toDouble(),
                       textOf(was.child(line), "Quantity").toDouble() + 2);
         }},
        {1,
         [&](auto& was, auto& is) {
             double wasTotal = 0, isTotal = 0;
             for (const QString& q : quantities(was))
                 wasTotal += q.toDouble();
             for (const QString& q : quantities(is))
                 isTotal += q.toDouble();
             EXPECT_LT(isTotal, wasTotal);
         }},
        {2,
         [&](auto& was, auto& is) {
             EXPECT_NE(lineTexts(is, line, "ItemRef").constFirst(),
                       lineTexts(was, line, "ItemRef").constFirst());
             EXPECT_EQ(quantities(is), quantities(was));
         }},
        {3,
         [&](auto& was, auto& is) {
             EXPECT_NE(textOf(is.child("CustomerRef"), "FullName"),
                       textOf(was.child("CustomerRef"), "FullName"));
         }},
        {4,
         [&](auto& was, auto& is) {
             QStringList ids = lineTexts(was, line, "TxnLineID");
             ids.removeLast();
             EXPECT_EQ(lineTexts(is, line, "TxnLineID"), ids);
         }},
        {6,
         [&](auto& was, auto& is) {
             EXPECT_EQ(lineTexts(is, line, "TxnLineID"), lineTexts(was, line, "TxnLineID"));
             for (const QString& q : quantities(is))
                 EXPECT_EQ(q.toDouble(), 0);
         }},
        {7,
         [&](auto& was, auto& is) {
             EXPECT_EQ(QDate::fromString(textOf(is, "TxnDate"), Qt::ISODate),
                       QDate::fromString(textOf(was, "TxnDate"), Qt::ISODate).addDays(-40));
         }},
        {8,
         [&](auto& was, auto& is) {
             const QStringList ids = lineTexts(is, line, "TxnLineID");
             EXPECT_EQ(ids.mid(0, ids.size() - 1), lineTexts(was, line, "TxnLineID"));
             EXPECT_EQ(quantities(is).constLast(), QStringLiteral("3"));
         }},
        {9, [&](auto& was,
                auto& is) { EXPECT_NE(textOf(is, "RefNumber"), textOf(was, "RefNumber")); }},
    };
    const std::vector<pugi::xml_node> edited = editedInvoices();
    ASSERT_EQ(edited.size(), 10u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const pugi::xml_node was = edited[size_t(c.position)];
        const pugi::xml_node is = byTxnId(after, "InvoiceRet", textOf(was, "TxnID"));
        ASSERT_TRUE(is);
        c.check(was, is);
        EXPECT_TRUE(textOf(is, "TimeModified").startsWith(options.editedOn.toString(Qt::ISODate)));
        EXPECT_NE(textOf(is, "EditSequence"), textOf(was, "EditSequence"));
    }
    // Each went whole to Kelvora, so that its change shows in what went.
    const workspace::SampleMisses misses = workspace::sampleMisses();
    for (const pugi::xml_node& was : edited) {
        EXPECT_FALSE(misses.customers.contains(textOf(was.child("CustomerRef"), "FullName")));
        for (const QString& description : lineTexts(was, line, "Desc"))
            EXPECT_FALSE(misses.items.contains(description)) << description.toStdString();
    }
}

TEST_F(EditedCompanyTest, TheDeletedInvoiceIsListedAsDeletedAndTheCreditMemoEdited)
{
    const pugi::xml_node deleted = editedInvoices()[5];
    const QString txnId = textOf(deleted, "TxnID");
    EXPECT_FALSE(byTxnId(after, "InvoiceRet", txnId));
    const pugi::xml_node listed = byTxnId(after, "TxnDeletedRet", txnId);
    ASSERT_TRUE(listed);
    EXPECT_EQ(textOf(listed, "TxnDelType"), QStringLiteral("Invoice"));
    EXPECT_EQ(textOf(listed, "RefNumber"), textOf(deleted, "RefNumber"));

    // One credit memo alone is edited.
    std::vector<std::pair<pugi::xml_node, pugi::xml_node>> memos;
    for (const pugi::xpath_node& node : records(before, "CreditMemoQueryRs", "CreditMemoRet")) {
        const pugi::xml_node is = byTxnId(after, "CreditMemoRet", textOf(node.node(), "TxnID"));
        if (textOf(is, "EditSequence") != textOf(node.node(), "EditSequence"))
            memos.emplace_back(node.node(), is);
    }
    ASSERT_EQ(memos.size(), 1u);
    const auto [memo, edited] = memos.front();
    EXPECT_EQ(textOf(edited.child("CreditMemoLineRet"), "Quantity").toDouble(),
              textOf(memo.child("CreditMemoLineRet"), "Quantity").toDouble() + 2);
    // The company as it was is the workspace's own, unedited.
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("company.qbxml"))),
              fileBytes(sharedWorkspace() + QStringLiteral("/company.qbxml")));
}

TEST(EditedCompany, AnEditDayNotAfterTodayIsRefused)
{
    QTemporaryDir dir;
    workspace::WorkspaceOptions options = fixedOptions();
    options.editedOn = options.today;
    try {
        workspace::createWorkspace(dir.path(), options);
        ADD_FAILURE() << "an edit day on today was taken";
    } catch (const Failure& failure) {
        EXPECT_TRUE(failure.description().startsWith(QStringLiteral("--edited-on must be")));
    }
}
