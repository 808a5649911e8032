// Corrections sent after Check QuickBooks Changes into a Kelvora on a
// database server: the server's record of them keeps two workstations of one
// company from sending the same correction, and a set-up made before it is
// told of, and completed by the set-up.
#include "SampleCompany.h"
#include "SampleKelvoraOnServer.h"
#include "ScriptedOperator.h"
#include "core/CommandContext.h"
#include "core/Errors.h"
#include "core/Session.h"
#include "data/Database.h"
#include "data/StagingStore.h"
#include "export/ExportItems.h"
#include "export/UndoLastExport.h"
#include "import/ImportData.h"
#include "reconcile/OfferCorrections.h"
#include "standin/StandInProcessor.h"
#include "workspace/SchemaWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace halvane::testing {
namespace {

const QString march2 = QStringLiteral("03/02/2026");

// The company's invoice of 03/02/2026 with its one line L1, of quantity,
// as QuickBooks last modified it at modified.
QString companyWithLine(const QString& quantity, const QString& modified)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" ?>\n<QBXML>\n<QBXMLMsgsRs>\n"
               "<CompanyQueryRs requestID=\"\" statusCode=\"0\" statusSeverity=\"Info\" "
               "statusMessage=\"Status OK\"><CompanyRet><CompanyName>Corner Hardware East"
               "</CompanyName></CompanyRet></CompanyQueryRs>\n"
               "<InvoiceQueryRs requestID=\"\" statusCode=\"0\" statusSeverity=\"Info\" "
               "statusMessage=\"Status OK\"><InvoiceRet><TxnID>5-1772400000</TxnID>"
               "<TimeModified>%2</TimeModified><TxnDate>2026-03-02</TxnDate><RefNumber>4100"
               "</RefNumber><CustomerRef><FullName>Corner Deli</FullName></CustomerRef>"
               "<InvoiceLineRet><TxnLineID>L1</TxnLineID><ItemRef><FullName>Hammer</FullName>"
               "</ItemRef><Desc>claw hammer</Desc><Quantity>%1</Quantity></InvoiceLineRet>"
               "</InvoiceRet></InvoiceQueryRs>\n"
               "<CreditMemoQueryRs requestID=\"\" statusCode=\"0\" statusSeverity=\"Info\" "
               "statusMessage=\"Status OK\"></CreditMemoQueryRs>\n"
               "</QBXMLMsgsRs>\n</QBXML>\n")
        .arg(quantity, modified);
}

// A workstation whose workspace is the folder; its staging file is made
// where there is none.
struct Workstation {
    explicit Workstation(const QString& dataPath, const QString& stagingFrom = {})
    {
        const QString file = dir.filePath(QStringLiteral("brimwell.mdb"));
        if (stagingFrom.isEmpty()) {
            Settings settings;
            settings.PM_PATH = dataPath;
            settings.DEDUCT_SALES = true;
            workspace::createStagingDatabase(file, settings);
        } else {
            QFile::copy(stagingFrom, file);
        }
        staging = std::make_unique<StagingStore>(file);
        session.settings = staging->getPath();
        ctx = std::make_unique<CommandContext>(
            CommandContext{session, op, *staging, standInProcessorFactory(dir.path())});
    }
    void sellInQuickBooks(const QString& quantity, const QString& modified)
    {
        writeFile(dir.filePath(StandInProcessor::companyFileName),
                  companyWithLine(quantity, modified));
    }
    // Imports the line and exports it, matched as Validate items would match it.
    void importAndExport()
    {
        importData(*ctx, march2, march2);
        staging->database().execute(
            QStringLiteral("update Brimwell set C_Number = 7, Item_Number = 500"));
        op.answerYes();
        op.answerNo();
        exportItems(*ctx);
    }
    QuickBooksChanges check()
    {
        op = ScriptedOperator();
        ctx->outcome = {};
        return findQuickBooksChanges(*ctx, march2, march2);
    }
    // Answers Yes to sending them.
    void sendCorrections(const QuickBooksChanges& changes)
    {
        op.answerYes();
        offerCorrections(*ctx, changes);
    }

    QTemporaryDir dir;
    Session session;
    ScriptedOperator op;
    std::unique_ptr<StagingStore> staging;
    std::unique_ptr<CommandContext> ctx;
};

class SentCorrectionsTest : public SampleKelvoraOnServer {
protected:
    // Kelvora's sales of the line and its item's on-hand value.
    QList<QStringList> kelvoraNow()
    {
        QList<QStringList> rows;
        Statement query =
            kelvora
                ->prepare(QStringLiteral(
                    "select 'sold', sum(quantity_shipped) from item_tracking union all select "
                    "'on hand', sum(inventory_onhand) from inventory"))
                .run();
        while (query.next())
            rows << QStringList{query.value(0).toString(),
                                QString::number(query.value(1).toDouble())};
        return rows;
    }
    qint64 recordedCorrections()
    {
        return kelvora->count(QStringLiteral("select count(*) from halvane.sent_corrections"));
    }
};

const QString exportedAt = QStringLiteral("2026-03-02T18:00:00");
const QString correctedAt = QStringLiteral("2026-03-09T10:00:00");

} // namespace

// A workspace copied to a second computer holds the same journal: both find
// the same difference, and the server lets one correction of it through.
TEST_F(SentCorrectionsTest, ASecondWorkstationSendingTheSameCorrectionIsRefusedWhole)
{
    Workstation first(server.dataPath());
    setUpServer(first.dir.path());
    first.sellInQuickBooks(QStringLiteral("2"), exportedAt);
    first.importAndExport();
    Workstation second(server.dataPath(), first.dir.filePath(QStringLiteral("brimwell.mdb")));
    for (Workstation* each : {&first, &second})
        each->sellInQuickBooks(QStringLiteral("5"), correctedAt);
    const QuickBooksChanges foundFirst = first.check();
    const QuickBooksChanges foundSecond = second.check();

    first.sendCorrections(foundFirst);
    const QList<QStringList> corrected{{"sold", "5"}, {"on hand", "95"}};
    ASSERT_EQ(kelvoraNow(), corrected);
    try {
        second.sendCorrections(foundSecond);
        ADD_FAILURE() << "the second workstation's correction went too";
    } catch (const Failure& refused) {
        EXPECT_TRUE(refused.description().startsWith(
            QStringLiteral("The corrections of 1 line were sent to Kelvora's server ")))
            << refused.description().toStdString();
        EXPECT_TRUE(refused.description().contains(QDir::toNativeSeparators(first.dir.path())))
            << refused.description().toStdString();
    }
    EXPECT_EQ(kelvoraNow(), corrected);
    EXPECT_EQ(recordedCorrections(), 1);

    // The first workstation's next check finds nothing; its undo takes the
    // record of the correction out with the rows.
    EXPECT_TRUE(first.check().findings.changes.isEmpty());
    first.op = ScriptedOperator();
    first.op.answerYes();
    undoLastExport(*first.ctx);
    EXPECT_EQ(kelvoraNow(), (QList<QStringList>{{"sold", "2"}, {"on hand", "98"}}));
    EXPECT_EQ(recordedCorrections(), 0);
}

// A set-up made before corrections were sent lacks their record: a correction
// is refused before anything is written, naming the set-up to run, which
// adds the record and nothing else.
TEST_F(SentCorrectionsTest, ASetUpWithoutTheRecordOfCorrectionsIsToldAndCompleted)
{
    Workstation workstation(server.dataPath());
    setUpServer(workstation.dir.path());
    kelvora->execute(QStringLiteral("drop table halvane.sent_corrections"));
    workstation.sellInQuickBooks(QStringLiteral("2"), exportedAt);
    workstation.importAndExport();
    workstation.sellInQuickBooks(QStringLiteral("5"), correctedAt);

    try {
        workstation.sendCorrections(workstation.check());
        ADD_FAILURE() << "the correction went without the record";
    } catch (const Failure& refused) {
        EXPECT_TRUE(refused.description().contains(
            QStringLiteral("without the record of corrections (the table "
                           "halvane.sent_corrections)")))
            << refused.description().toStdString();
        EXPECT_TRUE(refused.description().contains(
            QStringLiteral("halvane-run --workspace FOLDER setup-server")))
            << refused.description().toStdString();
    }
    EXPECT_EQ(kelvoraNow(), (QList<QStringList>{{"sold", "2"}, {"on hand", "98"}}));

    setUpServer(workstation.dir.path());
    EXPECT_TRUE(output.contains(QStringLiteral("the table halvane.sent_corrections, the record of "
                                               "the corrections every workstation sends")))
        << qPrintable(output);
    workstation.sendCorrections(workstation.check());
    EXPECT_EQ(kelvoraNow(), (QList<QStringList>{{"sold", "5"}, {"on hand", "95"}}));
    EXPECT_EQ(recordedCorrections(), 1);
}

} // namespace halvane::testing
