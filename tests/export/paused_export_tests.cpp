#include "JournalFixture.h"
#include "StoppedProcess.h"
#include "export/ExportCustomers.h"
#include "export/UnfinishedExports.h"

#include <QProcess>
#include <csignal>
#include <stdexcept>

using namespace halvane;
using namespace halvane::testing;

namespace {

// An export of the staged lines in a process of its own, stopped between the
// journal's pending commit and Kelvora's commit while this lives.
class PausedExport {
public:
    explicit PausedExport(const QString& stagingFile, const QString& pauseAt = QString())
    {
        m_exporter.start(QStringLiteral(HALVANE_PAUSED_EXPORT),
                         pauseAt.isEmpty() ? QStringList{stagingFile}
                                           : QStringList{stagingFile, pauseAt});
        while (!m_exporter.canReadLine() && m_exporter.waitForReadyRead(10000)) {
        }
        if (m_exporter.readLine().trimmed() != "paused")
            throw std::runtime_error("the export did not reach Kelvora's commit: " +
                                     m_exporter.readAll().toStdString());
        waitUntilStopped(m_exporter.processId());
    }
    // Ends the export where it stopped, as a crash or a power cut would.
    ~PausedExport()
    {
        if (m_exporter.state() != QProcess::NotRunning) {
            m_exporter.kill();
            m_exporter.waitForFinished();
        }
    }

    // Lets the export go on to its end; what it showed, one message a line.
    QString finish()
    {
        ::kill(pid_t(m_exporter.processId()), SIGCONT);
        if (!m_exporter.waitForFinished(30000))
            throw std::runtime_error("the export did not finish");
        exitCode = m_exporter.exitCode();
        return QString::fromUtf8(m_exporter.readAll());
    }

    int exitCode = -1;

private:
    QProcess m_exporter;
};

} // namespace

class PausedExportTest : public JournalFixture {
protected:
    void SetUp() override
    {
        if (kelvoraOnServer())
            GTEST_SKIP() << "The write lock on Kelvora's file that a paused export holds.";
        JournalFixture::SetUp();
    }

    QList<QStringList> journalledLines()
    {
        return rows("select TxnLineID from Export_Journal_Tracking");
    }
    QList<QStringList> kelvoraLines()
    {
        return kelvoraRows("select invoice_number from item_tracking");
    }
};

// Another Halvane starting, or exporting from another workspace, while the
// export is under way finds Kelvora's write lock held: it leaves the entry and
// says why, and the export ends recorded as exported.
TEST_F(PausedExportTest, SettlingMeanwhileLeavesTheEntryOfTheExportUnderWay)
{
    stageSale("L-1", "1001", 500, 2);
    PausedExport exporter(path("brimwell.mdb"));
    ASSERT_EQ(states(), QStringList{"pending"});

    op = ScriptedOperator();
    EXPECT_FALSE(settleUnfinishedExports(*staging, op));
    ASSERT_EQ(op.boxes().size(), 1);
    EXPECT_EQ(op.boxes()[0].title, "Export Journal");
    EXPECT_TRUE(
        op.boxes()[0].text.contains("is in use: an export or undo into it may still be under way"))
        << op.boxes()[0].text.toStdString();
    EXPECT_EQ(states(), QStringList{"pending"});

    const QString shown = exporter.finish();
    EXPECT_EQ(exporter.exitCode, 0) << shown.toStdString();
    EXPECT_TRUE(shown.contains("End of Export")) << shown.toStdString();
    EXPECT_EQ(states(), QStringList{"exported"});
    EXPECT_EQ(kelvoraLines(), (QList<QStringList>{{"1001"}}));
    EXPECT_EQ(journalledLines(), (QList<QStringList>{{"L-1"}}));
}

// Another program that takes the entry out meanwhile (one that settles
// without Kelvora's lock, or an edit by hand): the export's last journal write
// changes no row, which fails the export, and the export is recorded again so
// that the journal still lists every row Kelvora holds.
TEST_F(PausedExportTest, AnEntryTakenOutMeanwhileIsRecordedAgainAndTheExportFails)
{
    stageSale("L-1", "1001", 500, 2);
    PausedExport exporter(path("brimwell.mdb"));
    exec("delete from Export_Journal_Tracking");
    exec("delete from Export_Journal");

    const QString shown = exporter.finish();
    EXPECT_EQ(exporter.exitCode, 1) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Error: The export reached Kelvora's file " +
                               QDir::toNativeSeparators(kelvora->location()) +
                               ", but another Halvane took its entry out of the export journal"))
        << shown.toStdString();
    EXPECT_EQ(kelvoraLines(), (QList<QStringList>{{"1001"}}));
    EXPECT_EQ(states(), QStringList{"exported"});
    EXPECT_EQ(journalledLines(), (QList<QStringList>{{"L-1"}}));
}

struct RerunCase {
    const char* name;
    bool yes;            // the answer to whether to write again what the export wrote
    bool newlyStaged;    // a customer staged after the crash
    QStringList written; // the customers the rerun wrote, by name
};

void PrintTo(const RerunCase& c, std::ostream* os)
{
    *os << c.name;
}

class CustomerRerunTest : public PausedExportTest,
                          public ::testing::WithParamInterface<RerunCase> {};

// Export Customers killed once Kelvora has committed, before the journal
// recorded it: the next Export Customers settles it as exported and, before
// writing again a customer that export wrote, says so and asks, No being the
// default; No writes only the others and needs attention.
TEST_P(CustomerRerunTest, AskBeforeWritingAgainWhatAnExportKilledAtItsCommitWrote)
{
    const RerunCase& c = GetParam();
    stageCustomer("Smith & Sons");
    stageCustomer("Jones Ltd");
    stageCustomer("Smith & Sons");
    {
        PausedExport killed(path("brimwell.mdb"), "customers-after-commit");
    }
    ASSERT_EQ(states(), QStringList{"pending"});
    const QString customers = "select c_number, c_name from customer order by c_number";
    const QList<QStringList> landed{{"7", "Corner Deli"},
                                    {"1001", "Smith & Sons"},
                                    {"1002", "Jones Ltd"},
                                    {"1003", "Smith & Sons"}};
    ASSERT_EQ(kelvoraRows(customers), landed);
    if (c.newlyStaged)
        stageCustomer("Brown Bros");

    op = ScriptedOperator();
    c.yes ? op.answerYes() : op.answerNo();
    // The customers still to write are asked about as ever, those Kelvora has
    // by name counted.
    if (!c.written.isEmpty())
        op.answerYes();
    if (!c.written.isEmpty())
        op.answerStartingNumber("1000");
    exportCustomers(*ctx);

    EXPECT_FALSE(op.answersLeft());
    ASSERT_GE(op.boxes().size(), 3);
    EXPECT_TRUE(op.boxes()[0].text.contains("holds what it wrote, so the export journal now "
                                            "lists it as exported"))
        << op.boxes()[0].text.toStdString();
    EXPECT_EQ(op.boxes()[1],
              (Box{Box::QuestionNoByDefault,
                   "Halvane stopped during the export of customers of " + momentOf(1) +
                       " before it could record whether it reached Kelvora, and the export "
                       "journal has since settled it as exported: Kelvora holds the customers it "
                       "wrote. 3 of the " +
                       QString::number(c.newlyStaged ? 4 : 3) +
                       " staged customers are among them (Kelvora's numbers 1001 to 1003).\r\n\r\n"
                       "OK to write them to Kelvora again, under new customer numbers ?",
                   "Export Customer Data"}));
    if (!c.written.isEmpty()) {
        EXPECT_TRUE(op.boxes()[2].text.startsWith("OK to export customers to Kelvora ?"))
            << op.boxes()[2].text.toStdString();
    }
    EXPECT_EQ(op.boxes().last(), (Box{Box::Inform, "End of Customer Export", "Customer Export"}));
    QList<QStringList> after = landed;
    for (qsizetype i = 0; i < c.written.size(); ++i)
        after << QStringList{QString::number(1004 + i), c.written[i]};
    EXPECT_EQ(kelvoraRows(customers), after);
    // No leaves customers unwritten; Yes writes customers Kelvora had by name.
    EXPECT_TRUE(ctx->outcome.needsAttention());
    EXPECT_EQ(states(), c.written.isEmpty() ? QStringList{"exported"}
                                            : (QStringList{"exported", "exported"}));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CustomerRerunTest,
    ::testing::Values(RerunCase{"no_by_default", false, false, {}},
                      RerunCase{"no_writes_the_newly_staged", false, true, {"Brown Bros"}},
                      RerunCase{"yes_writes_them_again",
                                true,
                                false,
                                {"Smith & Sons", "Jones Ltd", "Smith & Sons"}}),
    [](const auto& info) { return std::string(info.param.name); });
