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

TEST(ListOrder, KeysCompareAsTheirValuesDoInEveryLocale)
{
    // Texts where collation and character code disagree, or where a byte
    // compare of keys could go wrong: case, accents composed or not,
    // ligatures, punctuation and spaces, digits, characters past the Basic
    // Multilingual Plane, a private-use character, an embedded NUL.
    const QVariantList values{QVariant(),
                              QVariant(QMetaType::fromType<QString>()),
                              QString(),
                              QStringLiteral("acme"),
                              QStringLiteral("Acme"),
                              QStringLiteral("ACME"),
                              QStringLiteral("\u00C9clair"),
                              QStringLiteral("E\u0301clair"),
                              QStringLiteral("eclair"),
                              QStringLiteral("a-b"),
                              QStringLiteral("ab"),
                              QStringLiteral("a b"),
                              QStringLiteral(" leading"),
                              QStringLiteral("10"),
                              QStringLiteral("9"),
                              QStringLiteral("stra\u00DFe"),
                              QStringLiteral("STRASSE"),
                              QStringLiteral("\uFB01le"),
                              QStringLiteral("file"),
                              QStringLiteral("\U0001D49C"),
                              QStringLiteral("\uE000"),
                              QString(QStringLiteral("x\0y").data(), 3),
                              QStringLiteral("x"),
                              QStringLiteral("Z\u00FCrich"),
                              QStringLiteral("Zurich"),
                              -2.5,
                              qlonglong(3),
                              3.0,
                              QDate(2025, 1, 9),
                              QDate(2025, 1, 10)};
    const QLocale locales[] = {usEnglish(), german(), QLocale::c()};
    for (const QLocale& locale : locales) {
        SCOPED_TRACE(locale.name().toStdString());
        const LocaleScope scope(locale);
        const ListOrder order;
        QList<ListOrderKey> keys;
        for (const QVariant& value : values)
            keys << order.key(value);
        for (qsizetype a = 0; a < values.size(); ++a) {
            for (qsizetype b = 0; b < values.size(); ++b) {
                const int byValue = order.compare(values[a], values[b]);
                const int byKey = order.compare(keys[a], keys[b]);
                const int turnedRound = order.compare(values[b], values[a]);
                EXPECT_EQ((byKey > 0) - (byKey < 0), (byValue > 0) - (byValue < 0))
                    << values[a].toString().toStdString() << " / "
                    << values[b].toString().toStdString();
                // Values that cannot be compared, such as a number and a date, sit together
                // whichever comes first, as equal ones do.
                EXPECT_EQ((byValue > 0) - (byValue < 0), (turnedRound < 0) - (turnedRound > 0))
                    << values[a].toString().toStdString() << " / "
                    << values[b].toString().toStdString();
            }
        }
    }
}
