#include "KelvoraFixture.h"
#include "validate/MatchMemory.h"
#include "validate/UnmatchedKeys.h"

using namespace halvane;
using namespace halvane::testing;

namespace {

// Each key as "text lines quantity".
QStringList shown(const QList<UnmatchedKey>& keys)
{
    QStringList texts;
    for (const UnmatchedKey& key : keys)
        texts << QString("%1 %2 %3").arg(key.stagedText).arg(key.lines).arg(key.quantity);
    return texts;
}

class UnmatchedKeysTest : public KelvoraFixture {
protected:
    void stage(const QString& customer, const QString& description, const QString& itemName,
               double quantity, qint64 customerNumber = 0, qint64 itemNumber = 0)
    {
        exec("insert into Brimwell (C_Name, Item_Description, Item_Name, Quantity, C_Number, "
             "Item_Number) "
             "values (?, ?, ?, ?, ?, ?)",
             {customer, description, itemName, quantity, customerNumber, itemNumber});
    }
    UnmatchedLists lists() { return unmatchedKeys(staging->database(), session.settings); }
};

} // namespace

TEST_F(UnmatchedKeysTest, EachKeyOnceWithItsLinesAndQuantityMostLinesFirst)
{
    stage("Corner Deli", "Widget 10mm", "0042", 2);
    stage("CORNER DELI", "WIDGET 10MM", "42", 3);
    stage("Zed's", "Gizmo", "7", 10);
    stage("Able", "Gizmo", "7", 1, 0, 900);       // item matched: only the customer counts
    stage("Matched", "Sprocket", "8", -4, 12, 0); // credit memo line: quantity below zero
    stage("Able", "Widget 10mm", "42", 1, 5, 6);  // both matched: not listed

    const UnmatchedLists byName = lists();
    EXPECT_EQ(shown(byName.customers), (QStringList{"Corner Deli 2 5", "Zed's 1 10", "Able 1 1"}));
    EXPECT_EQ(shown(byName.items), (QStringList{"Widget 10mm 2 5", "Gizmo 1 10", "Sprocket 1 -4"}));

    session.settings.ITEM_VALIDATE = "1";
    EXPECT_EQ(shown(lists().items), (QStringList{"0042 2 5", "7 1 10", "8 1 -4"}));
}

TEST_F(UnmatchedKeysTest, KeysWithARememberedMatchAreLeftOut)
{
    session.settings.CUST_VALIDATE = "1";
    stage(" 555-0100", "Widget", "1", 1);
    stage("555-0199", "Gadget", "2", 1);
    rememberMatch(staging->database(), session.settings, MatchKind::Customer, "555-0100 ", 3);
    rememberMatch(staging->database(), session.settings, MatchKind::Item, "GADGET", 4);
    const UnmatchedLists phones = lists();
    EXPECT_EQ(shown(phones.customers), (QStringList{"555-0199 1 1"}));
    EXPECT_EQ(shown(phones.items), (QStringList{"Widget 1 1"}));

    // Under the name mode the phone match does not apply: the key is unmatched again.
    session.settings.CUST_VALIDATE = "0";
    EXPECT_EQ(shown(lists().customers), (QStringList{" 555-0100 1 1", "555-0199 1 1"}));
}
