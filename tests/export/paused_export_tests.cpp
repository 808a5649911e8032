#include "JournalFixture.h"
#include "StoppedProcess.h"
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
    explicit PausedExport(const QString& stagingFile)
    {
        m_exporter.start(QStringLiteral(HALVANE_PAUSED_EXPORT), {stagingFile});
        while (!m_exporter.canReadLine() && m_exporter.waitForReadyRead(10000)) {
        }
        if (m_exporter.readLine().trimmed() != "paused")
            throw std::runtime_error("the export did not reach Kelvora's commit: " +
                                     m_exporter.readAll().toStdString());
        waitUntilStopped(m_exporter.processId());
    }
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
