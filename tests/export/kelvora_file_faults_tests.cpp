/*
 * Runs the validate and export commands on a Kelvora file that is locked, cut short or has a
 * damaged page, and expects a DatabaseError naming the file and the fault. Each case pairs a
 * command with a fault and a function that builds the expected text. SetUp stages work for the
 * commands, and the test then applies the fault, runs the command and compares the bytes of both
 * files with copies taken just before it.
 */
#include "FileFaults.h"
#include "HeldLock.h"
#include "KelvoraFixture.h"
#include "core/Errors.h"
#include "export/ExportCustomers.h"
#include "export/ExportItems.h"
#include "validate/ValidateItems.h"

#include <functional>
#include <memory>

using namespace halvane;
using namespace halvane::testing;

namespace {

enum class Fault { Locked, CutShort, DamagedPage };

struct FaultCase {
    const char* name;
    std::function<void(CommandContext&)> command;
    Fault fault;
    // The message, given the file's name as shown.
    std::function<QString(const QString&)> message;
};

QString inUse(const QString& file)
{
    return "The database file " + file +
           " is in use by another program; close it there and try again";
}

// The text in parentheses is SQLite's own message for a corrupt file.
QString cutShortMessage(const QString& file)
{
    return "The database file " + file +
           " is damaged (database disk image is malformed). Restore it from a backup, then try "
           "again.";
}

QString failedCheck(const QString& file)
{
    // The page number and offsets depend on the tables and rows SetUp makes, so a change there can
    // alter this text.
    return "The database file " + file +
           " is damaged (integrity check: On tree page 6 cell 0: Offset 61545 out of range "
           "3566..4092). Nothing was written to it; restore it from a backup, then try again.";
}

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

// Work for every command: a validated sale, a staged customer, and a table of
// Kelvora's own that Halvane never reads, whose page a failing disk damages.
class KelvoraFileFaultTest : public KelvoraFixture,
                             public ::testing::WithParamInterface<FaultCase> {
protected:
    void SetUp() override
    {
        // Skips before the base SetUp, so nothing is built for a run on a server.
        if (kelvoraOnServer())
            GTEST_SKIP() << "Faults of Kelvora's file: locked, cut short, damaged.";
        KelvoraFixture::SetUp();
        addCustomer(7, "Corner Deli");
        addItem(500, "claw hammer");
        kelvora->execute("create table route_notes (id integer primary key, note text)");
        for (int i = 0; i < 5; ++i)
            kelvora->execute("insert into route_notes (note) values (?)",
                             {QString(100, QChar('a' + i))});
        // 7 and 500 are the numbers of the customer and item added above.
        stageLine("Corner Deli", "claw hammer", {}, {}, 7, 500);
        exec("insert into QB_Customers (c_name) values ('New customer')");
        // Lets go of the fixture's own connection before the test locks or rewrites the file.
        kelvora.reset();
    }

    QString kelvoraFile() { return path("kelvora/torvex.mdb"); }
};

TEST_P(KelvoraFileFaultTest, RefusedWithTheFaultNamedAndBothFilesUntouched)
{
    const FaultCase& c = GetParam();
    // Declared outside the switch so that the lock is still held while the command runs.
    std::unique_ptr<HeldLock> lock;
    switch (c.fault) {
    case Fault::Locked:
        lock = std::make_unique<HeldLock>(kelvoraFile(), HeldLock::Exclusive);
        break;
    case Fault::CutShort:
        cutShort(kelvoraFile());
        break;
    case Fault::DamagedPage:
        damageTablePage(kelvoraFile(), "route_notes");
        break;
    }
    // Read after the fault is applied, so the damage itself does not count as a change.
    const QByteArray kelvoraBefore = fileBytes(kelvoraFile());
    const QByteArray stagingBefore = fileBytes(path("brimwell.mdb"));
    // A declined question could also leave both files unchanged; with the answers ready, the
    // refusal has to come from the fault.
    op.answerYes();
    op.answerStartingNumber(QStringLiteral("1000"));
    try {
        c.command(*ctx);
        ADD_FAILURE() << "the command went ahead";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.description().toStdString(), c.message(kelvoraFile()).toStdString());
    }
    // Null for the two damage faults, where this does nothing.
    lock.reset();
    EXPECT_EQ(fileBytes(kelvoraFile()), kelvoraBefore);
    EXPECT_EQ(fileBytes(path("brimwell.mdb")), stagingBefore);
}

// Validation has no DamagedPage case: the integrity check's message is expected from the two
// exports.
INSTANTIATE_TEST_SUITE_P(
    Commands, KelvoraFileFaultTest,
    ::testing::Values(
        FaultCase{"ValidateLocked", validateItems, Fault::Locked, inUse},
        FaultCase{"ExportItemsLocked", exportItems, Fault::Locked, inUse},
        FaultCase{"ExportCustomersLocked", exportCustomers, Fault::Locked, inUse},
        FaultCase{"ValidateCutShort", validateItems, Fault::CutShort, cutShortMessage},
        FaultCase{"ExportItemsCutShort", exportItems, Fault::CutShort, cutShortMessage},
        FaultCase{"ExportCustomersCutShort", exportCustomers, Fault::CutShort, cutShortMessage},
        FaultCase{"ExportItemsDamagedPage", exportItems, Fault::DamagedPage, failedCheck},
        FaultCase{"ExportCustomersDamagedPage", exportCustomers, Fault::DamagedPage, failedCheck}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });
