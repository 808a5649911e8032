// Validate items with matches the operator remembered: applied only where the
// mode finds nothing, compared as the mode compares, stale ones reported once.
#include "KelvoraFixture.h"
#include "data/MatchTable.h"
#include "validate/MatchMemory.h"
#include "validate/ValidateItems.h"

using namespace halvane;
using namespace halvane::testing;

namespace {

const QString question = QStringLiteral("OK to validate items/customers ?");
const QString numbers =
    QStringLiteral("select C_Name, C_Number, Item_Number from Brimwell order by id");

class RememberedMatchTest : public KelvoraFixture {
protected:
    // Settings as a new workspace has them, on this test's Kelvora file.
    Settings freshSettings() const
    {
        Settings settings;
        settings.PM_PATH = session.settings.PM_PATH;
        return settings;
    }
    void validate()
    {
        op = ScriptedOperator();
        op.answerYes();
        validateItems(*ctx);
    }
    // A row as another tool would write it: straight into the table.
    void addMatch(const char* kind, const QString& mode, const QString& qbText, qint64 number)
    {
        exec("insert into QB_Match (kind, mode, qb_text, kelvora_number, made_at) values (?, ?, ?, "
             "?, '')",
             {kind, mode, qbText, number});
    }
};

} // namespace

TEST_F(RememberedMatchTest, KeysCompareAsTheModeCompares)
{
    addCustomer(301, "Kelvora customer");
    addItem(501, "Kelvora item", 9);
    struct Case {
        const char* kind;
        const char* mode;
        QString remembered;
        QString staged;
        bool applies;
    };
    const Case cases[] = {
        {"C", "0", "Corner's Deli", "CORNER'S DELI", true},
        {"C", "0", "Caf\u00e9 \u00c9lan", "CAF\u00c9 \u00e9LAN", true},
        {"C", "0", "Cafe Elan", "Caf\u00e9 \u00c9lan", false}, // accents are not letter case
        {"C", "0", "Corner Deli", "Corner Deli ", false},
        {"C", "1", "555-1234", "  555-1234 ", true},
        {"C", "1", "555-1234", "5551234", false},
        {"I", "0", "Widget 10mm", "WIDGET 10MM", true},
        {"I", "1", "123", "00123", true},
        {"I", "1", "123", "122.6", true},
        {"I", "2", "123", "00123", true},
        {"I", "2", "123", "122.6", false},
        {"I", "7", "12.5", "12.50", true},  // any item setting but 0 and 1 is UPC
        {"I", "1", "ABC-1", "ABC-1", true}, // no number: the text as staged
        {"I", "1", "ABC-1", "abc-1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QString("%1 %2 %3 / %4").arg(c.kind, c.mode, c.remembered, c.staged).toStdString());
        exec("delete from Brimwell");
        exec("delete from QB_Match");
        const bool customer = QLatin1String(c.kind) == QLatin1String("C");
        (customer ? session.settings.CUST_VALIDATE : session.settings.ITEM_VALIDATE) = c.mode;
        addMatch(c.kind, c.mode, c.remembered, customer ? 301 : 501);
        if (customer)
            stageLine(c.staged, "nothing");
        else
            stageLine("nobody", c.staged, c.staged);
        validate();
        EXPECT_EQ(rows("select C_Number + Item_Number from Brimwell"),
                  (QList<QStringList>{{c.applies ? (customer ? "301" : "501") : "0"}}));
        session.settings = freshSettings();
    }
}

TEST_F(RememberedMatchTest, RememberedMatchAppliesOnlyWhereTheModeFindsNothing)
{
    addCustomer(1, "Acme");
    addCustomer(2, "Acme Holdings");
    addItem(10, "Claw hammer");
    addItem(11, "Hammer, claw");
    rememberMatch(staging->database(), session.settings, MatchKind::Customer, "acme", 2);
    rememberMatch(staging->database(), session.settings, MatchKind::Customer, "ACME INC", 2);
    rememberMatch(staging->database(), session.settings, MatchKind::Item, "claw hammer", 11);
    rememberMatch(staging->database(), session.settings, MatchKind::Item, "Hammer 16oz", 11);
    // A match made under another mode does not apply.
    addMatch("C", "1", "Nobody", 1);
    stageLine("Acme", "Claw Hammer");     // the mode finds both
    stageLine("Acme Inc", "Hammer 16OZ"); // the remembered matches supply both
    stageLine("Nobody", "Unknown", {}, {}, 5, 6);
    validate();
    EXPECT_EQ(
        rows(numbers),
        (QList<QStringList>{{"Acme", "1", "10"}, {"Acme Inc", "2", "11"}, {"Nobody", "5", "6"}}));
    EXPECT_EQ(op.boxes(), (QList<Box>{{Box::Question, question, "Validate"},
                                      {Box::Inform, "End of Validation", "Validate"}}));
    EXPECT_EQ(rows("select kind, mode, qb_text, kelvora_number, length(made_at) from QB_Match "
                   "order by id"),
              (QList<QStringList>{{"C", "0", "acme", "2", "19"},
                                  {"C", "0", "ACME INC", "2", "19"},
                                  {"I", "0", "claw hammer", "11", "19"},
                                  {"I", "0", "Hammer 16oz", "11", "19"},
                                  {"C", "1", "Nobody", "1", "0"}}));
}

TEST_F(RememberedMatchTest, NonNumericItemNameStillWarnsAndThenTakesItsRememberedMatch)
{
    session.settings.ITEM_VALIDATE = "1";
    session.settings.WARNING_ITEM = true;
    addItem(1042, "Hammer");
    rememberMatch(staging->database(), session.settings, MatchKind::Item, "Hammer", 1042);
    stageLine("x", "d", "Hammer", "Tools:Hammer");
    validate();
    EXPECT_EQ(rows("select Item_Number from Brimwell"), (QList<QStringList>{{"1042"}}));
    EXPECT_EQ(op.boxes(),
              (QList<Box>{{Box::Question, question, "Validate"},
                          {Box::Inform, "Non-numeric Item Number: Tools:Hammer", "Hammer"},
                          {Box::Inform, "End of Validation", "Validate"}}));
}

TEST_F(RememberedMatchTest, StaleMatchIsNotAppliedAndIsReportedOnceForTheWholeCommand)
{
    session.settings.PROCESS_INVENTORY = true;
    addCustomer(1, "Someone");
    addItem(10, "Something");
    addMatch("C", "0", "Corner Deli", 77);
    addMatch("I", "0", "Widget 10mm", 88);
    addMatch("I", "0", "Gadget", 10);
    for (int i = 0; i < 3; ++i)
        stageLine("Corner Deli", "Widget 10mm", {}, {}, 4, 5);
    stageLine("Someone", "gadget");
    stageItem("WIDGET 10MM", "W");
    stageItem("Gadget", "G");
    validate();
    EXPECT_EQ(rows(numbers), (QList<QStringList>{{"Corner Deli", "4", "5"},
                                                 {"Corner Deli", "4", "5"},
                                                 {"Corner Deli", "4", "5"},
                                                 {"Someone", "1", "10"}}));
    EXPECT_EQ(rows("select Item_Number from QB_Inventory order by id"),
              (QList<QStringList>{{"0"}, {"10"}}));
    const QString stale = "These remembered matches name numbers that Kelvora no longer holds, so "
                          "they were not used:\n\n"
                          "Customer \"Corner Deli\" was matched to Kelvora number 77\n"
                          "Item \"Widget 10mm\" was matched to Kelvora number 88\n\n"
                          "Their lines keep the numbers they had. Open Utilities, Match "
                          "Unmatched\u2026, forget these matches "
                          "on the Remembered tab and match the lines again.";
    EXPECT_EQ(op.boxes(),
              (QList<Box>{{Box::Question, question, "Validate"},
                          {Box::Inform, "Sales Validation Complete - Begin Inventory Validation",
                           "Validate"},
                          {Box::Inform, stale, "Validate"},
                          {Box::Inform, "End of Validation", "Validate"}}));
}

TEST_F(RememberedMatchTest, ForgottenMatchNoLongerApplies)
{
    addCustomer(3, "Corner's Deli");
    rememberMatch(staging->database(), session.settings, MatchKind::Customer, "Corner Deli", 3);
    rememberMatch(staging->database(), session.settings, MatchKind::Customer, "Other Deli", 3);
    const QList<RememberedMatch> remembered =
        rememberedMatches(staging->database(), MatchKind::Customer);
    ASSERT_EQ(remembered.size(), 2);
    EXPECT_EQ(remembered[0].qbText, "Other Deli"); // newest first
    forgetMatch(staging->database(), remembered[1].id);
    stageLine("Corner Deli", "x");
    stageLine("Other Deli", "x");
    validate();
    EXPECT_EQ(rows(numbers),
              (QList<QStringList>{{"Corner Deli", "0", "0"}, {"Other Deli", "3", "0"}}));
}

TEST_F(RememberedMatchTest, MatchOfNoModeIsNeverUsed)
{
    addCustomer(301, "Kelvora customer");
    addItem(501, "Kelvora item", 9);
    struct Case {
        const char* kind;
        QString mode; // as another tool wrote it
        const char* setting;
        bool applies;
    };
    const Case cases[] = {
        {"C", "", "0", false},
        {"C", " ", "0", false},
        {"C", "Name", "0", false},
        {"C", "N/A", "1", false},
        {"I", "", "0", false},
        {"I", "", "2", false},
        {"I", "UPC", "2", false},
        {"I", "x", "1", false},
        // A number names the mode it stands for in the settings.
        {"C", "0.0", "0", true},
        {"C", "1", "1", true},
        {"I", "3", "2", true},
        {"I", "1.0", "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 '%2' under %3").arg(c.kind, c.mode, c.setting).toStdString());
        exec("delete from Brimwell");
        exec("delete from QB_Match");
        const bool customer = QLatin1String(c.kind) == QLatin1String("C");
        session.settings.CUST_VALIDATE = customer ? c.setting : "0";
        session.settings.ITEM_VALIDATE = customer ? "0" : c.setting;
        addMatch(c.kind, c.mode, "123", customer ? 301 : 501);
        if (customer)
            stageLine("123", "nothing");
        else
            stageLine("nobody", "123", "123");
        validate();
        EXPECT_EQ(rows("select C_Number + Item_Number from Brimwell"),
                  (QList<QStringList>{{c.applies ? (customer ? "301" : "501") : "0"}}));
        EXPECT_EQ(op.boxes().size(), 2);
    }
}

// Another tool may write the kind letter in either case, padded with blanks.
TEST_F(RememberedMatchTest, KindLetterCountsInEitherCaseAndWithBlanksAround)
{
    addCustomer(3, "Corner's Deli");
    addItem(40, "Claw hammer");
    session.settings.CUST_VALIDATE = "0";
    session.settings.ITEM_VALIDATE = "0";
    struct Case {
        const char* kind;
        qint64 number;
        QStringList numbers; // C_Number, Item_Number of the line afterwards
    };
    const Case cases[] = {
        {"c", 3, {"3", "0"}},    {" C  ", 3, {"3", "0"}}, {"i", 40, {"0", "40"}},
        {"I ", 40, {"0", "40"}}, {"X", 3, {"0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.kind + "'");
        exec("delete from Brimwell");
        exec("delete from QB_Match");
        addMatch(c.kind, "0", "Corner Deli", c.number);
        stageLine("Corner Deli", "Corner Deli");
        validate();
        EXPECT_EQ(rows("select C_Number, Item_Number from Brimwell"),
                  QList<QStringList>{c.numbers});
    }
}

TEST_F(RememberedMatchTest, MatchIsRememberedUnderTheModeInForce)
{
    struct Case {
        const char* customerSetting;
        const char* itemSetting;
        QList<QStringList> stored; // kind, mode
    };
    const Case cases[] = {
        {"0", "0", {{"C", "0"}, {"I", "0"}}},
        {"1.0", "3", {{"C", "1"}, {"I", "2"}}},
        {"x", "0.5", {{"C", "0"}, {"I", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 / %2").arg(c.customerSetting, c.itemSetting).toStdString());
        exec("delete from QB_Match");
        session.settings.CUST_VALIDATE = c.customerSetting;
        session.settings.ITEM_VALIDATE = c.itemSetting;
        rememberMatch(staging->database(), session.settings, MatchKind::Customer, "A", 1);
        rememberMatch(staging->database(), session.settings, MatchKind::Item, "B", 2);
        EXPECT_EQ(rows("select kind, mode from QB_Match order by id"), c.stored);
    }
}

TEST_F(RememberedMatchTest, ForgettingAMatchTakesItsNumberOffTheLinesItCanHaveGiven)
{
    addCustomer(3, "Corner's Deli", "555-0100");
    addItem(40, "Claw hammer", 777);
    struct Case {
        const char* kind;
        QString mode;
        QString remembered;
        QString staged;
        qint64 before;
        qint64 afterForget;
        qint64 afterValidate;
    };
    const Case cases[] = {
        {"C", "0", "Corner Deli", "CORNER DELI", 3, 0, 0},  // the key as the mode compares it
        {"C", "0", "Corner Deli", "Corner Deli", 9, 9, 9},  // a number the match did not give
        {"C", "0", "Corner Deli", "Corner Deli ", 3, 3, 3}, // another key
        {"C", "1", "555-1", " 555-1 ", 3, 0, 0},
        {"C", "0", "Corner's Deli", "corner's deli", 3, 0, 3}, // the mode finds it again
        {"C", "", "Corner Deli", "Corner Deli", 3, 3, 3}, // of no mode: never used, nothing off
        {"I", "0", "Widget", "WIDGET", 40, 0, 0},
        {"I", "0", "Claw Hammer", "claw hammer", 40, 0, 40},
        {"I", "1", "123", "0123", 40, 0, 0},
        {"I", "2", "777", "777.0", 40, 0, 40},
        {"I", "2", "ABC", "ABC", 40, 0, 0},
        {"I", "2", "ABC", "abc", 40, 40, 40},
        {"I", "x", "Widget", "Widget", 40, 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QString("%1 '%2' %3 / %4").arg(c.kind, c.mode, c.remembered, c.staged).toStdString());
        exec("delete from Brimwell");
        exec("delete from QB_Inventory");
        exec("delete from QB_Match");
        const bool customer = QLatin1String(c.kind) == QLatin1String("C");
        session.settings = freshSettings();
        session.settings.PROCESS_INVENTORY = true;
        (customer ? session.settings.CUST_VALIDATE : session.settings.ITEM_VALIDATE) =
            c.mode.isEmpty() ? "0" : c.mode;
        addMatch(c.kind, c.mode, c.remembered, customer ? 3 : 40);
        // The item's key is its description in description mode, its name in the number modes.
        if (customer)
            stageLine(c.staged, "nothing", {}, {}, c.before, 0);
        else
            stageLine("nobody", c.staged, c.staged, {}, 0, c.before);
        if (!customer) {
            stageItem(c.staged, c.staged);
            exec("update QB_Inventory set Item_Number = ?", {c.before});
        }
        const QString number =
            customer ? "select C_Number from Brimwell" : "select Item_Number from Brimwell";
        const QList<RememberedMatch> remembered = rememberedMatches(
            staging->database(), customer ? MatchKind::Customer : MatchKind::Item);
        ASSERT_EQ(remembered.size(), 1);
        forgetMatchAndItsNumbers(staging->database(), remembered[0]);
        EXPECT_EQ(count("QB_Match"), 0);
        EXPECT_EQ(rows(number), (QList<QStringList>{{QString::number(c.afterForget)}}));
        if (!customer) {
            EXPECT_EQ(rows("select Item_Number from QB_Inventory"),
                      (QList<QStringList>{{QString::number(c.afterForget)}}));
        }
        validate();
        EXPECT_EQ(rows(number), (QList<QStringList>{{QString::number(c.afterValidate)}}));
    }
}

TEST_F(RememberedMatchTest, LinesOfAForgottenMatchAreUnmatchedAfterTheNextValidation)
{
    addCustomer(3, "Corner's Deli");
    addItem(40, "Claw hammer");
    stageLine("Corner Deli", "Hammer 16oz");
    stageLine("Corner Deli", "Hammer 16oz");
    stageLine("Corner's Deli", "Claw hammer");
    rememberMatch(staging->database(), session.settings, MatchKind::Customer, "Corner Deli", 3);
    rememberMatch(staging->database(), session.settings, MatchKind::Item, "Hammer 16oz", 40);
    validate();
    EXPECT_EQ(rows(numbers), (QList<QStringList>{{"Corner Deli", "3", "40"},
                                                 {"Corner Deli", "3", "40"},
                                                 {"Corner's Deli", "3", "40"}}));
    for (const MatchKind kind : {MatchKind::Customer, MatchKind::Item})
        forgetMatchAndItsNumbers(staging->database(),
                                 rememberedMatches(staging->database(), kind).first());
    validate();
    // Export sends only lines with both numbers: the forgotten ones stay behind.
    EXPECT_EQ(rows(numbers), (QList<QStringList>{{"Corner Deli", "0", "0"},
                                                 {"Corner Deli", "0", "0"},
                                                 {"Corner's Deli", "3", "40"}}));
}

TEST_F(RememberedMatchTest, ItsCountsSayWhatTheLinesHoldAndWhichMatchedThroughMemory)
{
    addCustomer(1, "Acme");
    addItem(10, "Claw hammer");
    rememberMatch(staging->database(), session.settings, MatchKind::Item, "Hammer 16oz", 10);
    stageLine("Acme", "Claw Hammer");   // the mode finds both
    stageLine("Acme", "Hammer 16oz");   // the item through a remembered match
    stageLine("Acme", "Hammer 16oz");   // again: one line each
    stageLine("Nobody", "Claw Hammer"); // no customer
    stageLine("Acme", "Unknown");       // no item
    stageLine("Nobody", "Unknown");     // neither
    validate();
    EXPECT_EQ(ctx->outcome.summary.toStdString(),
              "3 lines matched of 6 staged, 2 without a Kelvora customer, 2 without a Kelvora "
              "item; 2 through remembered matches.");
    EXPECT_EQ(ctx->outcome.attention.join('|').toStdString(), "3 lines of 6 staged not matched");
}
