// Responses laid out as QuickBooks writes them (fixtures/responses, see the
// README there), each run through the command an office runs on it.
#include "CannedQuickBooks.h"
#include "StagingFixture.h"
#include "import/ImportData.h"
#include "import/RetrieveCommands.h"

#include <QFile>

using namespace halvane;
using namespace halvane::testing;

namespace {

// Reads from the resources built into the test program. A missing name throws, which fails the
// test at once instead of passing an empty response on to the command.
QString referenceResponse(const char* name)
{
    QFile file(QStringLiteral(":/responses/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("no reference response ") + name);
    return QString::fromUtf8(file.readAll());
}

// Gives the import the same signature as the other commands in the table by fixing its dates and
// dropping its return value. The dates span the days of the sales expected below, 12/14 to 12/16.
void importToday(CommandContext& ctx)
{
    importData(ctx, QStringLiteral("12/14/2026"), QStringLiteral("12/16/2026"));
}

// The columns stand in the order in which stagedLine lists its values; change both together.
// Ordering by id gives the order of staging.
const QString salesLines = QStringLiteral(
    "select TxnLineID, Invoice_Date, Invoice_Ref, C_Name, Item_Description, Quantity, Price, "
    "Full_Name from Brimwell order by id");

// Starts with a space because a case puts the number in front of it, and fits only numbers above
// one, as its wording is plural.
const QString kitsLeftOut =
    QStringLiteral(" lines inside item groups were not staged; to stage them, turn on "
                   "\"Stage Item Group Lines\" in Settings.");

const QString oldMillMissing = QStringLiteral(
    "The query request has not been fully completed. There was a required element (\"Old "
    "Mill\") that could not be found in QuickBooks.");

// A staged line's identity, sale, customer, description, quantity, price and item.
QStringList stagedLine(const char* id, const char* date, const char* ref, const char* customer,
                       const char* desc, const char* quantity, const char* rate, const char* item)
{
    // The customer and the description are read as UTF-8, so names such as Café Élan compare
    // correctly.
    return {id,       date, ref, QString::fromUtf8(customer), QString::fromUtf8(desc),
            quantity, rate, item};
}

} // namespace

TEST_F(StagingFixture, ReferenceResponsesAreStagedAndShownAsTheyShouldBe)
{
    // Three lines inside an item group. They are expected only where a case stages group lines,
    // and then between the plain lines, not after them.
    const QList<QStringList> soldKit{
        stagedLine("1A7-1767196800", "2026-12-14", "1412", "Corner's Deli", "Claw Hammer 16 oz",
                   "1", "12.5", "Hardware:Tools:Hammer"),
        stagedLine("1A8-1767196800", "2026-12-14", "1412", "Corner's Deli", "Screwdriver Set 6 pc",
                   "1", "18.99", "Hardware:Tools:Screwdriver Set"),
        stagedLine("1A9-1767196800", "2026-12-14", "1412", "Corner's Deli",
                   "Tape Measure 25' Locking", "1", "19.48", "Hardware:Tools:Tape Measure")};
    // The same three items from a credit memo, hence the quantities of -1 with prices that stay
    // positive.
    const QList<QStringList> returnedKit{
        stagedLine("1B2-1767283200", "2026-12-15", "5004", "Café Élan", "Claw Hammer 16 oz", "-1",
                   "12.5", "Hardware:Tools:Hammer"),
        stagedLine("1B3-1767283200", "2026-12-15", "5004", "Café Élan", "Screwdriver Set 6 pc",
                   "-1", "18.99", "Hardware:Tools:Screwdriver Set"),
        stagedLine("1B4-1767283200", "2026-12-15", "5004", "Café Élan", "Tape Measure 25' Locking",
                   "-1", "19.48", "Hardware:Tools:Tape Measure")};
    const QStringList hammerSold =
        stagedLine("1A5-1767196800", "2026-12-14", "1412", "Corner's Deli", "Claw Hammer 16 oz",
                   "2", "12.5", "Hardware:Tools:Hammer");
    // The description keeps its asterisk, and a quantity that is not whole is staged as it stands.
    const QStringList birdSeedSold =
        stagedLine("1AA-1767196800", "2026-12-14", "1412", "Corner's Deli",
                   "Wild Bird Seed Mix 20 lb*", "1.5", "16.66", "Pet Supplies:Bird Seed");
    // A line without an item is staged with an empty item name.
    const QStringList suppliesWithoutItem = stagedLine(
        "1AC-1767196800", "2026-12-14", "1412", "Corner's Deli", "Shop supplies", "1", "0.5", "");
    const QStringList hammerReturned =
        stagedLine("1B5-1767283200", "2026-12-15", "5004", "Café Élan", "Claw Hammer 16 oz", "-1",
                   "12.5", "Hardware:Tools:Hammer");
    const QStringList hammersSold =
        stagedLine("1C1-1767369600", "2026-12-16", "INV-1418", "Corner's Deli", "Claw Hammer 16 oz",
                   "3", "12.5", "Hardware:Tools:Hammer");
    // QuickBooks' warning is shown with its own title and icon, and the import goes on to its
    // usual final box.
    const Box warning{Box::Inform, oldMillMissing, "Warning from QuickBooks",
                      MessageIcon::Exclamation};
    const auto done = [](const QString& text, const char* title = "Get Items") {
        return Box{Box::Inform, text, QString::fromLatin1(title)};
    };

    // A plain function pointer is enough here, as each command takes nothing but the context.
    struct Case {
        const char* response;
        void (*command)(CommandContext&);
        bool stageGroupLines;
        QString staged; // the query whose rows the command leaves
        QList<QStringList> rows;
        QList<Box> boxes;
    };
    // The first two cases run one response with the setting off and on: 4 lines staged with 6
    // inside groups left out, then 4 + 6 = 10 staged. In warn-without-records.xml a warning does
    // not keep the returned hammer from being staged. The last three cases run one response
    // through three commands, each of which must take only its own part. The expected customer row
    // holds 25 characters of address and 2 of state.
    const Case cases[] = {
        {"kits-beside-plain-lines.xml",
         importToday,
         false,
         salesLines,
         {hammerSold, birdSeedSold, suppliesWithoutItem, hammerReturned},
         {done("Processing complete. 4 lines processed. 6" + kitsLeftOut)}},
        {"kits-beside-plain-lines.xml",
         importToday,
         true,
         salesLines,
         {hammerSold, soldKit[0], soldKit[1], soldKit[2], birdSeedSold, suppliesWithoutItem,
          returnedKit[0], returnedKit[1], returnedKit[2], hammerReturned},
         {done("Processing complete. 10 lines processed.")}},
        {"nothing-found.xml",
         importToday,
         false,
         salesLines,
         {},
         {done("Processing complete. 0 lines processed.")}},
        {"warn-with-records.xml",
         importToday,
         false,
         salesLines,
         {hammersSold},
         {warning, done("Processing complete. 1 lines processed.")}},
        {"warn-without-records.xml",
         importToday,
         false,
         salesLines,
         {hammerReturned},
         {warning, done("Processing complete. 1 lines processed. 3" + kitsLeftOut)}},
        {"several-responses.xml",
         importToday,
         false,
         salesLines,
         {hammersSold},
         {done("Processing complete. 1 lines processed.")}},
        {"several-responses.xml",
         retrieveCustomers,
         false,
         "select c_name, c_address, c_city, c_state, c_zip from QB_Customers",
         {{"Café Élan", "4510 Boulevard Saint-Laur", "Montréal", "Qu", "H2T 1R2"}},
         {done("Processing complete. 1 customers processed.", "Get Customers")}},
        {"several-responses.xml",
         getInventoryOnHand,
         false,
         "select Item_Description, Full_Name, Item_Name, Quantity_OnHand from QB_Inventory",
         {{"Wild Bird Seed Mix 20 lb*", "Pet Supplies:Bird Seed", "Pet Supplies:Bird Seed", "18"}},
         {done("Processing complete. 1 items processed.", "Get Inventory")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.response) + (c.stageGroupLines ? ", group lines staged" : ""));
        // The commands write to different tables, so all three are emptied. A staged line left
        // from the case before would also bring up the clearing question, for which no answer is
        // scripted.
        exec("delete from Brimwell");
        exec("delete from QB_Customers");
        exec("delete from QB_Inventory");
        op = ScriptedOperator();
        // The session lasts through all cases, so the setting is written each time and not only
        // where it is on.
        session.settings.STAGE_GROUP_LINES = c.stageGroupLines;
        ctx->newRequestProcessor = cannedQuickBooks(referenceResponse(c.response));
        c.command(*ctx);
        EXPECT_EQ(rows(c.staged), c.rows);
        // Whole boxes are compared in order, so a wrong title or icon, or a warning shown after
        // the count, fails as well.
        EXPECT_EQ(op.boxes(), c.boxes);
    }
}
