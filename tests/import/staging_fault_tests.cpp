#include "CannedQuickBooks.h"
#include "HeldLock.h"
#include "ResponseText.h"
#include "StagingFixture.h"
#include "import/RetrieveCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>

using namespace halvane;
using namespace halvane::testing;

namespace {

QString customers(int count)
{
    QString records;
    for (int i = 1; i <= count; ++i)
        records +=
            QStringLiteral("<CustomerRet><FullName>Customer %1</FullName></CustomerRet>").arg(i);
    return qbxmlResponse("CustomerQueryRs", records);
}

// One answer for both of Import Data's queries: a few invoice lines, many credit memo lines.
QString fewInvoicesManyCredits(int invoiceLines, int creditLines)
{
    QString invoiceBody, creditBody;
    for (int i = 0; i < invoiceLines; ++i)
        invoiceBody += invoiceLine("Item", QStringLiteral("invoiced %1").arg(i), "1");
    for (int i = 0; i < creditLines; ++i)
        creditBody += salesLine("CreditMemoLineRet", "Item",
                                QStringLiteral("returned %1 ").arg(i) + QString(40, u'x'), "1");
    const QString invoices =
        qbxmlResponse("InvoiceQueryRs", invoice("2005-01-05", "1", "A", invoiceBody));
    const QString credits = qbxmlResponse(
        "CreditMemoQueryRs", salesRecord("CreditMemoRet", "2005-01-06", "CM1", "A", creditBody));
    return invoices.left(invoices.indexOf("</QBXMLMsgsRs>")) +
           credits.mid(credits.indexOf("<CreditMemoQueryRs"));
}

} // namespace

using StagingFaultTest = StagingFixture;

TEST_F(StagingFaultTest, CommitRefusedByAnotherProgramStoresNothingAndTheNextReadWorks)
{
    ctx->newRequestProcessor = cannedQuickBooks(customers(3));
    const QString file = QDir::toNativeSeparators(staging->database().location());
    {
        const HeldLock reader(file, HeldLock::Shared);
        retrieveCustomers(*ctx);
    }
    EXPECT_EQ(op.boxes(),
              (QList<Box>{
                  {Box::Inform,
                   "3 rows read from QuickBooks were not stored. The database file " + file +
                       " is in use by another program; close it there and try again",
                   "Error", MessageIcon::Exclamation},
                  {Box::Inform, "Processing complete. 0 customers processed.", "Get Customers"},
              }));
    EXPECT_EQ(count("QB_Customers"), 0);

    // The refused transaction is gone: the same connection reads and writes again.
    ScriptedOperator next;
    CommandContext again{session, next, *staging, cannedQuickBooks(customers(2))};
    retrieveCustomers(again);
    EXPECT_EQ(next.boxTexts(), (QStringList{"Processing complete. 2 customers processed."}));
    EXPECT_EQ(count("QB_Customers"), 2);
}

TEST_F(StagingFaultTest, ImportOnAFullDiskCountsOnlyTheRowsStored)
{
    struct Case {
        const char* name;
        int cachePages;
        // How the credit memo read's failure reads; the invoice lines before it stay.
        const char* failure;
    };
    const QString file = QRegularExpression::escape(QDir::toNativeSeparators(path("brimwell.mdb")));
    const Case cases[] = {
        {"limit met at the commit", 2000,
         "2000 rows read from QuickBooks were not stored\\. The database file FILE could not be "
         "written "
         "\\(disk I/O error\\)\\. Make sure its disk, and the temporary folder [^ ]+ where the "
         "database "
         "engine keeps its working files, have free space and can be written, then try again\\."},
        {"limit met while rows are written", 5,
         "The database file FILE could not be written \\(disk I/O error\\)\\. Make sure its disk, "
         "and the "
         "temporary folder [^ ]+ where the database engine keeps its working files, have free "
         "space and can be "
         "written, then try again\\.\n[1-9][0-9]* rows read from QuickBooks were not stored\\."},
    };
    const QString responseFile = path("response.xml");
    {
        QFile response(responseFile);
        ASSERT_TRUE(response.open(QIODevice::WriteOnly));
        response.write(fewInvoicesManyCredits(3, 2000).toUtf8());
    }
    const QString pristine = path("pristine.mdb");
    staging.reset();
    ASSERT_TRUE(QFile::copy(path("brimwell.mdb"), pristine));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path("brimwell.mdb"));
        ASSERT_TRUE(QFile::copy(pristine, path("brimwell.mdb")));
        const qint64 limit = QFileInfo(path("brimwell.mdb")).size() + 16 * 1024;

        QProcess child;
        child.start(QStringLiteral(HALVANE_IMPORT_UNDER_FILE_LIMIT),
                    {path("brimwell.mdb"), responseFile, QString::number(limit),
                     QString::number(c.cachePages)});
        ASSERT_TRUE(child.waitForFinished(120000));
        ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        std::vector<std::string> boxes; // "title: text"
        for (const QJsonValue& box : QJsonDocument::fromJson(child.readAllStandardOutput()).array())
            boxes.push_back((box[0].toString() + ": " + box[1].toString()).toStdString());

        ASSERT_EQ(boxes.size(), 4u);
        EXPECT_TRUE(
            QRegularExpression(QRegularExpression::anchoredPattern(
                                   "Error: " + QString::fromUtf8(c.failure).replace("FILE", file)))
                .match(QString::fromStdString(boxes[0]))
                .hasMatch())
            << boxes[0];
        EXPECT_EQ(boxes[1], "Get Items: Processing complete. 3 lines processed.");
        // Space again: the same connection stores the whole import, but for the
        // invoice lines the first one stored.
        EXPECT_EQ(
            boxes[2],
            "Clear: Existing entries were found. OK to clear previous entries before "
            "proceeding ?\r\n\r\n0 of the 3 lines staged went to Kelvora; 3 did not (3 "
            "without either number). Clearing discards them too; No keeps every staged line.");
        EXPECT_EQ(boxes[3], "Get Items: Processing complete. 2000 lines processed. 3 lines already "
                            "staged were left out, unchanged in QuickBooks.");

        Database db(path("brimwell.mdb"));
        EXPECT_EQ(rowsOf(db, "select count(*) from Brimwell"), (QList<QStringList>{{"2003"}}));
        EXPECT_EQ(rowsOf(db, "pragma integrity_check"), (QList<QStringList>{{"ok"}}));
    }
}
