// Another program exports the same staged lines while an export waits on the
// operator: once it holds Kelvora's write lock, the export that waited reads
// the journal again and writes nothing the other one sent.
#include "ExportItemsTexts.h"
#include "JournalFixture.h"
#include "RunSupport.h"
#include "core/Errors.h"
#include "data/Database.h"
#include "export/ExportItems.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <functional>
#include <utility>

using namespace halvane;
using namespace halvane::testing;

namespace {

// A scripted operator at whose first No-by-default question something else happens.
class InterruptedOperator : public ScriptedOperator {
public:
    std::function<void()> meanwhile;

    bool askNoByDefault(const QString& text, const QString& title) override
    {
        if (meanwhile)
            std::exchange(meanwhile, {})();
        return ScriptedOperator::askNoByDefault(text, title);
    }
};

struct MeanwhileCase {
    const char* name;
    // The other export stops after Kelvora's commit, before its journal
    // records it: its entry is still pending.
    bool otherLeftPending;
    int otherRunStatus; // the line staged twice it leaves out is done: its first copy went
    const char* otherState;
};

void PrintTo(const MeanwhileCase& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

class ExportMeanwhileTest : public JournalFixture,
                            public ::testing::WithParamInterface<MeanwhileCase> {};

TEST_P(ExportMeanwhileTest, TheExportThatWaitedWritesNothingTheOtherSent)
{
    const MeanwhileCase& c = GetParam();
    stageSale("L-1", "1001", 500, 2);
    stageSale("L-2", "1002", 501, 3);
    stageSale("L-2", "1002", 501, 3); // staged twice, so that the export asks
    const QString tracking =
        QStringLiteral("select item_number, invoice_number, quantity_shipped from item_tracking "
                       "order by id");

    InterruptedOperator waiting;
    waiting.answerYes(); // export
    waiting.answerNo();  // each QuickBooks line once
    waiting.meanwhile = [&] {
        if (c.otherLeftPending)
            exec("create trigger unrecorded before update on Export_Journal when new.State = "
                 "'exported' "
                 "begin select raise(abort, 'disk full'); end");
        const ProgramRun other =
            runProcess({QStringLiteral("--workspace"), dir.path(), QStringLiteral("export")});
        EXPECT_EQ(other.exitCode, c.otherRunStatus)
            << other.out.toStdString() << other.err.toStdString();
        if (c.otherLeftPending)
            exec("drop trigger unrecorded");
    };
    CommandContext waitingContext{session, waiting, *staging, {}};
    try {
        exportItems(waitingContext);
        ADD_FAILURE() << "the export that waited must fail";
    } catch (const Failure& failure) {
        // On a server, its record of the lines refuses them first, naming the workstation.
        const QString sender =
            kelvoraOnServer()
                ? QStringLiteral("Another export of this workstation (%1) sent 2 lines of this "
                                 "export to Kelvora's server %2")
                      .arg(QSysInfo::machineHostName() + QStringLiteral(", ") +
                               QDir::toNativeSeparators(
                                   QFileInfo(staging->database().location()).absolutePath()),
                           kelvora->location())
                : QStringLiteral("Another export sent 2 lines of this export to Kelvora");
        EXPECT_EQ(failure.description(), sender + " while it was being prepared (the export of " +
                                             momentOf(1) +
                                             "). Nothing was written to Kelvora. Export again: "
                                             "Halvane then asks whether to send the lines "
                                             "already exported.");
    }
    EXPECT_FALSE(waiting.answersLeft());
    // Each QuickBooks line once, as the other export sent it.
    EXPECT_EQ(kelvoraRows(tracking),
              (QList<QStringList>{{"500", "1001", "2"}, {"501", "1002", "3"}}));
    EXPECT_EQ(rows("select id, State from Export_Journal"),
              (QList<QStringList>{{"1", c.otherState}}));
    EXPECT_EQ(count("Brimwell"), 3);
}

INSTANTIATE_TEST_SUITE_P(OtherExport, ExportMeanwhileTest,
                         ::testing::Values(MeanwhileCase{"finished", false, 0, "exported"},
                                           MeanwhileCase{"not_yet_recorded", true, 1, "pending"}),
                         [](const auto& info) { return std::string(info.param.name); });
