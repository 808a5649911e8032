/*
 * Calls the workspace library directly, makes workspaces in temporary folders and reads them back
 * by SQL, through StagingStore and by XPath over the company file. Tests of the sample's content
 * share one ready-made workspace from sharedWorkspace(), which they only read, so nothing here may
 * write to it. Tests of refusals turn the thrown Failure into text with failureOf and then check
 * that the folder is as it was. The matching checks rebuild the staged form of a name with
 * matchKey and compare what finds no partner with the library's own list of misses.
 */
#include "WorkspaceSupport.h"

#include "core/Errors.h"
#include "core/Text.h"
#include "data/Database.h"
#include "data/StagingStore.h"
#include "workspace/ReportFiles.h"
#include "workspace/SalesSample.h"
#include "workspace/SampleCompany.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;
using workspace::WorkspaceOptions;

namespace {

// Gives a marker text rather than an empty one when nothing is thrown, so that a missing refusal
// reads clearly in the test output. Exceptions other than Failure pass through and fail the test.
QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Failure& failure) {
        return failure.description();
    }
    return QStringLiteral("<no failure>");
}

// Takes the first column of every row as text; NULL comes out as an empty string. Each call opens
// the file anew.
QStringList column(const QString& databasePath, const QString& sql)
{
    Database database(databasePath);
    Statement query = database.prepare(sql).run();
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values;
}

// What Halvane stages of a QuickBooks name or description, upper-cased as the
// matching compares it.
QString matchKey(const QString& text)
{
    // Blanks go first so that they use up none of the 30 characters. Upper-casing comes last
    // because it can lengthen a text: a sharp s becomes SS.
    return leftChars(trimmedBlanks(text), 30).toUpper();
}

// Kelvora's values are upper-cased but not shortened, so one longer than 30 characters can never
// equal a match key.
QSet<QString> upperCased(const QStringList& values)
{
    QSet<QString> result;
    for (const QString& value : values)
        result.insert(value.toUpper());
    return result;
}

// The distinct texts whose match key Kelvora does not hold, sorted.
QStringList unmatched(const pugi::xpath_node_set& nodes, const char* child,
                      const QSet<QString>& kelvora)
{
    // A set, because one customer stands on many invoices and one item on many lines. It keeps the
    // full text, not the key, since the documented misses are written in full.
    QSet<QString> result;
    for (const pugi::xpath_node& node : nodes) {
        const QString text = textOf(node.node(), child);
        if (!kelvora.contains(matchKey(text)))
            result.insert(text);
    }
    QStringList list(result.begin(), result.end());
    // The set's order is not defined, so without sorting the comparisons would fail at random.
    list.sort();
    return list;
}

// Takes its list by value, which leaves the caller's misses in their own order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Begins with a slash because it is appended straight to the workspace folder's path.
const QString kelvoraFile = QStringLiteral("/kelvora/torvex.mdb");

} // namespace

TEST(Workspace, StagingDatabaseHoldsTheSettingsRow)
{
    // Both values are tried, so a setting that ignores the option fails in one of the two rounds.
    for (const bool processInventory : {true, false}) {
        QTemporaryDir dir;
        WorkspaceOptions options = fixedOptions();
        options.processInventory = processInventory;
        workspace::createWorkspace(dir.path(), options);

        StagingStore staging(dir.filePath(QStringLiteral("brimwell.mdb")));
        // Settings are compared as a whole, which makes every field below part of the expected
        // result.
        Settings expected;
        expected.PM_PATH = QStringLiteral("kelvora\\");
        expected.DEDUCT_SALES = false;
        expected.PROCESS_INVENTORY = processInventory;
        expected.SELECT_ITEMS = false;
        expected.SELECT_CHARACTER = QStringLiteral("*");
        expected.ITEM_VALIDATE = QStringLiteral("0");
        expected.CUST_VALIDATE = QStringLiteral("0");
        expected.GROUP_SELECT = QString();
        expected.GROUP_LEVELS = 0;
        expected.WARNING_CUSTOMER = true;
        expected.WARNING_ITEM = true;
        EXPECT_EQ(staging.getPath(), expected) << "process inventory " << processInventory;

        // QString treats null and empty as equal, so only SQL can tell that Select_Group is really
        // NULL. With the single row expected, count is 1 and max is 1; an empty text in the column
        // would make max 0.
        Statement row =
            staging.database()
                .prepare(QStringLiteral("select count(*), max(Select_Group is null) from settings"))
                .run();
        ASSERT_TRUE(row.next());
        EXPECT_EQ(row.value(0).toInt(), 1);
        EXPECT_EQ(row.value(1).toInt(), 1);
        for (const char* table : {"Brimwell", "QB_Customers", "QB_Inventory"})
            EXPECT_FALSE(staging.database()
                             .prepare(QStringLiteral("select * from %1").arg(table))
                             .run()
                             .next())
                << table;
    }
}

TEST(Workspace, KelvoraHoldsEveryCustomerAndItemButTheDocumentedOnes)
{
    const QString kelvora = sharedWorkspace() + kelvoraFile;
    const WorkspaceOptions options = fixedOptions();
    const workspace::SampleMisses misses = workspace::sampleMisses();
    EXPECT_TRUE(misses.customersWithoutRow.contains(QStringLiteral("Zephyr Outdoor Outfitters")));

    // The number to subtract is that of customersWithoutRow, not of misses.customers, which lists
    // the customers that fail to match by name.
    EXPECT_EQ(column(kelvora, QStringLiteral("select c_number from customer")).size(),
              options.customers - misses.customersWithoutRow.size());
    EXPECT_EQ(column(kelvora, QStringLiteral("select item_number from inventory")).size(),
              options.items - misses.items.size());
    for (const char* table : {"item_tracking", "cust_sales_history"})
        EXPECT_TRUE(column(kelvora, QStringLiteral("select * from %1").arg(table)).isEmpty());

    // Numbers are numbers, and every customer has its address columns and a phone.
    EXPECT_TRUE(column(kelvora, QStringLiteral("select item_number from inventory where "
                                               "typeof(item_number) <> 'integer' or "
                                               "typeof(upc_number) <> 'real' or "
                                               "typeof(inventory_onhand) <> 'real'"))
                    .isEmpty());
    // Selects the offenders, so no rows means success. NULL needs its own test, since a comparison
    // with '' is not true for it.
    EXPECT_TRUE(column(kelvora, QStringLiteral("select c_number from customer where c_phone is "
                                               "null or c_phone = '' or c_address is null"))
                    .isEmpty());
}

TEST(Workspace, SampleMatchesWhatItWasBuiltToMatch)
{
    pugi::xml_document doc;
    // The node sets below point into this document, so it has to outlive them.
    loadCompany(sharedWorkspace(), doc);
    const QString kelvora = sharedWorkspace() + kelvoraFile;
    const workspace::SampleMisses misses = workspace::sampleMisses();
    // Kept in its original letter case, because the last check needs the exact spelling as well as
    // the upper-cased one.
    const QStringList kelvoraNames = column(kelvora, QStringLiteral("select c_name from customer"));

    const QSet<QString> descriptions =
        upperCased(column(kelvora, QStringLiteral("select description from inventory")));

    const auto customers = records(doc, "CustomerQueryRs", "CustomerRet");
    // Equality works both ways: an undocumented miss fails, and so does a documented one that
    // finds a partner after all.
    EXPECT_EQ(unmatched(customers, "FullName", upperCased(kelvoraNames)), sorted(misses.customers));
    const auto items = records(doc, "ItemInventoryQueryRs", "ItemInventoryRet");
    EXPECT_EQ(unmatched(items, "SalesDesc", descriptions), sorted(misses.items));
    // Every item is sold at least once and lines describe items as the items do.
    const auto lines = doc.select_nodes("//InvoiceLineRet | //CreditMemoLineRet");
    // Comparing with the whole list of misses also shows that each of those items occurs on some
    // line.
    EXPECT_EQ(unmatched(lines, "Desc", descriptions), sorted(misses.items));
    const auto invoices = records(doc, "InvoiceQueryRs", "InvoiceRet/CustomerRef");
    // Likewise, each customer that does not match must have at least one invoice.
    EXPECT_EQ(unmatched(invoices, "FullName", upperCased(kelvoraNames)), sorted(misses.customers));

    // Matching by phone number, only the customer named by its phone number matches.
    const QSet<QString> phones =
        upperCased(column(kelvora, QStringLiteral("select c_phone from customer")));
    // A list rather than a set, so a second customer with the same number would show as a second
    // entry.
    QStringList byPhone;
    for (const pugi::xpath_node& customer : customers) {
        if (phones.contains(trimmedBlanks(textOf(customer.node(), "FullName"))))
            byPhone << textOf(customer.node(), "FullName");
    }
    EXPECT_EQ(byPhone, QStringList{QStringLiteral("614-555-0188")});

    // Some names match only because matching ignores letter case.
    int caseOnly = 0;
    for (const pugi::xpath_node& customer : customers) {
        // Cut to the staged length, as a longer name could not be found in its full form.
        const QString staged = leftChars(textOf(customer.node(), "FullName"), 30);
        // Adds 1 when the exact spelling is absent but another letter case is present: a staged
        // ACME beside Kelvora's Acme counts, Acme beside Acme does not.
        caseOnly +=
            !kelvoraNames.contains(staged) && kelvoraNames.contains(staged, Qt::CaseInsensitive);
    }
    EXPECT_GT(caseOnly, 0);
}

TEST(Workspace, SameSeedGivesTheSameFilesAndAnotherSeedAnotherCompany)
{
    QTemporaryDir dir;
    const QString again = dir.filePath(QStringLiteral("again"));
    const QString other = dir.filePath(QStringLiteral("other"));
    workspace::createWorkspace(again, fixedOptions());
    WorkspaceOptions otherSeed = fixedOptions();
    otherSeed.seed += 1;
    workspace::createWorkspace(other, otherSeed);

    // The second workspace must equal the shared one in every listed file. The check for emptiness
    // is there because two empty results would compare equal and prove nothing.
    for (const QString& file : workspace::workspaceFiles()) {
        const QByteArray shared = fileBytes(sharedWorkspace() + QLatin1Char('/') + file);
        EXPECT_FALSE(shared.isEmpty()) << file.toStdString();
        EXPECT_EQ(fileBytes(again + QLatin1Char('/') + file), shared) << file.toStdString();
    }

    pugi::xml_document first;
    pugi::xml_document second;
    loadCompany(sharedWorkspace(), first);
    loadCompany(other, second);
    // Collects the names in document order, so the comparison below sees a changed order as a
    // difference too.
    auto names = [](const pugi::xml_document& doc) {
        QStringList result;
        for (const pugi::xpath_node& node : records(doc, "CustomerQueryRs", "CustomerRet"))
            result << textOf(node.node(), "FullName");
        return result;
    };
    EXPECT_NE(names(first), names(second));
    // The seed may change who the customers are, not how many there are.
    EXPECT_EQ(names(second).size(), fixedOptions().customers);
}

TEST(Workspace, RefusesAnExistingWorkspaceUnlessForced)
{
    QTemporaryDir dir;
    workspace::createWorkspace(dir.path(), fixedOptions());
    const QByteArray company = fileBytes(dir.filePath(QStringLiteral("company.qbxml")));
    // A file beside the workspace's own, put there to show that forcing leaves it in place.
    QFile log(dir.filePath(QStringLiteral("qbxml-exchange.log")));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("kept");
    // Closing writes the buffered text out, so the later comparison reads the complete file.
    log.close();

    // With the same seed, an overwrite would produce identical bytes and go unnoticed; the next
    // seed makes it visible.
    WorkspaceOptions otherSeed = fixedOptions();
    otherSeed.seed += 1;
    const QString refusal = failureOf([&] { workspace::createWorkspace(dir.path(), otherSeed); });
    EXPECT_TRUE(refusal.contains(QStringLiteral("already holds a workspace (brimwell.mdb)")))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("--force"))) << refusal.toStdString();
    // The refused call must leave the first company untouched, not merely report the refusal.
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("company.qbxml"))), company);

    otherSeed.force = true;
    workspace::createWorkspace(dir.path(), otherSeed);
    // Forcing replaces the company, while the log checked next keeps its text.
    EXPECT_NE(fileBytes(dir.filePath(QStringLiteral("company.qbxml"))), company);
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("qbxml-exchange.log"))), QByteArray("kept"));
    StagingStore staging(dir.filePath(QStringLiteral("brimwell.mdb")));
    EXPECT_EQ(staging.getPath().PM_PATH, QStringLiteral("kelvora\\"));
}

TEST(Workspace, RefusesAFolderHoldingAnyOfItsFiles)
{
    // One listed file at a time is enough for a refusal, whichever it is.
    for (const QString& file : workspace::workspaceFiles()) {
        QTemporaryDir dir;
        // Opening a file for writing does not create its folder, and torvex.mdb lies inside
        // kelvora.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("kelvora")));
        QFile existing(dir.filePath(file));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("someone's file");
        existing.close();
        EXPECT_TRUE(failureOf([&] {
                        workspace::createWorkspace(dir.path(), fixedOptions());
                    }).contains(QStringLiteral("already holds a workspace")))
            << file.toStdString();
        EXPECT_EQ(fileBytes(dir.filePath(file)), QByteArray("someone's file"));
    }
}

TEST(Workspace, RejectsOptionsThatCannotMakeIt)
{
    struct Case {
        // Spoils one option of an otherwise valid set, so the refusal can only come from that
        // option.
        std::function<void(WorkspaceOptions&)> change;
        const char* message;
    };
    // The two minimums are tried at one below, which ties the limit to the library's own functions
    // instead of to a number written here.
    const Case cases[] = {
        {[](WorkspaceOptions& o) { o.customers = workspace::minimumCustomers() - 1; },
         "--customers must be at least"},
        {[](WorkspaceOptions& o) { o.items = workspace::minimumItems() - 1; },
         "--items must be at least"},
        {[](WorkspaceOptions& o) { o.sales.invoices = 0; }, "--invoices must be at least 1"},
        {[](WorkspaceOptions& o) { o.sales.linesPerInvoice = 0; },
         "--lines-per-invoice must be at least 1"},
        {[](WorkspaceOptions& o) { o.today = QDate(); }, "--today must be a date"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        WorkspaceOptions options = fixedOptions();
        c.change(options);
        // Does not exist yet, and must not afterwards: the options are to be rejected before the
        // folder is made.
        const QString target = dir.filePath(QStringLiteral("new"));
        EXPECT_TRUE(failureOf([&] {
                        workspace::createWorkspace(target, options);
                    }).startsWith(QLatin1String(c.message)))
            << c.message;
        EXPECT_FALSE(QFile::exists(target)) << c.message;
    }
    // The smallest workspace holds every fixed record.
    QTemporaryDir dir;
    // The other side of the limits above: the minimum itself is accepted, along with one invoice
    // of one line.
    WorkspaceOptions smallest = fixedOptions();
    smallest.customers = workspace::minimumCustomers();
    smallest.items = workspace::minimumItems();
    smallest.sales = {1, 1};
    // Compared with the marker text so that an unexpected failure prints its description.
    EXPECT_EQ(failureOf([&] { workspace::createWorkspace(dir.path(), smallest); }),
              QStringLiteral("<no failure>"));
}

TEST(Workspace, CopiesEveryBuiltInReportFile)
{
    const QStringList reports = workspace::reportFileNames();
    // Without this, an empty list of reports would let the loop below pass without checking a
    // file.
    ASSERT_TRUE(reports.contains(QStringLiteral("workspace-test.rpt")));
    for (const QString& name : reports)
        EXPECT_EQ(fileBytes(sharedWorkspace() + QLatin1Char('/') + name),
                  fileBytes(QStringLiteral(":/reports/") + name))
            << name.toStdString();
}

// Workstations that import one company import other transactions of it: the
// sales made with other seeds never give two lines one TxnLineID, which the
// server's record of exported lines would take for the same line.
TEST(Workspace, SalesOfOneCompanyWithOtherSeedsShareNoQuickBooksIdentity)
{
    const QDate today(2026, 12, 15);
    // One company for all rounds, with its own seed 7; only the seed of the sales varies.
    const workspace::SampleCompany company(25, 40, 7, today);
    // Invoice and line ids go into one set, so an invoice id equal to a line id counts as a clash
    // as well.
    QSet<QByteArray> seen;
    // Counts every id handed out. If three were given and two were equal, the set would hold 2
    // against a count of 3, and the last check would fail.
    qsizetype ids = 0;
    // Neighbouring seeds, each asked for 2000 invoices, make 16000 invoice ids before any line is
    // counted.
    for (const quint32 seed : {101u, 102u, 103u, 104u, 105u, 106u, 107u, 108u}) {
        workspace::SalesSample sales(company, workspace::SalesSize{2000, 4}, seed, today);
        for (int i = 0; i < sales.size().invoices; ++i) {
            // Each call moves the sample on to its next invoice, so the loop must not call it
            // twice per round.
            const workspace::SampleTransaction invoice = sales.nextInvoice();
            seen.insert(invoice.txnId);
            ++ids;
            for (const workspace::SampleLine& line : invoice.lines) {
                seen.insert(line.txnLineId);
                ++ids;
            }
        }
    }
    EXPECT_EQ(seen.size(), ids);
}
