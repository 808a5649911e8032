#include "CannedQuickBooks.h"
#include "ResponseText.h"
#include "StagingFixture.h"
#include "import/ResponseReaders.h"
#include "import/RetrieveCommands.h"

using namespace halvane;
using namespace halvane::testing;

namespace {

const QString none;

QString customer(const QString& fullName, const QString& billAddress)
{
    return QStringLiteral("<CustomerRet><ListID>80000001-1646382185</ListID><Name>x</Name>") +
           element("FullName", fullName) + billAddress +
           QStringLiteral("<IsActive>true</IsActive></CustomerRet>");
}

QString address(const QString& addr2, const QString& city, const QString& state, const QString& zip)
{
    return QStringLiteral("<BillAddress><Addr1>Attn: Office</Addr1>") + element("Addr2", addr2) +
           QStringLiteral("<Addr3>ignored</Addr3>") + element("City", city) +
           element("State", state) + element("PostalCode", zip) +
           QStringLiteral("<Country>US</Country></BillAddress>");
}

QString inventoryItem(const QString& fullName, const QString& salesDesc, const QString& quantity)
{
    return QStringLiteral("<ItemInventoryRet><ListID>80000002-1646382185</ListID>") +
           element("FullName", fullName) + element("SalesDesc", salesDesc) +
           QStringLiteral("<SalesPrice>9.99</SalesPrice>") + element("QuantityOnHand", quantity) +
           QStringLiteral("</ItemInventoryRet>");
}

} // namespace

using CustomerRetrievalTest = StagingFixture;

TEST_F(CustomerRetrievalTest, StagesEveryCustomerWithItsCutsAndCountsThem)
{
    const QString response = qbxmlResponse(
        "CustomerQueryRs", customer(" Corner's Deli ", address(" 12 Main Street ", "Springfield",
                                                               "Illinois", "62701-1234")) +
                               customer("Nomad Traders", none) +
                               customer("Parent Company:Job at the warehouse on Elm",
                                        address(QString("A").repeated(30),
                                                QString("B").repeated(30), "IL", "123456789012")));
    ctx->newRequestProcessor = cannedQuickBooks(response);
    retrieveCustomers(*ctx);
    EXPECT_EQ(
        rows("select c_name, c_address, c_city, c_state, c_zip from QB_Customers order by id"),
        (QList<QStringList>{
            {"Corner's Deli", "12 Main Street", "Springfield", "Il", "62701-1234"},
            {"Nomad Traders", "", "", "", "0"},
            {"Parent Company:Job at the ware", QString("A").repeated(25), QString("B").repeated(25),
             "IL", "1234567890"},
        }));
    EXPECT_EQ(op.boxes(), (QList<Box>{{Box::Inform, "Processing complete. 3 customers processed.",
                                       "Get Customers"}}));
    EXPECT_EQ(op.statuses(), (QStringList{"Begin processing ... ", ""}));
}

TEST_F(CustomerRetrievalTest, ExistingCustomersQuestion)
{
    exec("insert into QB_Customers (c_name) values ('old')");
    ctx->newRequestProcessor =
        cannedQuickBooks(qbxmlResponse("CustomerQueryRs", customer("New", none)));
    op.answerNo();
    retrieveCustomers(*ctx);
    EXPECT_EQ(count("QB_Customers"), 2);
    op.answerYes();
    retrieveCustomers(*ctx);
    EXPECT_EQ(rows("select c_name from QB_Customers"), (QList<QStringList>{{"New"}}));
    EXPECT_EQ(op.boxTexts(),
              (QStringList{
                  "Existing entries were found. OK to clear previous entries before proceeding ?",
                  "Processing complete. 1 customers processed.",
                  "Existing entries were found. OK to clear previous entries before proceeding ?",
                  "Customers have been cleared", "Processing complete. 1 customers processed."}));
}

TEST_F(CustomerRetrievalTest, FailureReportsTheRowsStoredSoFar)
{
    exec("create trigger refuse before insert on QB_Customers when new.c_name = 'Bad' "
         "begin select raise(abort, 'customer refused'); end");
    ctx->newRequestProcessor = cannedQuickBooks(
        qbxmlResponse("CustomerQueryRs",
                      customer("Good", none) + customer("Bad", none) + customer("Later", none)));
    retrieveCustomers(*ctx);
    EXPECT_EQ(op.boxTexts(),
              (QStringList{"customer refused", "Processing complete. 1 customers processed."}));
    EXPECT_EQ(count("QB_Customers"), 1);
}

class InventoryRetrievalTest : public StagingFixture {
protected:
    QList<QStringList> retrieve(const QString& items)
    {
        exec("delete from QB_Inventory");
        op = ScriptedOperator();
        session.retrievedCount = 0;
        readInventoryResponse(*ctx, qbxmlResponse("ItemInventoryQueryRs", items).toUtf8());
        return rows("select Item_Description, Full_Name, Item_Name, Quantity_OnHand, Item_Number "
                    "from QB_Inventory order by id");
    }
};

TEST_F(InventoryRetrievalTest, StoringRules)
{
    const QString items = inventoryItem(" Hardware:Tools:Hammer ", "Claw hammer*", "5") +
                          inventoryItem("hardware:Saw", "Saw*", "2") +
                          inventoryItem("Hardware:Empty", "Empty bin", "0") +
                          inventoryItem("Paint:White", "White paint", "-1") +
                          inventoryItem(QString("P").repeated(40),
                                        QString("Long description").repeated(2) + "*", "3") +
                          inventoryItem("Loose", none, "1");
    struct Case {
        const char* name;
        bool selectItems;
        const char* group;
        qint32 levels;
        QList<QStringList> stored;
    };
    const Case cases[] = {
        {"everything",
         false,
         "",
         0,
         {{"Claw hammer*", "Hardware:Tools:Hammer", "Hardware:Tools:Hammer", "5", "0"},
          {"Saw*", "hardware:Saw", "hardware:Saw", "2", "0"},
          {"Empty bin", "Hardware:Empty", "Hardware:Empty", "0", "0"},
          {"White paint", "Paint:White", "Paint:White", "-1", "0"},
          {"Long descriptionLong descripti", QString("P").repeated(40), QString("P").repeated(30),
           "3", "0"},
          {"", "Loose", "Loose", "1", "0"}}},
        {"group, exact case, positive quantity",
         false,
         "Hardware",
         1,
         {{"Claw hammer*", "Hardware:Tools:Hammer", "Hammer", "5", "0"}}},
        {"group in the wrong case", false, "hardware ", 1, {}},
        {"group with levels 0", false, "Hardware", 0, {}},
        {"selected items drop the mark",
         true,
         "",
         1,
         {{"Claw hammer", "Hardware:Tools:Hammer", "Hammer", "5", "0"},
          {"Saw", "hardware:Saw", "Saw", "2", "0"}}},
    };
    for (const Case& c : cases) {
        session.settings.SELECT_ITEMS = c.selectItems;
        session.settings.GROUP_SELECT = QString::fromLatin1(c.group);
        session.settings.GROUP_LEVELS = c.levels;
        EXPECT_EQ(retrieve(items), c.stored) << c.name;
        EXPECT_EQ(session.retrievedCount, c.stored.size()) << c.name;
    }
}

TEST_F(InventoryRetrievalTest, DescriptionWarningAndMissingQuantity)
{
    session.settings.WARNING_ITEM = true;
    const QString thirty = QString("T").repeated(30);
    const QString thirtyOne = QString("U").repeated(31);
    EXPECT_EQ(retrieve(inventoryItem("A", thirty, "1") + inventoryItem("B", thirtyOne, "1") +
                       inventoryItem("C", "no quantity", none) +
                       inventoryItem("D", "never read", "1"))
                  .size(),
              2);
    ASSERT_EQ(op.boxes().size(), 2);
    EXPECT_EQ(op.boxes()[0],
              (Box{Box::Inform, "Warning: Item Description > 30 characters: " + thirtyOne,
                   "Item Description Too Long"}));
    EXPECT_EQ(op.boxes()[1].title, QStringLiteral("Error"));
    EXPECT_EQ(session.retrievedCount, 2);
}

TEST_F(InventoryRetrievalTest, CommandQuestionAndCompletion)
{
    exec("insert into QB_Inventory (Item_Name) values ('old')");
    ctx->newRequestProcessor = cannedQuickBooks(
        qbxmlResponse("ItemInventoryQueryRs", {},
                      R"(statusCode="1" statusSeverity="Info" statusMessage="none")"));
    op.answerYes();
    getInventoryOnHand(*ctx);
    EXPECT_EQ(op.boxes(),
              (QList<Box>{
                  {Box::Question,
                   "Existing entries were found. OK to clear previous entries before proceeding ?",
                   "Clear Inventory"},
                  {Box::Inform, "Previous On Hand Inventory Was Cleared", "Clear"},
                  {Box::Inform, "Processing complete. 0 items processed.", "Get Inventory"},
              }));
    EXPECT_EQ(op.statuses(), (QStringList{"Begin inventory processing ... ", ""}));
    EXPECT_EQ(count("QB_Inventory"), 0);
}

// Each retrieval's counts: the rows it staged and, when the operator kept the
// earlier ones, how many of those stay beside them.
TEST_F(StagingFixture, RetrievalsCountTheRowsStagedAndThoseKeptFromEarlier)
{
    const QString twoCustomers =
        qbxmlResponse("CustomerQueryRs", customer("Ames", none) + customer("Birch", none));
    const QString oneItem =
        qbxmlResponse("ItemInventoryQueryRs", inventoryItem("Hardware:Saw", "Saw", "2"));
    const QString noItem = qbxmlResponse(
        "ItemInventoryQueryRs", {}, R"(statusCode="1" statusSeverity="Info" statusMessage="none")");
    struct Case {
        void (*command)(CommandContext&);
        const char* table;
        const char* column;
        int earlier;
        bool clear;
        QString response;
        QString summary;
    };
    const Case cases[] = {
        {retrieveCustomers, "QB_Customers", "c_name", 0, false, twoCustomers,
         "2 customers staged."},
        {retrieveCustomers, "QB_Customers", "c_name", 1, false, twoCustomers,
         "2 customers staged; 1 customer staged earlier was kept."},
        {retrieveCustomers, "QB_Customers", "c_name", 2, true, twoCustomers, "2 customers staged."},
        {getInventoryOnHand, "QB_Inventory", "Item_Name", 0, false, oneItem,
         "1 inventory item staged."},
        {getInventoryOnHand, "QB_Inventory", "Item_Name", 2, false, oneItem,
         "1 inventory item staged; 2 inventory items staged earlier were kept."},
        {getInventoryOnHand, "QB_Inventory", "Item_Name", 1, true, noItem,
         "0 inventory items staged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary.toStdString());
        exec(QStringLiteral("delete from %1").arg(c.table));
        for (int i = 0; i < c.earlier; ++i)
            exec(QStringLiteral("insert into %1 (%2) values ('earlier')").arg(c.table, c.column));
        op = ScriptedOperator();
        if (c.earlier != 0)
            c.clear ? op.answerYes() : op.answerNo();
        ctx->outcome = CommandOutcome();
        ctx->newRequestProcessor = cannedQuickBooks(c.response);
        c.command(*ctx);
        EXPECT_EQ(ctx->outcome.summary.toStdString(), c.summary.toStdString());
        EXPECT_FALSE(ctx->outcome.needsAttention());
        EXPECT_FALSE(op.answersLeft());
    }
}
