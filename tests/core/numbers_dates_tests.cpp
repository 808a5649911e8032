#include "core/Dates.h"
#include "core/Numbers.h"

#include <gtest/gtest.h>
#include <limits>

using namespace halvane;

TEST(LocaleNumber, AcceptsTheLocaleForms)
{
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"2", 2},       {" 12.5 ", 12.5}, {"-3", -3},   {"1,234.5", 1234.5},
        {"1e3", 1000},  {"00123", 123},   {"abc", {}},  {"", {}},
        {"12abc", {}},  {"1e400", {}},    {"NaN", {}},  {"inf", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(localeNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(ToInt32HalfEven, RoundsHalvesToEvenWithinRange)
{
    EXPECT_EQ(toInt32HalfEven(1.5), 2);
    EXPECT_EQ(toInt32HalfEven(2.5), 2);
    EXPECT_EQ(toInt32HalfEven(-2.5), -2);
    EXPECT_EQ(toInt32HalfEven(12.4), 12);
    EXPECT_EQ(toInt32HalfEven(2147483647.0), 2147483647);
    EXPECT_EQ(toInt32HalfEven(2147483648.0), std::nullopt);
    EXPECT_EQ(toInt32HalfEven(-2147483649.0), std::nullopt);
    EXPECT_EQ(toInt32HalfEven(std::numeric_limits<double>::infinity()), std::nullopt);
}

TEST(OperatorDate, WritesAndReadsMonthDayYear)
{
    EXPECT_EQ(operatorDate(QDate(2005, 1, 9)), QStringLiteral("01/09/2005"));
    struct Case {
        const char* text;
        QDate expected;
    };
    const Case cases[] = {
        {"01/09/2005", QDate(2005, 1, 9)},   {"1/9/2005", QDate(2005, 1, 9)},
        {"2005-01-09", QDate(2005, 1, 9)},   {"01/09/2005 14:30", QDate(2005, 1, 9)},
        {" 12/31/2026 ", QDate(2026, 12, 31)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseOperatorDate(QString::fromLatin1(c.text)), c.expected) << c.text;
    for (const char* invalid : {"", "13/01/2005", "02/30/2005", "abc", "01/09/2005 lunch"})
        EXPECT_EQ(parseOperatorDate(QString::fromLatin1(invalid)), std::nullopt) << invalid;
}
