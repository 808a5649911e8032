// Two exports deducting at the same moment from items of their own on a
// Kelvora on the server, each many items a statement: the server finds no
// conflict between them, as each looks its items up by key and reads nothing
// of the other's, and each export's record of the on-hand values it changed
// holds them as they were and became.
#include "ServerDatabase.h"
#include "data/Database.h"
#include "export/KelvoraSalesWrites.h"
#include "workspace/SchemaWriter.h"

#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

constexpr double onHandBefore = 100;

// Tenths, by the item number's last digit: values no sum of powers of two,
// which must travel exactly as they are held.
QHash<qint64, double> deductionsOf(qint64 firstItem, qint64 lastItem)
{
    QHash<qint64, double> deductions;
    for (qint64 item = firstItem; item <= lastItem; ++item)
        deductions.insert(item, 0.1 * double(item % 10 + 1));
    return deductions;
}

void expectJournalled(const QList<JournalOnHand>& changed, const QHash<qint64, double>& deducted)
{
    QHash<qint64, double> expected = deducted;
    expected.remove(9999);
    expected.remove(7);
    ASSERT_EQ(changed.size(), expected.size());
    for (const JournalOnHand& item : changed) {
        SCOPED_TRACE(item.itemNumber);
        ASSERT_TRUE(expected.contains(item.itemNumber));
        EXPECT_EQ(item.deducted.toDouble(), expected.value(item.itemNumber));
        EXPECT_EQ(item.after.toDouble(), onHandBefore - expected.value(item.itemNumber));
        EXPECT_DOUBLE_EQ(item.before.toDouble(), onHandBefore);
    }
}

TEST(ServerDeductionTest, ExportsOfOtherItemsDeductingAtOnceBothCommitAtTheFirstTry)
{
    ServerDatabase server;
    ASSERT_FALSE(server.connectionString().isEmpty()) << qPrintable(server.error());
    workspace::createKelvoraOnServer(server.dataPath());
    Database(server.dataPath())
        .execute(QStringLiteral("insert into inventory (item_number, description, "
                                "inventory_onhand) select g, 'item ' || g, ? from "
                                "generate_series(1, 3000) g"),
                 {onHandBefore});

    // The first sells the lowest and the highest items, the second those
    // between: a read of the index from end to end meets the other's rows.
    QHash<qint64, double> first = deductionsOf(1, 500);
    first.insert(deductionsOf(2501, 3000));
    // None of Kelvora's items, and one sold as many as returned: neither changes.
    first.insert(9999, 2);
    first.insert(7, 0);
    const QHash<qint64, double> second = deductionsOf(1201, 1800);

    Database firstKelvora(server.dataPath());
    Database secondKelvora(server.dataPath());
    ImmediateWriteTransaction firstTransaction(firstKelvora);
    firstKelvora.lookUpByKeys();
    const std::optional<QList<JournalOnHand>> firstChanged =
        deductSalesGivingOnHand(firstKelvora, first);
    ImmediateWriteTransaction secondTransaction(secondKelvora);
    secondKelvora.lookUpByKeys();
    const std::optional<QList<JournalOnHand>> secondChanged =
        deductSalesGivingOnHand(secondKelvora, second);
    EXPECT_NO_THROW(firstTransaction.commit());
    EXPECT_NO_THROW(secondTransaction.commit());

    ASSERT_TRUE(firstChanged && secondChanged);
    expectJournalled(*firstChanged, first);
    expectJournalled(*secondChanged, second);
    // Every item deducted once, by what was sold of it.
    QHash<qint64, double> sold = first;
    sold.insert(second);
    sold.remove(9999);
    sold.remove(7);
    QHash<qint64, double> onHand;
    for (const QString& row : server.rows(QStringLiteral(
             "select item_number, inventory_onhand from inventory where inventory_onhand <> 100")))
        onHand.insert(row.section(u'|', 0, 0).toLongLong(), row.section(u'|', 1).toDouble());
    EXPECT_EQ(onHand.size(), sold.size());
    for (auto item = sold.cbegin(); item != sold.cend(); ++item)
        EXPECT_EQ(onHand.value(item.key()), onHandBefore - item.value()) << "item " << item.key();
}

} // namespace
