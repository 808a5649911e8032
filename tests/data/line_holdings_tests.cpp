// What Kelvora holds of a QuickBooks line after the journal's rows of it, in
// the order they were written: exports' rows and corrections' rows.
#include "data/LineHoldings.h"

#include <gtest/gtest.h>

using namespace halvane;

namespace {

// One journal row of the line: an Items row carries the quantity exported, a Corrections row the
// signed change to it.
struct Row {
    ExportKind kind;
    qint64 item;
    double quantity;
};

struct HoldingsCase {
    const char* name;
    QList<Row> rows;
    // Not the same as holding a quantity of 0: a line exported with quantity 0 is still held.
    bool correctedAway;
    qint64 heldItem; // the newest row's version, where not corrected away
    double heldQuantity;
};

// GoogleTest finds this by the type's namespace, so it has to stay beside HoldingsCase. A failing
// case is then shown by its name.
void PrintTo(const HoldingsCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr ExportKind items = ExportKind::Items;
constexpr ExportKind corrections = ExportKind::Corrections;

// A repeated export does not add up, a correction does: 2 exported twice holds 2, while 2 exported
// and 3 corrected holds 5. Each item is netted by itself: in item_changed_back, 503 comes to 2 - 2
// = 0 and 500 to 2 - 2 + 4 = 4, so 500 is held with 4.
const HoldingsCase holdingsCases[] = {
    {"exported", {{items, 500, 2}}, false, 500, 2},
    {"exported_with_quantity_0", {{items, 500, 0}}, false, 500, 0},
    {"sent_again_counts_once", {{items, 500, 2}, {items, 500, 2}}, false, 500, 2},
    {"quantity_corrected", {{items, 500, 2}, {corrections, 500, 3}}, false, 500, 5},
    {"taken_back", {{items, 500, 2}, {corrections, 500, -2}}, true, 0, 0},
    {"item_changed",
     {{items, 500, 2}, {corrections, 500, -2}, {corrections, 503, 2}},
     false,
     503,
     2},
    {"item_changed_back",
     {{items, 500, 2},
      {corrections, 500, -2},
      {corrections, 503, 2},
      {corrections, 503, -2},
      {corrections, 500, 4}},
     false,
     500,
     4},
    {"sent_again_after_it_was_taken_back",
     {{items, 500, 2}, {corrections, 500, -2}, {items, 500, 1}},
     false,
     500,
     1},
};

} // namespace

class LineHoldingsTest : public ::testing::TestWithParam<HoldingsCase> {};

TEST_P(LineHoldingsTest, NetsTheCorrectionsOfTheVersionTheyName)
{
    const HoldingsCase& c = GetParam();
    LineHoldings holdings;
    for (const Row& row : c.rows) {
        // The line, customer and date are the same in every row, so only the item, and the
        // QuickBooks item named after it, tells one version from another.
        JournalTrackingRow written;
        written.txnLineId = QStringLiteral("L1");
        written.itemNumber = row.item;
        written.customerNumber = 7;
        written.invoiceDate = QStringLiteral("2005-01-05");
        written.qbItem = QStringLiteral("Hardware:%1").arg(row.item);
        written.quantity = row.quantity;
        holdings.add(written, row.kind);
    }
    EXPECT_EQ(holdings.correctedAway(), c.correctedAway);
    // A line corrected away has no version to compare, so the zeros in the taken_back case are
    // only fillers.
    if (!c.correctedAway) {
        EXPECT_EQ(holdings.newest().itemNumber, c.heldItem);
        EXPECT_EQ(holdings.newest().quantity, c.heldQuantity);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, LineHoldingsTest, ::testing::ValuesIn(holdingsCases),
                         [](const auto& info) { return std::string(info.param.name); });
