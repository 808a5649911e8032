// The operator's whole routine on a generated demo workspace, headless: the
// sample was built to match some records and miss others on purpose.
#include "AccessSql.h"
#include "DatabaseSeams.h"
#include "ScriptedOperator.h"
#include "StagingFixture.h"
#include "core/CommandContext.h"
#include "core/Dates.h"
#include "core/Text.h"
#include "data/Database.h"
#include "data/StagingStore.h"
#include "export/ExportCustomers.h"
#include "export/ExportItems.h"
#include "export/UndoLastExport.h"
#include "import/ImportData.h"
#include "import/RetrieveCommands.h"
#include "qbxml/DefaultProcessor.h"
#include "reports/EditLists.h"
#include "reports/ReportPrinter.h"
#include "validate/ValidateItems.h"
#include "workspace/SampleCompany.h"
#include "workspace/Workspace.h"

#include <QDir>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <pugixml.hpp>

using namespace halvane;
using namespace halvane::testing;

namespace {

// What the company file holds, read independently of the program.
struct CompanyFacts {
    int linesToday = 0;      // direct sales lines of today's transactions with a quantity
    int groupLinesToday = 0; // the lines inside their item groups with a quantity
    int customers = 0;
    int inventoryItems = 0;
};

CompanyFacts companyFacts(const QString& path, const QDate& today)
{
    pugi::xml_document company;
    EXPECT_TRUE(company.load_file(path.toUtf8().constData()));
    CompanyFacts facts;
    const std::string day = today.toString(Qt::ISODate).toStdString();
    auto sold = [](const pugi::xml_node& line) {
        const char* quantity = line.child_value("Quantity");
        return *quantity && std::stod(quantity) != 0;
    };
    auto countLines = [&](const char* record, const char* line, const char* group) {
        for (const pugi::xpath_node& found :
             company.select_nodes((std::string("//") + record).c_str())) {
            const pugi::xml_node transaction = found.node();
            if (transaction.child_value("TxnDate") != day)
                continue;
            for (const pugi::xml_node& child : transaction.children(line))
                facts.linesToday += sold(child);
            for (const pugi::xml_node& kit : transaction.children(group)) {
                for (const pugi::xml_node& child : kit.children(line))
                    facts.groupLinesToday += sold(child);
            }
        }
    };
    countLines("InvoiceRet", "InvoiceLineRet", "InvoiceLineGroupRet");
    countLines("CreditMemoRet", "CreditMemoLineRet", "CreditMemoLineGroupRet");
    facts.customers = int(company.select_nodes("//CustomerRet").size());
    facts.inventoryItems = int(company.select_nodes("//ItemInventoryRet").size());
    return facts;
}

} // namespace

class DemoRoutineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        workspace::WorkspaceOptions options;
        options.today = today;
        workspace::createWorkspace(dir.path(), options);
        beforeStartUp();
        previousDir = QDir::currentPath();
        QDir::setCurrent(dir.path()); // the program runs in its workspace
        staging = std::make_unique<StagingStore>(session.DBFILE);
        session.settings = staging->getPath();
        ctx = std::make_unique<CommandContext>(
            CommandContext{session, op, *staging, defaultRequestProcessorFactory(dir.path())});
    }
    // Between making the workspace and Halvane's start on it.
    virtual void beforeStartUp() {}
    void TearDown() override
    {
        ctx.reset();
        staging.reset();
        QDir::setCurrent(previousDir);
    }
    // Every row of the four tables Halvane writes, keys included.
    QList<QStringList> kelvoraContents()
    {
        Database kelvora(dir.filePath("kelvora/torvex.mdb"));
        QList<QStringList> all;
        for (const char* table : {"customer", "inventory", "item_tracking", "cust_sales_history"}) {
            Statement query =
                kelvora.prepare(QStringLiteral("select rowid, * from %1 order by rowid").arg(table))
                    .run();
            while (query.next()) {
                QStringList row{QString::fromLatin1(table)};
                for (int i = 0; i < query.record().count(); ++i)
                    row << query.value(i).toString();
                all << row;
            }
        }
        return all;
    }
    // Import Data for today, Get Inventory On Hand and Validate, clearing what was staged before.
    void importAndValidate()
    {
        if (staging->hasSalesLines())
            op.answerYes(); // clear the earlier lines
        importData(*ctx, operatorDate(today), operatorDate(today));
        getInventoryOnHand(*ctx);
        op.answerYes();
        validateItems(*ctx);
        op = ScriptedOperator();
    }
    int number(Database& db, const QString& sql)
    {
        Statement query = db.prepare(sql).run();
        query.next();
        return query.value(0).toInt();
    }

    const QDate today = QDate::currentDate();
    QTemporaryDir dir;
    QString previousDir;
    Session session;
    ScriptedOperator op;
    std::unique_ptr<StagingStore> staging;
    std::unique_ptr<CommandContext> ctx;
};

TEST_F(DemoRoutineTest, ImportValidateAndExportLandWhatTheSampleWasBuiltFor)
{
    const CompanyFacts facts = companyFacts(dir.filePath("company.qbxml"), today);
    ASSERT_GT(facts.linesToday, 0) << "the sample must sell something today";
    Database& db = staging->database();

    ASSERT_GT(facts.groupLinesToday, 0) << "today's sales must hold an item group";
    importData(*ctx, operatorDate(today), operatorDate(today));
    EXPECT_EQ(number(db, "select count(*) from Brimwell"), facts.linesToday);
    EXPECT_EQ(op.boxes().last().text,
              QString("Processing complete. %1 lines processed. %2 lines inside item groups were "
                      "not staged; to stage them, turn on \"Stage Item Group Lines\" in Settings.")
                  .arg(facts.linesToday)
                  .arg(facts.groupLinesToday));

    getInventoryOnHand(*ctx); // nothing staged yet: no question
    EXPECT_EQ(number(db, "select count(*) from QB_Inventory"), facts.inventoryItems);

    op.answerYes();
    validateItems(*ctx);
    const workspace::SampleMisses misses = workspace::sampleMisses();
    Statement lines =
        db.prepare("select C_Name, Item_Description, C_Number, Item_Number from Brimwell").run();
    int bothMatched = 0;
    while (lines.next()) {
        const QString customer = lines.value(0).toString();
        const QString description = lines.value(1).toString();
        const bool customerMissed =
            std::any_of(misses.customers.begin(), misses.customers.end(),
                        [&](const QString& name) { return leftChars(name, 30) == customer; });
        const bool itemMissed =
            std::any_of(misses.items.begin(), misses.items.end(),
                        [&](const QString& desc) { return leftChars(desc, 30) == description; });
        EXPECT_EQ(lines.value(2).toInt() == 0, customerMissed) << customer.toStdString();
        EXPECT_EQ(lines.value(3).toInt() == 0, itemMissed) << description.toStdString();
        bothMatched += !customerMissed && !itemMissed;
    }
    Statement items = db.prepare("select Item_Description, Item_Number from QB_Inventory").run();
    while (items.next()) {
        const bool missed =
            std::any_of(misses.items.begin(), misses.items.end(), [&](const QString& desc) {
                return leftChars(desc, 30) == items.value(0).toString();
            });
        EXPECT_EQ(items.value(1).toInt() == 0, missed) << items.value(0).toString().toStdString();
    }

    op.answerYes(); // export
    op.answerNo();  // keep the staged lines
    exportItems(*ctx);
    Database kelvora(dir.filePath("kelvora/torvex.mdb"));
    EXPECT_EQ(number(kelvora, "select count(*) from item_tracking"), bothMatched);
    EXPECT_EQ(number(kelvora, "select count(*) from inventory where inventory_onhand > 0"),
              number(db, "select count(distinct Item_Number) from QB_Inventory where Item_Number "
                         "<> 0 and Quantity_OnHand > 0"));
    EXPECT_FALSE(op.answersLeft());
}

// With the setting on, each kit's lines go to Kelvora item by item: the kit's
// items are all Kelvora's.
TEST_F(DemoRoutineTest, KitsSoldTodayReachKelvoraItemByItemWithTheSettingOn)
{
    const CompanyFacts facts = companyFacts(dir.filePath("company.qbxml"), today);
    session.settings.STAGE_GROUP_LINES = true;
    importAndValidate();
    Database& db = staging->database();
    EXPECT_EQ(number(db, "select count(*) from Brimwell"),
              facts.linesToday + facts.groupLinesToday);
    const QString kitLines = QStringLiteral(
        "from Brimwell where Full_Name in ('Hardware:Tools:Hammer', 'Hardware:Tools:Screwdriver "
        "Set', 'Hardware:Tools:Tape Measure')");
    const int kit = number(db, "select count(*) " + kitLines);
    EXPECT_GE(kit, facts.groupLinesToday);
    EXPECT_EQ(number(db, "select count(*) " + kitLines + " and Item_Number <> 0"), kit);
    EXPECT_EQ(number(db, "select count(*) from Brimwell where Full_Name = 'Handyman Starter Kit'"),
              0);
}

// The select character is kept or removed on sales lines and inventory
// alike, so both sides of one QuickBooks item match the same Kelvora item:
// with the generated settings it is kept, as Kelvora's descriptions have it.
TEST_F(DemoRoutineTest, SalesLinesAndInventoryStageOneDescriptionForAnItem)
{
    const QString birdSeed = QStringLiteral(
        "select Item_Description, Item_Number <> 0 from QB_Inventory where Full_Name = "
        "'Pet Supplies:Bird Seed'");
    // Sales lines whose description differs from their item's staged inventory description.
    const QString apart = QStringLiteral(
        "select count(*) from Brimwell b join QB_Inventory i on i.Full_Name = b.Full_Name where "
        "b.Item_Description <> i.Item_Description");
    const QString marked = QStringLiteral(
        "select count(*) from Brimwell b join QB_Inventory i on i.Full_Name = b.Full_Name");
    Database& db = staging->database();

    importAndValidate();
    EXPECT_EQ(rowsOf(db, birdSeed), (QList<QStringList>{{"Wild Bird Seed Mix 20 lb*", "1"}}));
    ASSERT_GT(number(db, marked), 0);
    EXPECT_EQ(number(db, apart), 0);

    session.settings.SELECT_ITEMS = true;
    importAndValidate();
    EXPECT_EQ(rowsOf(db, birdSeed), (QList<QStringList>{{"Wild Bird Seed Mix 20 lb", "0"}}));
    EXPECT_EQ(number(db, apart), 0);
}

TEST_F(DemoRoutineTest, CustomerRoutineAddsEveryRetrievedCustomer)
{
    const CompanyFacts facts = companyFacts(dir.filePath("company.qbxml"), today);
    Database kelvora(dir.filePath("kelvora/torvex.mdb"));
    const int before = number(kelvora, "select count(*) from customer");

    retrieveCustomers(*ctx);
    EXPECT_EQ(number(staging->database(), "select count(*) from QB_Customers"), facts.customers);
    EXPECT_EQ(op.boxes().last().text,
              QString("Processing complete. %1 customers processed.").arg(facts.customers));

    op.answerYes();
    op.answerStartingNumber(QStringLiteral("1000"));
    exportCustomers(*ctx);
    EXPECT_EQ(number(kelvora, "select count(*) from customer"), before + facts.customers);
    EXPECT_EQ(number(kelvora, "select count(*) from cust_sales_history"), 12 * facts.customers);
}

TEST_F(DemoRoutineTest, OverlappingReimportSkipsTheLinesSentAndUndoRestoresKelvora)
{
    const QList<QStringList> before = kelvoraContents();
    importAndValidate();
    const int exportable =
        number(staging->database(),
               "select count(*) from Brimwell where C_Number <> 0 and Item_Number <> 0");
    ASSERT_GT(exportable, 0);
    op.answerYes();
    op.answerYes(); // clear the staged lines
    exportItems(*ctx);
    const QList<QStringList> exported = kelvoraContents();
    ASSERT_NE(exported, before);

    importAndValidate(); // the same range again
    op.answerYes();
    op.answerNo(); // do not export them again
    op.answerNo();
    exportItems(*ctx);
    ASSERT_GE(op.boxes().size(), 2);
    EXPECT_EQ(op.boxes()[1].kind, Box::QuestionNoByDefault);
    EXPECT_TRUE(op.boxes()[1].text.startsWith(
        QString("%1 of the %1 lines to export already went to Kelvora, on ").arg(exportable)))
        << op.boxes()[1].text.toStdString();
    // What stayed behind is said, and clearing is no longer the default.
    EXPECT_EQ(op.boxes().last().kind, Box::QuestionNoByDefault);
    EXPECT_TRUE(op.boxes().last().text.contains(QString(
        "End of Export.  Total Qty Shipped: 0\r\n\r\nOK to clear entries ?\r\n\r\n0 of the ")))
        << op.boxes().last().text.toStdString();
    EXPECT_TRUE(
        op.boxes().last().text.contains(QString("%1 left out as already exported").arg(exportable)))
        << op.boxes().last().text.toStdString();
    EXPECT_EQ(kelvoraContents(), exported);

    op = ScriptedOperator();
    op.answerYes();
    undoLastExport(*ctx);
    EXPECT_EQ(kelvoraContents(), before);
}

// Every statement the routine prepares: start-up, both imports, validation,
// the edit lists, both exports and undo.
class RoutineStatementsTest : public DemoRoutineTest {
protected:
    void beforeStartUp() override
    {
        recording.emplace([this](const QString& sql, bool engineSpecific) {
            (engineSpecific ? sqliteOnly : shared) << sql;
        });
    }
    void TearDown() override
    {
        recording.reset();
        DemoRoutineTest::TearDown();
    }

    std::optional<StatementRecording> recording;
    QStringList shared;
    QStringList sqliteOnly;
};

TEST_F(RoutineStatementsTest, EveryStatementOutsideTheSQLiteOnlyPathsIsOneAccessTakes)
{
    importAndValidate();
    ReportPrinter printer(nullptr);
    printer.setPdfOutput(dir.filePath("list.pdf"));
    for (const EditList& list : editLists())
        printEditList(printer, op, list);
    printList(printer, op, exportHistoryReport, {});
    op.answerYes();
    op.answerNo(); // keep the staged lines
    exportItems(*ctx);
    op.answerYes();
    undoLastExport(*ctx);
    retrieveCustomers(*ctx);
    op.answerYes();
    op.answerStartingNumber(QStringLiteral("1000"));
    exportCustomers(*ctx);
    EXPECT_FALSE(op.answersLeft());
    for (const Box& box : op.boxes())
        EXPECT_NE(box.title, QStringLiteral("Error")) << box.text.toStdString();

    shared.removeDuplicates();
    ASSERT_GT(shared.size(), 20);
    for (const QString& sql : shared) {
        const QStringList problems = accessSqlProblems(sql);
        EXPECT_TRUE(problems.isEmpty())
            << sql.toStdString() << "\n  " << problems.join("\n  ").toStdString();
    }
    // The SQLite-only paths ran here, on SQLite files; Database refuses them on Access.
    EXPECT_FALSE(sqliteOnly.isEmpty());
}
