#include "core/Text.h"

#include <gtest/gtest.h>

using namespace halvane;

TEST(TrimmedBlanks, RemovesOnlySpaces)
{
    EXPECT_EQ(trimmedBlanks(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(trimmedBlanks(QStringLiteral("\ta\n")), QStringLiteral("\ta\n"));
    EXPECT_EQ(trimmedBlanks(QStringLiteral("   ")), QString());
}

TEST(LeftChars, CountsCharactersNotCodeUnits)
{
    struct Case {
        QString text;
        int n;
        QString expected;
    };
    const QString emoji = QStringLiteral("\U0001F600"); // two UTF-16 code units
    const QString combined = QStringLiteral("e\u0301"); // e + combining acute
    const Case cases[] = {
        {QStringLiteral("abcdef"), 3, QStringLiteral("abc")},
        {QStringLiteral("abc"), 30, QStringLiteral("abc")},
        {QStringLiteral("abc"), 0, QString()},
        {QStringLiteral("ab") + emoji + QStringLiteral("c"), 3, QStringLiteral("ab") + emoji},
        {QStringLiteral("ab") + emoji, 2, QStringLiteral("ab")},
        {QStringLiteral("caf") + combined + QStringLiteral("s"), 4,
         QStringLiteral("caf") + combined},
    };
    for (const Case& c : cases)
        EXPECT_EQ(leftChars(c.text, c.n), c.expected) << c.text.toStdString() << " " << c.n;
}

TEST(LastChar, TakesWholeCharacters)
{
    const QString emoji = QStringLiteral("\U0001F600");
    EXPECT_EQ(lastChar(QStringLiteral("abc*")), QStringLiteral("*"));
    EXPECT_EQ(lastChar(QString()), QString());
    EXPECT_EQ(lastChar(QStringLiteral("a") + emoji), emoji);
    EXPECT_EQ(chopLastChar(QStringLiteral("a") + emoji), QStringLiteral("a"));
    EXPECT_EQ(chopLastChar(QStringLiteral("ab ")), QStringLiteral("ab"));
}

TEST(PlainNumber, ShortestPlainDecimal)
{
    EXPECT_EQ(plainNumber(2), QStringLiteral("2"));
    EXPECT_EQ(plainNumber(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(plainNumber(-3), QStringLiteral("-3"));
    EXPECT_EQ(plainNumber(-0.0), QStringLiteral("0"));
    EXPECT_EQ(plainNumber(1e20), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(plainNumber(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
}
