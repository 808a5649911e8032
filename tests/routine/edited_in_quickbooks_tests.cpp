// Sales corrected in QuickBooks after they were imported, validated and
// exported, then imported again while the earlier entries are kept: what the
// second import stages, what it says, and what it leaves for a person.
#include "KelvoraFixture.h"
#include "RunSupport.h"
#include "SampleCompany.h"
#include "core/CommandOutcome.h"
#include "export/ExportItems.h"
#include "import/ImportData.h"
#include "standin/StandInProcessor.h"
#include "validate/ValidateItems.h"

#include <QMap>

using namespace halvane;
using namespace halvane::testing;

namespace {

struct SaleLine {
    QString txnLineId;
    QString description;
    QString quantity;
    QString rate;
};

QString invoice(const QString& txnId, const QString& ref, const QString& customer,
                const QList<SaleLine>& lines)
{
    QString text = QStringLiteral("<InvoiceRet><TxnID>%1</TxnID><TxnDate>2005-01-05</TxnDate>"
                                  "<RefNumber>%2</RefNumber><CustomerRef><FullName>%3</FullName>"
                                  "</CustomerRef>")
                       .arg(txnId, ref, customer);
    for (const SaleLine& line : lines)
        text += QStringLiteral("<InvoiceLineRet><TxnLineID>%1</TxnLineID><ItemRef><FullName>"
                               "Hardware:%2</FullName></ItemRef><Desc>%2</Desc><Quantity>%3"
                               "</Quantity><Rate>%4</Rate></InvoiceLineRet>")
                    .arg(line.txnLineId, line.description, line.quantity, line.rate);
    return text + QStringLiteral("</InvoiceRet>");
}

// The stand-in's company: Brook Farm's invoice, which Kelvora knows, and Old
// Mill's, whose customer it does not, so that its lines are never exported.
QString company(const QList<SaleLine>& brookFarm, const QList<SaleLine>& oldMill)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" ?>\n<QBXML>\n<QBXMLMsgsRs>\n"
               "<CompanyQueryRs requestID=\"\" statusCode=\"0\" statusSeverity=\"Info\" "
               "statusMessage=\"Status OK\"><CompanyRet><CompanyName>Brook Supplies"
               "</CompanyName></CompanyRet></CompanyQueryRs>\n"
               "<InvoiceQueryRs requestID=\"\" statusCode=\"0\" statusSeverity=\"Info\" "
               "statusMessage=\"Status OK\">%1%2</InvoiceQueryRs>\n</QBXMLMsgsRs>\n</QBXML>\n")
        .arg(invoice(QStringLiteral("9-1646382260"), QStringLiteral("1001"),
                     QStringLiteral("Brook Farm"), brookFarm),
             invoice(QStringLiteral("13-1646382261"), QStringLiteral("1002"),
                     QStringLiteral("Old Mill"), oldMill));
}

const QString january = QStringLiteral("01/01/2005");
const QString januaryEnd = QStringLiteral("01/31/2005");

} // namespace

class EditedInQuickBooksTest : public KelvoraFixture {
protected:
    void SetUp() override
    {
        KelvoraFixture::SetUp();
        ctx->newRequestProcessor = standInProcessorFactory(dir.path());
        addCustomer(7, QStringLiteral("Brook Farm"));
        qint64 number = 500;
        for (const char* description : {"Bolt", "Nut", "Washer", "Hinge"})
            addItem(number++, QString::fromLatin1(description));
    }

    void writeCompany(const QString& text)
    {
        writeFile(path(StandInProcessor::companyFileName), text);
    }

    // Import Data, then Validate items and Export Items to Kelvora as the
    // operator answers them, keeping the lines that did not go.
    void importValidateExport()
    {
        importData(*ctx, january, januaryEnd);
        op.answerYes();
        validateItems(*ctx);
        op.answerYes();
        op.answerNo();
        exportItems(*ctx);
        ASSERT_FALSE(op.answersLeft());
        op = ScriptedOperator();
        ctx->outcome = {};
    }

    // Each staged line by its TxnLineID: quantity, price, description and
    // Kelvora's customer and item numbers.
    QMap<QString, QStringList> stagedLines()
    {
        QMap<QString, QStringList> lines;
        for (const QStringList& row :
             rows(QStringLiteral("select TxnLineID, Quantity, Price, Item_Description, "
                                 "C_Number, Item_Number from Brimwell")))
            lines.insert(row[0], row.mid(1));
        return lines;
    }
};

// Lines already exported are never staged again; of them, those whose date,
// reference, customer, item, description or quantity changed are told apart,
// a price (which Kelvora does not take) not. A line no export has sent is
// replaced by its change, its Kelvora numbers back to 0 for Validate, or taken
// out when voided; an exported line voided stays as it went.
TEST_F(EditedInQuickBooksTest, ImportingCorrectedSalesAgainReplacesOnlyLinesNotYetExported)
{
    struct Case {
        const char* what;
        bool exported;
        SaleLine before;
        SaleLine after;
        QStringList staged; // quantity, price, description, C_Number, Item_Number; none: taken out
    };
    const Case cases[] = {
        {"exported, unchanged: left out as before",
         true,
         {"10-1646382260", "Bolt", "2", "1.50"},
         {"10-1646382260", "Bolt", "2", "1.50"},
         {"2", "1.5", "Bolt", "7", "500"}},
        {"exported, quantity changed: not staged, differs from what went",
         true,
         {"11-1646382260", "Nut", "3", "1.50"},
         {"11-1646382260", "Nut", "30", "1.50"},
         {"3", "1.5", "Nut", "7", "501"}},
        {"exported, price changed: not staged, Kelvora has no price to differ",
         true,
         {"12-1646382260", "Washer", "4", "0.10"},
         {"12-1646382260", "Washer", "4", "0.20"},
         {"4", "0.1", "Washer", "7", "502"}},
        {"exported, description changed: not staged, differs from what went",
         true,
         {"14-1646382260", "Hinge", "1", "3.00"},
         {"14-1646382260", "Hinge brass", "1", "3.00"},
         {"1", "3", "Hinge", "7", "503"}},
        {"not exported, unchanged: left out, its numbers kept",
         false,
         {"15-1646382261", "Bolt", "1", "1.50"},
         {"15-1646382261", "Bolt", "1", "1.50"},
         {"1", "1.5", "Bolt", "0", "500"}},
        {"not exported, quantity changed: replaced, its numbers back to 0",
         false,
         {"16-1646382261", "Nut", "1", "1.50"},
         {"16-1646382261", "Nut", "6", "1.50"},
         {"6", "1.5", "Nut", "0", "0"}},
        // A voided invoice keeps its lines, each with a quantity of 0.
        {"exported, voided: stays as it went, for Kelvora has it",
         true,
         {"17-1646382260", "Washer", "5", "0.10"},
         {"17-1646382260", "Washer", "0", "0.10"},
         {"5", "0.1", "Washer", "7", "502"}},
        {"not exported, voided: taken out",
         false,
         {"18-1646382261", "Hinge", "2", "3.00"},
         {"18-1646382261", "Hinge", "0", "3.00"},
         {}},
    };
    QList<SaleLine> brookFarm, oldMill, brookFarmAfter, oldMillAfter;
    for (const Case& c : cases) {
        (c.exported ? brookFarm : oldMill) << c.before;
        (c.exported ? brookFarmAfter : oldMillAfter) << c.after;
    }
    writeCompany(company(brookFarm, oldMill));
    importValidateExport();
    ASSERT_EQ(rows(QStringLiteral("select TxnLineID from Export_Journal_Tracking order by id")),
              (QList<QStringList>{{"10-1646382260"},
                                  {"11-1646382260"},
                                  {"12-1646382260"},
                                  {"14-1646382260"},
                                  {"17-1646382260"}}));

    writeCompany(company(brookFarmAfter, oldMillAfter));
    op.answerNo(); // keep the earlier entries
    importData(*ctx, january, januaryEnd);

    const QMap<QString, QStringList> staged = stagedLines();
    QMap<QString, QStringList> expected;
    for (const Case& c : cases) {
        if (!c.staged.isEmpty())
            expected.insert(c.before.txnLineId, c.staged);
    }
    EXPECT_EQ(staged, expected);
    EXPECT_EQ(
        op.boxes().last(),
        (Box{Box::Inform,
             "Processing complete. 0 lines processed. 3 lines already staged were left out, "
             "unchanged in QuickBooks. 1 line already staged was replaced by its change in "
             "QuickBooks; run Validate items again before exporting. 2 lines already exported "
             "were left out: they differ in QuickBooks now from what went to Kelvora; Kelvora "
             "keeps what it was sent. Correct Kelvora by hand (Utilities > Export History shows "
             "what went) or, if they went in the last export, undo it (Utilities > Undo Last "
             "Export) and import again. 1 line already staged was taken out: QuickBooks no longer "
             "has it as a line to stage (voided or quantity 0, no longer selected, or inside an "
             "item group whose lines are not staged).",
             "Get Items"}));
    EXPECT_EQ(ctx->outcome.summary.toStdString(),
              "0 lines staged; 3 lines left out as already staged; 1 staged line replaced by "
              "QuickBooks' changes; 2 lines left out as already exported, changed in QuickBooks "
              "since; 1 staged line taken out as no longer to stage in QuickBooks.");
    EXPECT_EQ(ctx->outcome.ending().toStdString(),
              "needs attention: 2 lines already exported differ in QuickBooks now from what went "
              "to Kelvora; 1 staged line taken out: QuickBooks no longer has it as a line to "
              "stage");
}

// An evening run that imports the corrected sales again ends needing
// attention, and its activity row says why; Kelvora keeps what it was sent.
TEST_F(EditedInQuickBooksTest, AnEveningRunCountsExportedLinesChangedSinceAsNeedingAttention)
{
    writeCompany(company({{"10-1646382260", "Bolt", "2", "1.50"}}, {}));
    importValidateExport();
    const QList<QStringList> sent = rowsOf(*kelvora, "select quantity_shipped from item_tracking");
    ASSERT_EQ(sent, (QList<QStringList>{{"2"}}));

    writeCompany(company({{"10-1646382260", "Bolt", "5", "1.50"}}, {}));
    const ProgramRun run =
        runInProcess({QStringLiteral("--workspace"), dir.path(), QStringLiteral("--from"),
                      QStringLiteral("2005-01-01"), QStringLiteral("--to"),
                      QStringLiteral("2005-01-31"), QStringLiteral("import")});
    EXPECT_EQ(run.exitCode, finishedNeedingAttention) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("1 line already exported was left out: it "
                                                "differs in QuickBooks now from what went to "
                                                "Kelvora; Kelvora keeps what it was sent.")))
        << run.out.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select Ending from Halvane_Activity order by id desc limit 1")),
              (QList<QStringList>{{"needs attention: 1 line already exported differs in "
                                   "QuickBooks now from what went to Kelvora"}}));
    EXPECT_EQ(rows(QStringLiteral("select Quantity from Brimwell")), (QList<QStringList>{{"2"}}));
    EXPECT_EQ(rowsOf(*kelvora, "select quantity_shipped from item_tracking"), sent);
}
