// Several workstations exporting one QuickBooks company's lines into one
// Kelvora on a database server: the server's record of exported lines, its
// set-up, and what each export and undo asks of it. Each test has a server
// database of its own with Kelvora's tables in it.
#include "InterruptingOperator.h"
#include "SampleCompany.h"
#include "SampleKelvoraOnServer.h"
#include "core/CommandContext.h"
#include "core/Session.h"
#include "data/Database.h"
#include "data/SqlScript.h"
#include "data/StagingStore.h"
#include "export/ExportItems.h"
#include "export/UndoLastExport.h"
#include "import/ImportData.h"
#include "standin/StandInProcessor.h"
#include "workspace/SchemaWriter.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>

namespace halvane::testing {
namespace {

// A company with one invoice of these lines on 03/02/2026; each
// workstation's QuickBooks is a stand-in serving such a file.
QString companyWithLines(const QString& company, const QStringList& txnLineIds)
{
    QString lines;
    // The entries differ only in their line id, so a test can count on 2 hammers for each line it
    // exports.
    for (const QString& id : txnLineIds)
        lines += QStringLiteral("<InvoiceLineRet><TxnLineID>%1</TxnLineID><ItemRef><FullName>"
                                "Hammer</FullName></ItemRef><Desc>claw hammer</Desc><Quantity>2"
                                "</Quantity></InvoiceLineRet>")
                     .arg(id);
    // The two-argument arg fills both markers in one pass, so a percent sign and digit inside the
    // lines or the company name is not taken for a marker. All the lines belong to one invoice
    // with a fixed TxnID, which leaves the line id and the company to tell them apart.
    return QStringLiteral(
               "<?xml version=\"1.0\" ?>\n<QBXML>\n<QBXMLMsgsRs>\n"
               "<CompanyQueryRs requestID=\"\" statusCode=\"0\" statusSeverity=\"Info\" "
               "statusMessage=\"Status OK\"><CompanyRet><CompanyName>%2</CompanyName></CompanyRet>"
               "</CompanyQueryRs>\n"
               "<InvoiceQueryRs requestID=\"\" statusCode=\"0\" statusSeverity=\"Info\" "
               "statusMessage=\"Status OK\"><InvoiceRet><TxnID>5-1772400000</TxnID><TxnDate>"
               "2026-03-02</TxnDate><RefNumber>4100</RefNumber><CustomerRef><FullName>Corner "
               "Deli</FullName></CustomerRef>%1</InvoiceRet></InvoiceQueryRs>\n"
               "</QBXMLMsgsRs>\n</QBXML>\n")
        .arg(lines, company);
}

// One workstation: a workspace of its own, its staging file with the Data
// Path naming the server, its own QuickBooks.
struct Workstation {
    // The order matters: the staging file has to exist before StagingStore opens it, and the
    // context is put together last from the session, operator and store. Passing false for
    // deductSales turns DEDUCT_SALES off; left on, each exported line takes its quantity of 2 off
    // the item's on-hand count.
    explicit Workstation(const QString& dataPath, bool deductSales = true)
    {
        Settings settings;
        settings.PM_PATH = dataPath;
        settings.DEDUCT_SALES = deductSales;
        workspace::createStagingDatabase(dir.filePath(QStringLiteral("brimwell.mdb")), settings);
        staging = std::make_unique<StagingStore>(dir.filePath(QStringLiteral("brimwell.mdb")));
        // The session takes its settings from the staging file just written, so the commands run
        // with what the file holds and not with the local copy.
        session.settings = staging->getPath();
        ctx = std::make_unique<CommandContext>(
            CommandContext{session, op, *staging, standInProcessorFactory(dir.path())});
    }

    // Imports the company's lines of 03/02/2026 and matches them with
    // customer 7 and item 500, as Validate items would.
    void importLines(const QStringList& txnLineIds,
                     const QString& company = QStringLiteral("Corner Hardware East"))
    {
        writeFile(dir.filePath(StandInProcessor::companyFileName),
                  companyWithLines(company, txnLineIds));
        importData(*ctx, QStringLiteral("03/02/2026"), QStringLiteral("03/02/2026"));
        staging->database().execute(
            QStringLiteral("update Brimwell set C_Number = 7, Item_Number = 500"));
    }
    // A validated line of the company, staged as an import leaves it.
    void stageLine(const QString& txnLineId,
                   const QVariant& company = QStringLiteral("Corner Hardware East"))
    {
        staging->database().execute(
            QStringLiteral("insert into Brimwell (Invoice_Date, Invoice_Ref, C_Name, Quantity, "
                           "C_Number, Item_Number, TxnID, TxnLineID, QB_Company) values "
                           "('2026-03-02', '4100', 'Corner Deli', 2, 7, 500, '5-1772400000', ?, "
                           "?)"),
            {txnLineId, company});
    }
    // Exports, answering Yes to going ahead and No to every later question.
    void exportLines(int laterQuestions = 1)
    {
        op.answerYes();
        for (int i = 0; i < laterQuestions; ++i)
            op.answerNo();
        exportItems(*ctx);
    }
    // Exports, answering Yes to going ahead and to sending the lines already
    // exported, No to every later question.
    void sendAgain()
    {
        op.answerYes();
        op.answerYes();
        op.answerNo();
        exportItems(*ctx);
    }
    // The repeated-lines question, if it was asked.
    QString repeatsQuestion() const
    {
        for (const Box& box : op.boxes()) {
            if (box.kind == Box::QuestionNoByDefault)
                return box.text;
        }
        return {};
    }
    QString folder() const { return QDir::toNativeSeparators(dir.path()); }

    // Members are destroyed in reverse order, so the context goes first, then the staging store,
    // and the temporary folder is removed after both have let go of it. Keep dir first and ctx
    // last.
    QTemporaryDir dir;
    Session session;
    // Besides playing back the queued answers, this operator can run a test's own code while a
    // question is open, through whileAsking.
    InterruptingOperator op;
    std::unique_ptr<StagingStore> staging;
    std::unique_ptr<CommandContext> ctx;
};

QStringList column(Database& database, const QString& sql, const QVariantList& values = {})
{
    Statement query = database.prepare(sql).run(values);
    QStringList found;
    while (query.next())
        found << query.value(0).toString();
    return found;
}

// Lines as recordedLines gives them.
std::string recorded(const QStringList& lines)
{
    // One string with a line for each entry lets a failed comparison show which lines differ. An
    // empty list gives an empty string, the same as recordedLines gives for an empty record.
    return lines.join(QLatin1Char('\n')).toStdString();
}

class ExportedLinesTest : public SampleKelvoraOnServer {
protected:
    // Each QuickBooks line in the server's record, with the workspace that
    // wrote it, one a line.
    std::string recordedLines()
    {
        QStringList lines;
        Statement query =
            kelvora
                ->prepare(QStringLiteral("select txn_line_id, workstation from "
                                         "halvane.exported_lines order by txn_line_id"))
                .run();
        while (query.next())
            lines << query.value(0).toString() + QLatin1Char(' ') +
                         query.value(1).toString().section(QStringLiteral(", "), 1);
        return lines.join(QLatin1Char('\n')).toStdString();
    }
    // Another workstation exporting the line is asked about it and by
    // default leaves it out.
    void expectTheNextWorkstationAskedAbout(const QString& txnLineId)
    {
        const qint64 rowsBefore = trackedRows();
        Workstation next(server.dataPath(), false);
        next.stageLine(txnLineId);
        next.exportLines(2);
        EXPECT_TRUE(next.repeatsQuestion().startsWith(
            QStringLiteral("1 of the 1 lines to export already went to Kelvora")))
            << qPrintable(next.repeatsQuestion());
        EXPECT_EQ(trackedRows(), rowsBefore);
    }
    qint64 trackedRows()
    {
        return kelvora->count(QStringLiteral("select count(*) from item_tracking"));
    }
    double onHand()
    {
        return column(
                   *kelvora,
                   QStringLiteral("select inventory_onhand from inventory where item_number = 500"))
            .value(0)
            .toDouble();
    }
};

TEST_F(ExportedLinesTest, SetUpMakesHalvanesOwnSchemaOnceAndAgainChangesNothing)
{
    Workstation workstation(server.dataPath());
    const QString kelvoraTables =
        QStringLiteral("select table_name from information_schema.tables where table_schema = ? "
                       "order by table_name");
    const QStringList kelvoraBefore = column(*kelvora, kelvoraTables, {QStringLiteral("public")});

    setUpServer(workstation.dir.path());
    EXPECT_TRUE(output.contains(QStringLiteral("Halvane's set-up is on Kelvora's server ") +
                                kelvora->location()))
        << qPrintable(output);
    workstation.stageLine(QStringLiteral("L1"));
    workstation.exportLines(1);

    setUpServer(workstation.dir.path());
    EXPECT_TRUE(output.contains(QStringLiteral("already has Halvane's set-up")))
        << qPrintable(output);
    EXPECT_EQ(column(*kelvora, kelvoraTables, {QStringLiteral("halvane")}),
              (QStringList{QStringLiteral("exported_lines"), QStringLiteral("resent_lines"),
                           QStringLiteral("sent_corrections")}));
    EXPECT_EQ(column(*kelvora, kelvoraTables, {QStringLiteral("public")}), kelvoraBefore);
    // The second run kept what the export recorded.
    EXPECT_EQ(recordedLines(), recorded({QStringLiteral("L1 ") + workstation.folder()}));
}

// Another set-up, in a connection of its own, that has made the schema and
// its tables and commits only once another connection waits for it, as a
// second halvane-run setup-server started at the same moment would.
class HeldSetUp {
public:
    explicit HeldSetUp(const ServerDatabase& server) : m_server(server)
    {
        std::future<void> made = m_made.get_future();
        m_thread = std::thread([this] { makeAndCommit(); });
        made.wait();
    }
    ~HeldSetUp()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    HeldSetUp(const HeldSetUp&) = delete;
    HeldSetUp& operator=(const HeldSetUp&) = delete;

    // Why it did not get as far as its commit, or empty.
    QString failure()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_failure;
    }

private:
    void makeAndCommit()
    {
        bool made = false;
        try {
            Database other(m_server.dataPath());
            ImmediateWriteTransaction transaction(other);
            // The whole set-up of this version, as the other halvane-run makes it.
            for (const QString& file :
                 {QStringLiteral(":/server/halvane-server.sql"),
                  QStringLiteral(":/server/halvane-server-corrections.sql")}) {
                QFile script(file);
                if (!script.open(QIODevice::ReadOnly))
                    throw Failure(QStringLiteral("no set-up script built in"));
                for (const QString& statement :
                     sqlScriptStatements(QString::fromUtf8(script.readAll())))
                    other.execute(statement);
            }
            made = true;
            m_made.set_value();
            const QStringList waiting{QStringLiteral("1")};
            QDeadlineTimer deadline(10000);
            while (m_server.rows(QStringLiteral("select count(*) from pg_stat_activity where "
                                                "datname = current_database() and "
                                                "wait_event_type = 'Lock'")) != waiting &&
                   !deadline.hasExpired())
                QThread::msleep(20);
            if (deadline.hasExpired())
                m_failure = QStringLiteral("nobody waited for the held set-up");
            transaction.commit();
        } catch (const Failure& failure) {
            m_failure = failure.description();
            if (!made)
                m_made.set_value();
        }
    }

    const ServerDatabase& m_server;
    std::promise<void> m_made;
    QString m_failure;
    std::thread m_thread;
};

TEST_F(ExportedLinesTest, TwoSetUpsAtOnceBothEndWithTheSetUpThere)
{
    Workstation workstation(server.dataPath());
    HeldSetUp other(server);
    const int status = run(
        {QStringLiteral("--workspace"), workstation.dir.path(), QStringLiteral("setup-server")});
    EXPECT_EQ(other.failure(), QString());
    EXPECT_EQ(status, 0) << qPrintable(output);
    EXPECT_TRUE(output.contains(QStringLiteral("Kelvora's server %1 already has Halvane's set-up")
                                    .arg(kelvora->location())))
        << qPrintable(output);
    EXPECT_TRUE(
        output.contains(QStringLiteral("Another set-up made it while this one was making it.")))
        << qPrintable(output);
    EXPECT_EQ(column(*kelvora, QStringLiteral("select table_name from information_schema.tables "
                                              "where table_schema = 'halvane' order by 1")),
              (QStringList{QStringLiteral("exported_lines"), QStringLiteral("resent_lines"),
                           QStringLiteral("sent_corrections")}));
}

TEST_F(ExportedLinesTest, SecondWorkstationIsAskedAndByDefaultLeavesOutWhatTheFirstExported)
{
    Workstation first(server.dataPath());
    Workstation second(server.dataPath());
    setUpServer(first.dir.path());

    first.importLines({QStringLiteral("21-1772400000"), QStringLiteral("22-1772400000"),
                       QStringLiteral("23-1772400000")});
    first.exportLines();
    ASSERT_TRUE(first.repeatsQuestion().isEmpty()) << qPrintable(first.repeatsQuestion());
    second.importLines({QStringLiteral("22-1772400000"), QStringLiteral("23-1772400000"),
                        QStringLiteral("24-1772400000")});
    second.exportLines(2);

    EXPECT_TRUE(second.repeatsQuestion().startsWith(
        QStringLiteral("2 of the 3 lines to export already went to Kelvora, on ")))
        << qPrintable(second.repeatsQuestion());
    // The question names the workstation that sent them: its computer and workspace.
    EXPECT_TRUE(
        second.repeatsQuestion().contains(QStringLiteral(" (sent from %1, %2).\r\n")
                                              .arg(QSysInfo::machineHostName(), first.folder())))
        << qPrintable(second.repeatsQuestion());
    EXPECT_EQ(trackedRows(), 4);
    EXPECT_EQ(onHand(), 100 - 4 * 2);
    EXPECT_EQ(recordedLines(), recorded({QStringLiteral("21-1772400000 ") + first.folder(),
                                         QStringLiteral("22-1772400000 ") + first.folder(),
                                         QStringLiteral("23-1772400000 ") + first.folder(),
                                         QStringLiteral("24-1772400000 ") + second.folder()}));
}

TEST_F(ExportedLinesTest, AnotherCompanysLineOfTheSameIdIsNoRepeat)
{
    Workstation east(server.dataPath());
    Workstation west(server.dataPath());
    setUpServer(east.dir.path());
    east.importLines({QStringLiteral("21-1772400000")});
    east.exportLines();
    west.importLines({QStringLiteral("21-1772400000")}, QStringLiteral("Corner Hardware West"));
    west.exportLines();

    EXPECT_TRUE(west.repeatsQuestion().isEmpty()) << qPrintable(west.repeatsQuestion());
    EXPECT_EQ(trackedRows(), 2);
    EXPECT_EQ(column(*kelvora, QStringLiteral("select company from halvane.exported_lines order "
                                              "by company")),
              (QStringList{QStringLiteral("Corner Hardware East"),
                           QStringLiteral("Corner Hardware West")}));
}

TEST_F(ExportedLinesTest, LineAnotherWorkstationCommitsWhileTheQuestionIsOpenIsRefusedWhole)
{
    Workstation first(server.dataPath());
    Workstation second(server.dataPath());
    setUpServer(first.dir.path());
    // The first workstation's earlier export makes it ask before this one.
    first.stageLine(QStringLiteral("L0"));
    first.exportLines(1);
    first.stageLine(QStringLiteral("L1"));
    first.stageLine(QStringLiteral("L2"));
    second.stageLine(QStringLiteral("L2"));
    first.op.whileAsking = [&](const QString& question) {
        if (question.contains(QStringLiteral("already went to Kelvora")))
            second.exportLines(1);
    };
    const qint64 rowsBefore = trackedRows();
    const double onHandBefore = onHand();

    try {
        first.exportLines(1);
        FAIL() << "The export went through.";
    } catch (const Failure& refused) {
        EXPECT_TRUE(refused.description().startsWith(
            QStringLiteral("Another workstation (%1, %2) sent 1 line of this export to Kelvora's "
                           "server %3 while it was being prepared (the export of ")
                .arg(QSysInfo::machineHostName(), second.folder(), kelvora->location())))
            << qPrintable(refused.description());
        EXPECT_TRUE(
            refused.description().contains(QStringLiteral("Nothing was written to Kelvora.")));
    }
    // Only the second workstation's line went: nothing of the first one's export.
    EXPECT_EQ(trackedRows(), rowsBefore + 1);
    EXPECT_EQ(onHand(), onHandBefore - 2);
    EXPECT_EQ(recordedLines(), recorded({QStringLiteral("L0 ") + first.folder(),
                                         QStringLiteral("L2 ") + second.folder()}));
    EXPECT_EQ(
        first.staging->database().count(QStringLiteral("select count(*) from Export_Journal")), 1);
}

TEST_F(ExportedLinesTest, UndoTakesOutOnlyItsOwnExportsLines)
{
    // Without deductions, so that the other workstation's sale leaves the undo exact.
    Workstation first(server.dataPath(), false);
    Workstation second(server.dataPath(), false);
    setUpServer(first.dir.path());
    first.stageLine(QStringLiteral("L1"));
    first.stageLine(QStringLiteral("L2"));
    first.exportLines(1);
    second.stageLine(QStringLiteral("L3"));
    second.exportLines(1);

    first.op.answerYes();
    undoLastExport(*first.ctx);

    EXPECT_EQ(recordedLines(), recorded({QStringLiteral("L3 ") + second.folder()}));
    EXPECT_EQ(trackedRows(), 1);
    // The lines undone go again without a question; the other workstation's are still asked about.
    Workstation third(server.dataPath(), false);
    third.stageLine(QStringLiteral("L1"));
    third.stageLine(QStringLiteral("L3"));
    third.exportLines(2);
    EXPECT_TRUE(third.repeatsQuestion().startsWith(
        QStringLiteral("1 of the 2 lines to export already went to Kelvora")))
        << qPrintable(third.repeatsQuestion());
    EXPECT_EQ(recordedLines(), recorded({QStringLiteral("L1 ") + third.folder(),
                                         QStringLiteral("L3 ") + second.folder()}));
}

// An audit trigger on item_tracking numbers rows of another table: the
// journal still holds the keys of the export's own rows, each line the key of
// a row with its values (lines alike in every value any of theirs), and the
// undo takes out those rows and no others.
TEST_F(ExportedLinesTest, ATriggerOnItemTrackingLeavesTheJournalTheKeysOfItsRows)
{
    kelvora->execute(QStringLiteral(
        "create table tracking_audit (id integer generated by default as identity (start with "
        "900000) primary key, tracking_id integer)"));
    kelvora->execute(QStringLiteral(
        "create function audit_tracking() returns trigger language plpgsql as $$ begin insert "
        "into tracking_audit (tracking_id) values (new.id); return new; end $$"));
    kelvora->execute(QStringLiteral("create trigger tracking_audited after insert on "
                                    "item_tracking for each row execute function "
                                    "audit_tracking()"));
    Workstation workstation(server.dataPath(), false);
    setUpServer(workstation.dir.path());
    const struct {
        const char* txnLineId;
        int quantity;
        const char* invoice;
    } lines[] = {{"L1", 3, "4100"}, {"L2", 1, "4100"}, {"L3", 2, "4100"},
                 {"L4", 2, "4100"}, {"L5", 1, "4099"}, {"L6", 3, "4100"}};
    for (const auto& line : lines)
        workstation.staging->database().execute(
            QStringLiteral("insert into Brimwell (Invoice_Date, Invoice_Ref, C_Name, Quantity, "
                           "C_Number, Item_Number, TxnID, TxnLineID, QB_Company) values "
                           "('2026-03-02', ?, 'Corner Deli', ?, 7, 500, '5-1772400000', ?, "
                           "'Corner Hardware East')"),
            {QString::fromLatin1(line.invoice), line.quantity,
             QString::fromLatin1(line.txnLineId)});
    workstation.exportLines(1);

    // Each key with the values of its row.
    const QString keyed = QStringLiteral(
        "select cast(%1 as varchar(20)) || ' ' || cast(cast(%2 as integer) as varchar(20)) || ' "
        "' || cast(%3 as varchar(20)) from %4 order by %1");
    const QStringList tracked = column(
        *kelvora, keyed.arg(QStringLiteral("id"), QStringLiteral("quantity_shipped"),
                            QStringLiteral("invoice_number"), QStringLiteral("item_tracking")));
    ASSERT_EQ(tracked.size(), std::size(lines));
    EXPECT_EQ(column(workstation.staging->database(),
                     keyed.arg(QStringLiteral("Kelvora_Row"), QStringLiteral("Quantity_Shipped"),
                               QStringLiteral("Invoice_Number"),
                               QStringLiteral("Export_Journal_Tracking"))),
              tracked);

    workstation.op.answerYes();
    undoLastExport(*workstation.ctx);
    EXPECT_EQ(trackedRows(), 0);
    EXPECT_EQ(kelvora->count(QStringLiteral("select count(*) from tracking_audit")),
              qint64(std::size(lines)));
}

// A line the second workstation sends again, the first workstation's export of
// it undone after that or while the second is asked about it: either way the
// record holds the line for as long as Kelvora does.
struct UndoneCase {
    const char* name;
    bool whileAsked;
};

class UndoneTest : public ExportedLinesTest, public ::testing::WithParamInterface<UndoneCase> {};

TEST_P(UndoneTest, ALineSentAgainStaysRecordedWhenTheExportHoldingItIsUndone)
{
    Workstation first(server.dataPath(), false);
    Workstation second(server.dataPath(), false);
    setUpServer(first.dir.path());
    first.stageLine(QStringLiteral("L1"));
    first.exportLines(1);
    const auto undoFirst = [&] {
        first.op.answerYes();
        undoLastExport(*first.ctx);
    };
    // The second workstation is asked, and sends it again.
    second.stageLine(QStringLiteral("L1"));
    if (GetParam().whileAsked) {
        second.op.whileAsking = [&](const QString& question) {
            if (question.contains(QStringLiteral("already went to Kelvora")))
                undoFirst();
        };
        second.sendAgain();
    } else {
        second.sendAgain();
        ASSERT_EQ(trackedRows(), 2);
        undoFirst();
    }
    EXPECT_EQ(trackedRows(), 1);
    // Kelvora still holds the second workstation's copy: a third is asked about it.
    EXPECT_EQ(recordedLines(), recorded({QStringLiteral("L1 ") + second.folder()}));
    expectTheNextWorkstationAskedAbout(QStringLiteral("L1"));

    // Once the copy is undone as well, the line is no longer recorded anywhere.
    second.op.answerYes();
    undoLastExport(*second.ctx);
    EXPECT_EQ(trackedRows(), 0);
    EXPECT_EQ(recordedLines(), recorded({}));
    EXPECT_EQ(kelvora->count(QStringLiteral("select count(*) from halvane.resent_lines")), 0);
}

INSTANTIATE_TEST_SUITE_P(Undone, UndoneTest,
                         ::testing::Values(UndoneCase{"AfterTheCopyWent", false},
                                           UndoneCase{"WhileTheSecondIsAsked", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Export Items and Undo Last Export each, on a server without Halvane's set-up.
struct WithoutSetUpCase {
    const char* name;
    bool undo;
};

// It inherits the server, the customer and the item from the fixture above, and adds only the
// choice of command.
class WithoutSetUpTest : public ExportedLinesTest,
                         public ::testing::WithParamInterface<WithoutSetUpCase> {};

TEST_P(WithoutSetUpTest, FailsNamingTheServerAndTheSetUpAndWritesNothing)
{
    Workstation workstation(server.dataPath());
    workstation.stageLine(QStringLiteral("L1"));
    if (GetParam().undo) {
        setUpServer(workstation.dir.path());
        workstation.exportLines(1);
        kelvora->execute(QStringLiteral("drop schema halvane cascade"));
    }
    const qint64 rowsBefore = trackedRows();
    const double onHandBefore = onHand();
    const QStringList journalBefore =
        column(workstation.staging->database(), QStringLiteral("select State from Export_Journal"));

    try {
        if (GetParam().undo) {
            workstation.op.answerYes();
            undoLastExport(*workstation.ctx);
        } else {
            workstation.exportLines(0);
        }
        FAIL() << "It went ahead.";
    } catch (const Failure& refused) {
        EXPECT_TRUE(refused.description().startsWith(
            QStringLiteral("Kelvora's server %1 lacks Halvane's set-up").arg(kelvora->location())))
            << qPrintable(refused.description());
        EXPECT_TRUE(refused.description().contains(QStringLiteral("Nothing was written.")));
        EXPECT_TRUE(refused.description().contains(
            QStringLiteral("halvane-run --workspace FOLDER setup-server")));
    }
    EXPECT_EQ(trackedRows(), rowsBefore);
    EXPECT_EQ(onHand(), onHandBefore);
    EXPECT_EQ(
        column(workstation.staging->database(), QStringLiteral("select State from Export_Journal")),
        journalBefore);
}

INSTANTIATE_TEST_SUITE_P(Commands, WithoutSetUpTest,
                         ::testing::Values(WithoutSetUpCase{"ExportItems", false},
                                           WithoutSetUpCase{"UndoLastExport", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two workstations sent a line again after the first; when the first's export
// is undone, the copy sent earliest takes its place in the record, whichever
// workstation sent it.
struct CopiesCase {
    const char* name;
    const char* secondsCopyAt;
    const char* thirdsCopyAt;
    bool secondTakesIt;
};

class CopiesTest : public ExportedLinesTest, public ::testing::WithParamInterface<CopiesCase> {};

TEST_P(CopiesTest, TheOldestCopyTakesTheRecordWhenTheExportHoldingItIsUndone)
{
    Workstation first(server.dataPath(), false);
    Workstation second(server.dataPath(), false);
    Workstation third(server.dataPath(), false);
    setUpServer(first.dir.path());
    first.stageLine(QStringLiteral("L1"));
    first.exportLines(1);
    for (Workstation* again : {&second, &third}) {
        again->stageLine(QStringLiteral("L1"));
        again->sendAgain();
    }
    ASSERT_EQ(trackedRows(), 3);
    // Sent within one second, the copies are told apart by the moments given here.
    Statement sentAt = kelvora->prepare(
        QStringLiteral("update halvane.resent_lines set exported_at = ? where workstation like ?"));
    sentAt.run(
        {QString::fromLatin1(GetParam().secondsCopyAt), QStringLiteral("%, ") + second.folder()});
    sentAt.run(
        {QString::fromLatin1(GetParam().thirdsCopyAt), QStringLiteral("%, ") + third.folder()});

    first.op.answerYes();
    undoLastExport(*first.ctx);

    const Workstation& oldest = GetParam().secondTakesIt ? second : third;
    EXPECT_EQ(recordedLines(), recorded({QStringLiteral("L1 ") + oldest.folder()}));
    EXPECT_EQ(kelvora->count(QStringLiteral("select count(*) from halvane.resent_lines")), 1);
}

INSTANTIATE_TEST_SUITE_P(Copies, CopiesTest,
                         ::testing::Values(CopiesCase{"TheSecondSentEarlier", "2026-03-02 19:00:00",
                                                      "2026-03-02 20:00:00", true},
                                           CopiesCase{"TheThirdSentEarlier", "2026-03-02 20:00:00",
                                                      "2026-03-02 19:00:00", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Staged lines that do not name one company cannot be recorded by it.
struct CompanyCase {
    const char* name;
    QVariant secondLinesCompany;
    const char* refusalStart;
};

class StagedCompanyTest : public ExportedLinesTest,
                          public ::testing::WithParamInterface<CompanyCase> {};

TEST_P(StagedCompanyTest, ExportIsRefusedBeforeAnythingIsWritten)
{
    Workstation workstation(server.dataPath());
    setUpServer(workstation.dir.path());
    workstation.stageLine(QStringLiteral("L1"));
    workstation.stageLine(QStringLiteral("L2"), GetParam().secondLinesCompany);

    try {
        workstation.exportLines(0);
        FAIL() << "The export went through.";
    } catch (const Failure& refused) {
        EXPECT_TRUE(refused.description().startsWith(QString::fromUtf8(GetParam().refusalStart)))
            << qPrintable(refused.description());
        EXPECT_TRUE(refused.description().contains(QStringLiteral("Nothing was written.")));
    }
    EXPECT_EQ(trackedRows(), 0);
    EXPECT_EQ(onHand(), 100);
    EXPECT_EQ(recordedLines(), "");
}

// A null QVariant stages the second line without a company; the other case gives it a second name,
// and the refusal must list both. The names of the cases become the ends of the test names, so
// they have to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, StagedCompanyTest,
    ::testing::Values(
        CompanyCase{"StagedWhileTheDataPathNamedAFolder", QVariant(),
                    "Some staged lines do not name the QuickBooks company they come from"},
        CompanyCase{"FromTwoCompanies", QStringLiteral("Corner Hardware West"),
                    "The staged lines come from 2 QuickBooks companies (Corner Hardware East, "
                    "Corner Hardware West)."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halvane::testing
