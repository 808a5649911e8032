#include "LocaleScope.h"
#include "core/ListOrder.h"

#include <QDate>
#include <algorithm>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

QStringList inListOrder(QStringList texts)
{
    const ListOrder order;
    std::sort(texts.begin(), texts.end(),
              [&](const QString& a, const QString& b) { return order.compare(a, b) < 0; });
    return texts;
}

} // namespace

TEST(ListOrder, TextsAlphabeticallyWithCaseAndAccentsBesideTheirLetters)
{
    const LocaleScope scope(usEnglish());
    EXPECT_EQ(inListOrder({"zinc works", "Éclair", "Beta Ltd", "acme", "Alpha"}),
              (QStringList{"acme", "Alpha", "Beta Ltd", "Éclair", "zinc works"}));
    // Case and accents decide only between otherwise equal names, the same way each time.
    EXPECT_EQ(inListOrder({"eclair", "Éclair", "ACME", "Eclair", "acme", "Acme"}),
              (QStringList{"acme", "Acme", "ACME", "eclair", "Eclair", "Éclair"}));
}

TEST(ListOrder, TextsTheCollationHoldsEqualAreOrderedByCode)
{
    const LocaleScope scope(usEnglish());
    const ListOrder order;
    const QString composed = QStringLiteral("\u00C9clair");    // É as one character
    const QString decomposed = QStringLiteral("E\u0301clair"); // E and a combining accent
    EXPECT_LT(order.compare(decomposed, composed), 0);
    EXPECT_GT(order.compare(composed, decomposed), 0);
    EXPECT_EQ(order.compare(composed, composed), 0);
}

TEST(ListOrder, NullsThenNumbersAndDatesThenTexts)
{
    const LocaleScope scope(usEnglish());
    const ListOrder order;
    const QVariant ordered[] = {QVariant(),
                                QVariant(-2.5),
                                QVariant(qlonglong(3)),
                                QVariant(10.0),
                                QVariant(QStringLiteral("10")),
                                QVariant(QStringLiteral("9")),
                                QVariant(QStringLiteral("apple"))};
    for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_LT(order.compare(ordered[i], ordered[i + 1]), 0) << i;
        EXPECT_GT(order.compare(ordered[i + 1], ordered[i]), 0) << i;
    }
    EXPECT_LT(order.compare(QVariant(QDate(2025, 1, 9)), QVariant(QDate(2025, 1, 10))), 0);
    EXPECT_EQ(order.compare(QVariant(qlonglong(3)), QVariant(3.0)), 0);
}
