// Corrections stopped at chosen points, as an export is: Kelvora holds all of
// them or none, the journal says which once checked against Kelvora, and
// the check of QuickBooks finds again just what Kelvora lacks.
#include "HeldLock.h"
#include "KelvoraRefusal.h"
#include "QuickBooksChangesFixture.h"
#include "export/UndoLastExport.h"
#include "export/UnfinishedExports.h"
#include "reconcile/CheckQuickBooksChanges.h"
#include "reconcile/OfferCorrections.h"

#include <memory>
#include <optional>

using namespace halvane;
using namespace halvane::testing;

namespace {

struct CorrectionFault {
    const char* name;
    // A staging trigger refusing one of the journal's writes, as a full disk
    // would; a crash between two writes is the second refused.
    const char* journalRefuses;
    bool kelvoraCommitFails;    // another program holds Kelvora's file: no commit gets through
    bool kelvoraRefusesNewItem; // Kelvora refuses the row sending the new item's quantity
    bool landed;                // whether Kelvora holds the corrections afterwards
};

void PrintTo(const CorrectionFault& c, std::ostream* os)
{
    *os << c.name;
}

const CorrectionFault correctionFaults[] = {
    {"kelvora_refuses_a_row", nullptr, false, true, false},
    {"journal_refuses_the_entry", "before insert on Export_Journal", false, false, false},
    {"kelvora_commit_fails", nullptr, true, false, false},
    {"crash_before_kelvora_commit", "before delete on Export_Journal", true, false, false},
    {"crash_after_kelvora_commit", "before update on Export_Journal when new.State = 'exported'",
     false, false, true},
};

} // namespace

class CorrectionFaultTest : public QuickBooksChangesTest,
                            public ::testing::WithParamInterface<CorrectionFault> {
protected:
    QList<QStringList> kelvoraContents()
    {
        return rowsOf(*kelvora, "select 'sale', item_number, c_number, invoice_date, "
                                "invoice_number, quantity_shipped from item_tracking union all "
                                "select 'item', item_number, inventory_onhand, null, null, null "
                                "from inventory order by 1, 2, 3, 4, 5, 6");
    }
    QStringList listedLines()
    {
        QStringList lines;
        for (const QStringList& line : listed())
            lines << line[1];
        return lines;
    }
};

TEST_P(CorrectionFaultTest, LeavesKelvoraAndTheJournalConsistent)
{
    const CorrectionFault& c = GetParam();
    if (c.kelvoraCommitFails && kelvoraOnServer())
        GTEST_SKIP() << "Another program's lock on Kelvora's file; a server has no file.";
    session.settings.DEDUCT_SALES = true;
    const QList<QStringList> beforeAny = kelvoraContents();
    exportCompany(exportedCompany());
    const QList<QStringList> exported = kelvoraContents();
    Company changed = exportedCompany();
    changed.edit("A-1").lines[0].item = "Hinge"; // taken back from Bolt, sent on Hinge
    changed.edit("B-1").lines[0].quantity = "1";
    writeCompany(changed);
    const QuickBooksChanges changes = findQuickBooksChanges(*ctx, january, januaryEnd);

    if (c.journalRefuses)
        exec(QStringLiteral("create trigger refused %1 begin select raise(abort, 'disk full'); "
                            "end")
                 .arg(QLatin1String(c.journalRefuses)));
    std::optional<KelvoraRefusal> refusal;
    if (c.kelvoraRefusesNewItem)
        refusal.emplace(*kelvora, QStringLiteral("before insert"), QStringLiteral("item_tracking"),
                        QStringLiteral("new.item_number = 503 and new.quantity_shipped > 0"));
    std::unique_ptr<HeldLock> lock;
    if (c.kelvoraCommitFails)
        lock = std::make_unique<HeldLock>(path("kelvora/torvex.mdb"), HeldLock::Shared);
    op = ScriptedOperator();
    op.answerYes();
    EXPECT_THROW(offerCorrections(*ctx, changes), Failure);
    lock.reset();
    refusal.reset();
    if (!c.landed)
        EXPECT_EQ(kelvoraContents(), exported);

    // The next start, the fault gone: the journal is checked against Kelvora.
    if (c.journalRefuses)
        exec("drop trigger refused");
    op = ScriptedOperator();
    EXPECT_TRUE(settleUnfinishedExports(*staging, op));
    EXPECT_EQ(rows("select State from Export_Journal where Kind = 'Corrections'"),
              c.landed ? QList<QStringList>{{"exported"}} : QList<QStringList>{});
    ctx->outcome = {};
    checkQuickBooksChanges(*ctx, january, januaryEnd);
    const QStringList stillDiffering =
        c.landed ? QStringList{} : QStringList{QStringLiteral("A-1-1"), QStringLiteral("B-1-1")};
    EXPECT_EQ(listedLines(), stillDiffering);

    // What the journal lists as exported last, the corrections where they
    // landed and the export before them otherwise, is undone exactly.
    op = ScriptedOperator();
    op.answerYes();
    undoLastExport(*ctx);
    EXPECT_EQ(kelvoraContents(), c.landed ? exported : beforeAny);
}

INSTANTIATE_TEST_SUITE_P(Points, CorrectionFaultTest, ::testing::ValuesIn(correctionFaults),
                         [](const auto& info) { return std::string(info.param.name); });
