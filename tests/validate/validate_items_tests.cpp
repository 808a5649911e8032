#include "KelvoraFixture.h"
#include "LocaleScope.h"
#include "core/Errors.h"
#include "validate/ValidateItems.h"

#include <QFile>

using namespace halvane;
using namespace halvane::testing;

namespace {
const QString question = QStringLiteral("OK to validate items/customers ?");
const QString numbers =
    QStringLiteral("select C_Name, C_Number, Item_Number from Brimwell order by id");
} // namespace

class ValidateItemsTest : public KelvoraFixture {
protected:
    void validate()
    {
        op.answerYes();
        validateItems(*ctx);
    }
};

TEST_F(ValidateItemsTest, NameAndDescriptionModes)
{
    addCustomer(101, "corner's deli");
    addCustomer(102, "CAF\u00c9 \u00c9LAN");
    addCustomer(103, "Acme");
    addCustomer(104, "ACME"); // same key: the first row wins
    addItem(501, "claw hammer");
    addItem(502, "Box of NAILS");
    stageLine("Corner's Deli", "Claw Hammer");        // both found
    stageLine("Caf\u00e9 \u00e9lan", "Unknown item"); // customer only
    stageLine("Nobody", "box of nails");              // item only
    stageLine("acme", "nothing", {}, {}, 7, 8);       // customer found; old item number kept
    stageLine("Gone", "Gone too", {}, {}, 9, 10);     // nothing found: earlier numbers kept

    validate();
    EXPECT_EQ(rows(numbers), (QList<QStringList>{{"Corner's Deli", "101", "501"},
                                                 {"Caf\u00e9 \u00e9lan", "102", "0"},
                                                 {"Nobody", "0", "502"},
                                                 {"acme", "103", "8"},
                                                 {"Gone", "9", "10"}}));
    EXPECT_EQ(op.boxes(), (QList<Box>{{Box::Question, question, "Validate"},
                                      {Box::Inform, "End of Validation", "Validate"}}));
    EXPECT_EQ(op.statuses(),
              (QStringList{"", "Corner's Deli : Claw Hammer", "Caf\u00e9 \u00e9lan : Unknown item",
                           "Nobody : box of nails", "acme : nothing", "Gone : Gone too"}));
}

TEST_F(ValidateItemsTest, PhoneMode)
{
    session.settings.CUST_VALIDATE = "1";
    addCustomer(201, "Digits only", "5551234");
    addCustomer(202, "Hyphenated", "555-1234");
    stageLine(" 555-1234 ", "x");
    stageLine("5551234 ", "x");
    stageLine("555 1234", "x");
    validate();
    EXPECT_EQ(rows(numbers),
              (QList<QStringList>{
                  {" 555-1234 ", "202", "0"}, {"5551234 ", "201", "0"}, {"555 1234", "0", "0"}}));
}

TEST_F(ValidateItemsTest, NumberModes)
{
    addItem(123, "a", 777);
    addItem(12, "b", 123);
    addItem(1042, "c", 42);
    struct Case {
        const char* mode;
        bool warnings;
        QList<QStringList> expected; // Item_Name, Item_Number
        QList<Box> warningBoxes;
    };
    const Case cases[] = {
        {"1",
         true,
         {{"00123", "123"},
          {"12.5", "12"},
          {"ABC-1", "0"},
          {"99999999999", "0"},
          {"0123", "123"},
          {"Tools:1042", "0"}},
         {{Box::Inform, "Non-numeric Item Number: Hardware:ABC-1", "ABC-1"},
          {Box::Inform, "Non-numeric Item Number: Hardware:99999999999", "99999999999"},
          {Box::Inform, "Non-numeric Item Number: Hardware:Tools:1042", "Tools:1042"}}},
        {"2",
         true,
         {{"00123", "12"},
          {"12.5", "0"},
          {"ABC-1", "0"},
          {"99999999999", "0"},
          {"0123", "12"},
          {"Tools:1042", "0"}},
         {{Box::Inform, "Non-numeric UPC Number: Hardware:ABC-1", "ABC-1"},
          {Box::Inform, "Non-numeric UPC Number: Hardware:Tools:1042", "Tools:1042"}}},
        {"7",
         false,
         {{"00123", "12"},
          {"12.5", "0"},
          {"ABC-1", "0"},
          {"99999999999", "0"},
          {"0123", "12"},
          {"Tools:1042", "0"}},
         {}},
        {"0.5",
         false, // not rounded to 0: UPC, not description
         {{"00123", "12"},
          {"12.5", "0"},
          {"ABC-1", "0"},
          {"99999999999", "0"},
          {"0123", "12"},
          {"Tools:1042", "0"}},
         {}},
        {"1.4",
         false, // not rounded to 1: UPC, not item number
         {{"00123", "12"},
          {"12.5", "0"},
          {"ABC-1", "0"},
          {"99999999999", "0"},
          {"0123", "12"},
          {"Tools:1042", "0"}},
         {}},
    };
    for (const Case& c : cases) {
        exec("delete from Brimwell");
        for (const char* name : {"00123", "12.5", "ABC-1", "99999999999", "0123", "Tools:1042"})
            stageLine("x", "d", name, QString("Hardware:") + name);
        op = ScriptedOperator();
        session.settings.ITEM_VALIDATE = c.mode;
        session.settings.WARNING_ITEM = c.warnings;
        validate();
        EXPECT_EQ(rows("select Item_Name, Item_Number from Brimwell order by id"), c.expected)
            << c.mode;
        QList<Box> expected{{Box::Question, question, "Validate"}};
        expected << c.warningBoxes << Box{Box::Inform, "End of Validation", "Validate"};
        EXPECT_EQ(op.boxes(), expected) << c.mode;
    }
}

TEST_F(ValidateItemsTest, ItemNumbersAreReadByTheLocaleOnly)
{
    const LocaleScope scope(german());
    addItem(12, "b");
    addItem(1042, "c");
    for (const char* name : {"12,5", "1.042", "12.5"})
        stageLine("x", "d", name, QString("Hardware:") + name);
    session.settings.ITEM_VALIDATE = "1";
    session.settings.WARNING_ITEM = true;
    validate();
    EXPECT_EQ(rows("select Item_Name, Item_Number from Brimwell order by id"),
              (QList<QStringList>{{"12,5", "12"}, {"1.042", "1042"}, {"12.5", "0"}}));
    EXPECT_EQ(op.boxes(),
              (QList<Box>{{Box::Question, question, "Validate"},
                          {Box::Inform, "Non-numeric Item Number: Hardware:12.5", "12.5"},
                          {Box::Inform, "End of Validation", "Validate"}}));
}

TEST_F(ValidateItemsTest, EmptyStagingWithAndWithoutInventory)
{
    validate();
    EXPECT_EQ(op.boxTexts(), (QStringList{question, "End of Validation"}));
    op = ScriptedOperator();
    session.settings.PROCESS_INVENTORY = true;
    validate();
    EXPECT_EQ(op.boxTexts(),
              (QStringList{question, "Sales Validation Complete - Begin Inventory Validation",
                           "End of Validation"}));
}

TEST_F(ValidateItemsTest, NoChangesNothing)
{
    addCustomer(1, "A");
    stageLine("A", "x");
    op.answerNo();
    validateItems(*ctx);
    EXPECT_EQ(rows(numbers), (QList<QStringList>{{"A", "0", "0"}}));
    EXPECT_EQ(op.boxes().size(), 1);
}

TEST_F(ValidateItemsTest, InventoryItemsAreMatchedToo)
{
    session.settings.PROCESS_INVENTORY = true;
    session.settings.WARNING_ITEM = true;
    addItem(900, "O'Brien's glue");
    stageItem("o'brien's GLUE", "Glue");
    stageItem("Missing", "Nope");
    validate();
    EXPECT_EQ(rows("select Item_Description, Item_Number from QB_Inventory order by id"),
              (QList<QStringList>{{"o'brien's GLUE", "900"}, {"Missing", "0"}}));
    EXPECT_EQ(op.statuses().mid(op.statuses().size() - 2),
              (QStringList{"o'brien's GLUE", "Missing"}));

    exec("delete from QB_Inventory");
    addItem(1042, "numbered");
    stageItem("d", "1042");
    stageItem("d", "Hammer", "Tools:Hammer");
    session.settings.ITEM_VALIDATE = "1";
    op = ScriptedOperator();
    validate();
    EXPECT_EQ(rows("select Item_Name, Item_Number from QB_Inventory order by id"),
              (QList<QStringList>{{"1042", "1042"}, {"Hammer", "0"}}));
    EXPECT_EQ(op.boxes()[2], (Box{Box::Inform, "Non-numeric Item Number: Tools:Hammer", "Hammer"}));
}

TEST_F(ValidateItemsTest, MissingKelvoraFileOrTableFailsNamingTheFile)
{
    stageLine("A", "x");
    kelvora->execute("drop table inventory");
    try {
        validate();
        FAIL() << "a missing table must fail";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.description().contains("The table inventory is missing"))
            << error.description().toStdString();
        EXPECT_TRUE(error.description().contains(kelvora->location()));
    }
    if (kelvoraOnServer())
        GTEST_SKIP() << "The rest removes Kelvora's file.";
    kelvora.reset();
    ASSERT_TRUE(QFile::remove(path("kelvora/torvex.mdb")));
    try {
        validate();
        FAIL() << "a missing file must fail";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.description().contains("torvex.mdb was not found"))
            << error.description().toStdString();
    }
    EXPECT_FALSE(QFile::exists(path("kelvora/torvex.mdb")));
    EXPECT_EQ(rows(numbers), (QList<QStringList>{{"A", "0", "0"}}));
}

TEST_F(ValidateItemsTest, NothingStagedNeedsNoKelvoraFile)
{
    if (kelvoraOnServer())
        GTEST_SKIP() << "Removes Kelvora's file.";
    kelvora.reset();
    ASSERT_TRUE(QFile::remove(path("kelvora/torvex.mdb")));
    exec("insert into QB_Inventory (Item_Name) values ('staged, but not looked at')");
    for (const bool inventory : {false, true}) {
        if (inventory)
            exec("delete from QB_Inventory");
        session.settings.PROCESS_INVENTORY = inventory;
        op = ScriptedOperator();
        validate();
        EXPECT_EQ(op.boxes().last(), (Box{Box::Inform, "End of Validation", "Validate"}))
            << inventory;
    }
    EXPECT_FALSE(QFile::exists(path("kelvora/torvex.mdb")));
}

TEST_F(ValidateItemsTest, UpcColumnIsNeededOnlyInUpcMode)
{
    addCustomer(7, "A");
    addItem(1042, "hammer");
    kelvora->execute("alter table inventory drop column upc_number");
    stageLine("A", "hammer", "1042");
    for (const char* mode : {"0", "1"}) {
        session.settings.ITEM_VALIDATE = mode;
        exec("update Brimwell set C_Number = 0, Item_Number = 0");
        validate();
        EXPECT_EQ(rows(numbers), (QList<QStringList>{{"A", "7", "1042"}})) << mode;
    }
    session.settings.ITEM_VALIDATE = "2";
    try {
        validate();
        FAIL() << "UPC mode needs upc_number";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.description(),
                  "The column upc_number is missing from the table inventory of the database " +
                      kelvora->location() + ".");
    }
}

TEST_F(ValidateItemsTest, LinesSharingAKeyOrHoldingNullsGetWhatEachGetsAlone)
{
    addCustomer(101, "Acme");
    addItem(501, "Hammer");
    addItem(503, ""); // a null description reads as this empty one
    struct Line {
        QVariant customer, description, customerNumber, itemNumber;
        QStringList expected; // C_Number, Item_Number; a null as "null"
    };
    const QVariant null;
    const Line lines[] = {
        {"Acme", "Hammer", 0, 0, {"101", "501"}},
        {"ACME", "hammer", 0, 0, {"101", "501"}},     // other texts, the same keys
        {"Acme", "Hammer", 101, 501, {"101", "501"}}, // already right
        {"Acme", "Hammer", 9, 9, {"101", "501"}},     // wrong before
        {null, "Hammer", null, null, {"0", "501"}},   // the null number found nothing: 0
        {"Acme", null, null, null, {"101", "503"}},
        {null, "nothing", null, null, {"null", "null"}}, // nothing found: untouched
        {"", "nothing", 3, 4, {"3", "4"}},
        {"Nobody", "Hammer", 7, null, {"7", "501"}},
        {"Nobody", "nothing", 7, 8, {"7", "8"}},
    };
    QList<QStringList> expected;
    for (const Line& line : lines) {
        exec("insert into Brimwell (C_Name, Item_Description, C_Number, Item_Number, Quantity) "
             "values (?, ?, ?, ?, 1)",
             {line.customer, line.description, line.customerNumber, line.itemNumber});
        expected << line.expected;
    }
    validate();
    EXPECT_EQ(rows("select coalesce(cast(C_Number as text), 'null'), coalesce(cast(Item_Number as "
                   "text), 'null') "
                   "from Brimwell order by id"),
              expected);
    EXPECT_EQ(op.statuses().size(), std::size(lines) + 1);
}

// A null customer name reads as the empty one, as a null description does,
// whether or not a line with the empty name is staged beside it.
TEST_F(ValidateItemsTest, ANullCustomerNameGetsTheNumberOfTheEmptyOne)
{
    addCustomer(101, "Acme");
    addCustomer(102, "");
    addItem(501, "Hammer");
    const QVariant null;
    const QVariantList cases[] = {
        {null},
        {null, "", "Acme"},
    };
    for (const QVariantList& names : cases) {
        exec("delete from Brimwell");
        QList<QStringList> expected;
        for (const QVariant& name : names) {
            exec(
                "insert into Brimwell (C_Name, Item_Description, Quantity) values (?, 'Hammer', 1)",
                {name});
            expected << QStringList{name == QVariant("Acme") ? "101" : "102", "501"};
        }
        op = ScriptedOperator();
        validate();
        EXPECT_EQ(rows("select C_Number, Item_Number from Brimwell order by id"), expected)
            << names.size() << " lines";
    }
}

TEST_F(ValidateItemsTest, EveryLineOfANonNumericItemWarnsWithItsOwnFullName)
{
    addItem(12, "b");
    session.settings.ITEM_VALIDATE = "1";
    session.settings.WARNING_ITEM = true;
    stageLine("x", "d", "ABC", "Hardware:ABC");
    stageLine("x", "d", "12", "Hardware:12");
    stageLine("x", "d", "ABC", "Tools:ABC");
    stageLine("x", "d", "12.0", "Hardware:12.0");
    validate();
    EXPECT_EQ(rows("select Item_Name, Item_Number from Brimwell order by id"),
              (QList<QStringList>{{"ABC", "0"}, {"12", "12"}, {"ABC", "0"}, {"12.0", "12"}}));
    EXPECT_EQ(op.boxes(), (QList<Box>{{Box::Question, question, "Validate"},
                                      {Box::Inform, "Non-numeric Item Number: Hardware:ABC", "ABC"},
                                      {Box::Inform, "Non-numeric Item Number: Tools:ABC", "ABC"},
                                      {Box::Inform, "End of Validation", "Validate"}}));
}

TEST_F(ValidateItemsTest, UpcThatIsNoNumberIsNeverMatchedByUpc)
{
    session.settings.ITEM_VALIDATE = "2";
    session.settings.PROCESS_INVENTORY = true;
    struct Case {
        QVariant upc; // as Kelvora holds it
        const char* itemName;
        const char* itemNumber; // what the line and the inventory item get
    };
    const Case cases[] = {
        {"N/A", "0", "0"},         {"", "000", "0"},           {" ", "0", "0"},
        {QVariant(), "0", "0"},    {"012345", "12345", "700"}, // a number as text is a number
        {0.0, "000", "700"},                                   // and 0 a UPC like any other
        {12345.0, "12345", "700"},
    };
    for (const Case& c : cases) {
        if (numberColumnRefuses(c.upc))
            continue;
        const std::string what = c.upc.toString().toStdString() + " / " + c.itemName;
        kelvora->execute("delete from inventory");
        exec("delete from Brimwell");
        exec("delete from QB_Inventory");
        addItem(700, "upc item", c.upc);
        stageLine("x", "d", c.itemName);
        stageItem("d", c.itemName);
        op = ScriptedOperator();
        validate();
        EXPECT_EQ(rows("select Item_Number from Brimwell"), (QList<QStringList>{{c.itemNumber}}))
            << what;
        EXPECT_EQ(rows("select Item_Number from QB_Inventory"),
                  (QList<QStringList>{{c.itemNumber}}))
            << what;
    }
}
