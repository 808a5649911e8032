#include "KelvoraFixture.h"
#include "core/Errors.h"
#include "export/ExportCustomers.h"

using namespace halvane;
using namespace halvane::testing;

namespace {
const QString question = QStringLiteral("OK to export customers to Kelvora ?");
} // namespace

class ExportCustomersTest : public KelvoraFixture {
protected:
    void stageCustomer(const QString& name, const QString& zip = "0")
    {
        exec("insert into QB_Customers (c_name, c_address, c_city, c_state, c_zip) values (?, '12 "
             "Main', 'Springfield', 'IL', ?)",
             {name, zip});
    }
    QStringList kelvoraColumn(const QString& sql)
    {
        Statement query = kelvora->prepare(sql).run();
        QStringList values;
        while (query.next())
            values << query.value(0).toString();
        return values;
    }
};

TEST_F(ExportCustomersTest, NumbersSkipThoseInUseAndEachGetsTwelveHistoryRows)
{
    addCustomer(1001, "Existing one");
    addCustomer(1002, "Existing two");
    stageCustomer("Corner's Deli", "62701");
    stageCustomer("Smith & Sons");
    op.answerYes();
    op.answerStartingNumber(QStringLiteral("1000"));
    exportCustomers(*ctx);
    EXPECT_EQ(op.statuses(), (QStringList{"Customer: 1001", "Customer: 1002", "Customer: 1003",
                                          "Customer: 1004"}));
    EXPECT_EQ(
        kelvoraColumn("select c_number || '|' || c_name || '|' || c_address || '|' || c_city || "
                      "'|' || c_state "
                      "|| '|' || c_zip from customer where c_number > 1002 order by c_number"),
        (QStringList{"1003|Corner's Deli|12 Main|Springfield|IL|62701",
                     "1004|Smith & Sons|12 Main|Springfield|IL|0"}));
    QStringList history;
    for (int n : {1003, 1004})
        for (int category = 1; category <= 12; ++category)
            history << QString("%1:%2").arg(n).arg(category);
    EXPECT_EQ(kelvoraColumn(
                  "select C_Number || ':' || Sales_Category from cust_sales_history order by id"),
              history);
    EXPECT_EQ(op.boxes().last(), (Box{Box::Inform, "End of Customer Export", "Customer Export"}));
    EXPECT_EQ(session.cStart, 1000);
    EXPECT_EQ(count("QB_Customers"), 2); // nothing is cleared or marked
    EXPECT_EQ(ctx->outcome.summary.toStdString(), "2 customers written, numbers 1003 to 1004.");
}

// Customers Kelvora has by name, as View Customers shades them, are named in
// the question, whose default is then No; on Yes they are written all the same.
TEST_F(ExportCustomersTest, CustomersKelvoraHasByNameAreCountedInTheQuestionAndTheOutcome)
{
    addCustomer(1001, "ACME");
    addCustomer(1002, "Midway Farms");
    stageCustomer("Acme");
    stageCustomer("Midway Farms");
    stageCustomer("Zinc Co");
    const QString warned =
        question + "\r\n\r\n2 of the 3 customers to export are already in Kelvora by name "
                   "(shaded in View Customers). Yes adds them again under new numbers; No exports "
                   "nothing, so that you can delete them in View Customers first.";
    op.answerNo();
    exportCustomers(*ctx);
    EXPECT_EQ(op.boxes(), (QList<Box>{{Box::QuestionNoByDefault, warned, "Export Customer Data"}}));
    EXPECT_EQ(kelvoraColumn("select c_number from customer"), (QStringList{"1001", "1002"}));

    op = ScriptedOperator();
    op.answerYes();
    op.answerStartingNumber(QStringLiteral("1000"));
    exportCustomers(*ctx);
    EXPECT_EQ(op.boxes().first(), (Box{Box::QuestionNoByDefault, warned, "Export Customer Data"}));
    EXPECT_EQ(kelvoraColumn("select c_name from customer where c_number > 1002 order by c_number"),
              (QStringList{"Acme", "Midway Farms", "Zinc Co"}));
    EXPECT_EQ(ctx->outcome.summary, QStringLiteral("3 customers written, numbers 1003 to 1005."));
    EXPECT_EQ(ctx->outcome.attention,
              QStringList{"2 customers that Kelvora had already by name added again"});
}

TEST_F(ExportCustomersTest, OneCustomerKelvoraHasIsNamedInTheSingular)
{
    addCustomer(1001, "Acme");
    stageCustomer("acme");
    op.answerNo();
    exportCustomers(*ctx);
    EXPECT_EQ(op.boxTexts(),
              QStringList{question + "\r\n\r\n1 of the 1 customer to export is already in "
                                     "Kelvora by name (shaded in View Customers). Yes adds it "
                                     "again under a new number; No exports nothing, so that you "
                                     "can delete it in View Customers first."});
}

TEST_F(ExportCustomersTest, StartingNumberRules)
{
    struct Case {
        const char* typed;
        std::optional<qint32> start;
    };
    const Case cases[] = {{"1000", 1000},
                          {" 12.5 ", 12},
                          {"13.5", 14},
                          {"0", 0},
                          {"-5", -5},
                          {"", 1000},
                          {"abc", 1000},
                          {"1e20", std::nullopt},
                          {"2147483647", 2147483647}};
    for (const Case& c : cases)
        EXPECT_EQ(startingCustomerNumber(c.typed), c.start) << c.typed;
}

TEST_F(ExportCustomersTest, EmptyStagingWritesNothingAndLeavesTheStatusAlone)
{
    op.answerYes();
    op.answerStartingNumber(QStringLiteral("1000"));
    exportCustomers(*ctx);
    EXPECT_EQ(op.boxes(), (QList<Box>{{Box::Question, question, "Export Customer Data"},
                                      {Box::StartingNumber, {}, {}},
                                      {Box::Inform, "End of Customer Export", "Customer Export"}}));
    EXPECT_TRUE(op.statuses().isEmpty());
    EXPECT_TRUE(kelvoraColumn("select c_number from customer").isEmpty());
}

TEST_F(ExportCustomersTest, NumbersPastTheRangeWriteNothing)
{
    stageCustomer("A");
    stageCustomer("B");
    for (const char* typed : {"1e20", "2147483646"}) {
        op = ScriptedOperator();
        op.answerYes();
        op.answerStartingNumber(QString::fromLatin1(typed));
        EXPECT_THROW(exportCustomers(*ctx), Failure) << typed;
        EXPECT_TRUE(kelvoraColumn("select c_number from customer").isEmpty()) << typed;
        EXPECT_TRUE(kelvoraColumn("select C_Number from cust_sales_history").isEmpty()) << typed;
    }
}

TEST_F(ExportCustomersTest, MissingKelvoraStopsBeforeTheNumberIsAsked)
{
    stageCustomer("A");
    kelvora->execute("drop table cust_sales_history");
    op.answerYes();
    EXPECT_THROW(exportCustomers(*ctx), DatabaseError);
    EXPECT_EQ(op.boxes().size(), 1);
    EXPECT_TRUE(kelvoraColumn("select c_number from customer").isEmpty());
}

TEST_F(ExportCustomersTest, NoEndsTheCommand)
{
    stageCustomer("A");
    op.answerNo();
    exportCustomers(*ctx);
    EXPECT_EQ(op.boxes().size(), 1);
    EXPECT_TRUE(kelvoraColumn("select c_number from customer").isEmpty());
}

TEST_F(ExportCustomersTest, StartingNumberOutsideTheRangeIsNamedForItsEnd)
{
    stageCustomer("A");
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"-2147483649",
         "The starting customer number -2147483649 is too small: Kelvora's customer numbers begin "
         "at -2147483648. Nothing was exported."},
        {"-1e20",
         "The starting customer number -1e20 is too small: Kelvora's customer numbers begin at "
         "-2147483648. Nothing was exported."},
        {" 1e20 ",
         "The starting customer number 1e20 is too large: Kelvora's customer numbers end at "
         "2147483647. Nothing was exported."},
    };
    for (const Case& c : cases) {
        op = ScriptedOperator();
        op.answerYes();
        op.answerStartingNumber(QString::fromLatin1(c.typed));
        try {
            exportCustomers(*ctx);
            ADD_FAILURE() << c.typed << " went ahead";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.description(), QString::fromLatin1(c.message));
        }
        EXPECT_TRUE(kelvoraColumn("select c_number from customer").isEmpty()) << c.typed;
    }
}
