#include "LocaleScope.h"
#include "core/DateFormatReader.h"
#include "core/Dates.h"
#include "core/Numbers.h"

#include <gtest/gtest.h>
#include <limits>

using namespace halvane;
using namespace halvane::testing;

TEST(LocaleNumber, AcceptsTheLocaleForms)
{
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"2", 2},      {" 12.5 ", 12.5}, {"-3", -3},  {"1,234.5", 1234.5},
        {"1e3", 1000}, {"00123", 123},   {"abc", {}}, {"", {}},
        {"12abc", {}}, {"1e400", {}},    {"NaN", {}}, {"inf", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(localeNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(LocaleNumber, ReadsEachTextOneWayPerLocale)
{
    struct Case {
        QLocale locale;
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {usEnglish(), "12.9", 12.9},  {usEnglish(), "1,234.5", 1234.5},
        {usEnglish(), "1,234", 1234}, {usEnglish(), "1.234", 1.234},
        {usEnglish(), "12,9", {}},    {usEnglish(), "1.5e3", 1500},
        {usEnglish(), ".5", 0.5},     {usEnglish(), "1.234,5", {}},
        {german(), "12,9", 12.9},     {german(), "1.234,5", 1234.5},
        {german(), "1.234", 1234},    {german(), "1,234", 1.234},
        {german(), "12.9", {}},       {german(), "1,234.5", {}},
        {german(), "1.5e3", {}},      {german(), "1,5e3", 1500},
        {german(), " -3 ", -3},       {german(), "00123", 123},
    };
    for (const Case& c : cases) {
        const LocaleScope scope(c.locale);
        EXPECT_EQ(localeNumber(QString::fromLatin1(c.text)), c.expected)
            << c.text << " under " << c.locale.name().toStdString();
    }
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
    const LocaleScope scope(usEnglish());
    EXPECT_EQ(operatorDate(QDate(2005, 1, 9)), QStringLiteral("01/09/2005"));
    struct Case {
        const char* text;
        QDate expected;
    };
    const Case cases[] = {
        {"01/09/2005", QDate(2005, 1, 9)},     {"1/9/2005", QDate(2005, 1, 9)},
        {"2005-01-09", QDate(2005, 1, 9)},     {"01/09/2005 14:30", QDate(2005, 1, 9)},
        {" 12/31/2026 ", QDate(2026, 12, 31)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseOperatorDate(QString::fromLatin1(c.text)), c.expected) << c.text;
    for (const char* invalid : {"", "13/01/2005", "02/30/2005", "abc", "01/09/2005 lunch"})
        EXPECT_EQ(parseOperatorDate(QString::fromLatin1(invalid)), std::nullopt) << invalid;
}

TEST(OperatorDate, ReadsTwoDigitYearsNearTodayAndRefusesYearsBeforeOne)
{
    struct Case {
        QLocale locale;
        QDate today;
        const char* text;
        QDate expected; // invalid: no date
    };
    const QDate mid2026(2026, 6, 15);
    const Case cases[] = {
        {usEnglish(), mid2026, "12/1/25", QDate(2025, 12, 1)},
        {usEnglish(), mid2026, "1/1/45", QDate(2045, 1, 1)},     // 19 years ahead
        {usEnglish(), mid2026, "12/31/46", QDate(1946, 12, 31)}, // 80 years back
        {usEnglish(), mid2026, "12/31/99", QDate(1999, 12, 31)},
        {usEnglish(), mid2026, "2/29/00", QDate(2000, 2, 29)},
        {usEnglish(), mid2026, "2/29/01", QDate()},
        {usEnglish(), mid2026, "12/01/25 9:15 AM", QDate(2025, 12, 1)},
        {usEnglish(), QDate(2090, 1, 1), "1/1/09", QDate(2109, 1, 1)},
        {usEnglish(), QDate(2090, 1, 1), "1/1/10", QDate(2010, 1, 1)},
        {usEnglish(), mid2026, "1/2/-2005", QDate()},
        {usEnglish(), mid2026, "1/2/0000", QDate()},
        {usEnglish(), mid2026, "-2005-01-02", QDate()},
        {usEnglish(), mid2026, "1/2/0025", QDate(25, 1, 2)},
        {usEnglish(), mid2026, "1/2/2005", QDate(2005, 1, 2)},
        {usEnglish(), mid2026, "2005-1-2", QDate(2005, 1, 2)},
        {usEnglish(), mid2026, "12/1/5", QDate()},
        {usEnglish(), mid2026, "12/1/125", QDate()},
        {german(), mid2026, "1.12.25", QDate(2025, 12, 1)},
        {german(), mid2026, "01.12.45", QDate(2045, 12, 1)},
        {german(), mid2026, "29.02.00", QDate(2000, 2, 29)},
        {german(), mid2026, "01.12.2025", QDate(2025, 12, 1)},
        {german(), mid2026, "2005-01-02", QDate(2005, 1, 2)},
        {german(), mid2026, "1.12.-25", QDate()},
        {german(), mid2026, "1.12.25.", QDate()},
    };
    for (const Case& c : cases) {
        const LocaleScope scope(c.locale);
        const auto date = parseOperatorDate(QString::fromLatin1(c.text), c.today);
        EXPECT_EQ(date.value_or(QDate()), c.expected)
            << c.text << " under " << c.locale.name().toStdString();
    }
}

TEST(OperatorDate, ReadsSlashedDatesInTheLocalesOrderWhateverTheLengthOfTheYear)
{
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    const QLocale french(QLocale::French, QLocale::France);
    struct Case {
        QLocale locale;
        const char* text;
        QDate expected; // invalid: no date
    };
    const QDate may1(2026, 5, 1);
    const QDate jan5(2026, 1, 5);
    const Case cases[] = {
        {usEnglish(), "05/01/2026", may1},
        {usEnglish(), "05/01/26", may1},
        {usEnglish(), "5/1/2026 14:30", may1},
        {usEnglish(), "2026-05-01", may1},
        {usEnglish(), "13/01/2026", QDate()},
        {british, "05/01/2026", jan5},
        {british, "05/01/26", jan5},
        {british, "5/1/2026 14:30", jan5},
        {british, "2026-01-05", jan5},
        {british, "31/12/2026", QDate(2026, 12, 31)},
        {british, "12/31/2026", QDate()},
        {french, "05/01/2026", jan5},
        {french, "05/01/26", jan5},
        {french, "5/1/2026", jan5},
        {french, "12/31/2026", QDate()},
        {german(), "05/01/2026", jan5},
        {german(), "05/01/26", jan5},
        {german(), "05.01.2026", jan5},
        {german(), "5.1.26", jan5},
        {german(), "2026-01-05", jan5},
        {german(), "12/31/2026", QDate()},
    };
    const QDate mid2026(2026, 6, 15);
    for (const Case& c : cases) {
        const LocaleScope scope(c.locale);
        EXPECT_EQ(parseOperatorDate(QString::fromLatin1(c.text), mid2026)
                      .value_or(QDate())
                      .toString(Qt::ISODate),
                  c.expected.toString(Qt::ISODate))
            << c.text << " under " << c.locale.name().toStdString();
    }

    // The date fields are filled in the order they are read back; halvane-run's
    // dates are month first in every locale.
    const std::pair<QLocale, const char*> written[] = {
        {usEnglish(), "01/05/2026"},
        {british, "05/01/2026"},
        {french, "05/01/2026"},
        {german(), "05/01/2026"},
    };
    for (const auto& [locale, text] : written) {
        const LocaleScope scope(locale);
        SCOPED_TRACE(locale.name().toStdString());
        EXPECT_EQ(operatorDate(jan5), QLatin1String(text));
        EXPECT_EQ(parseOperatorDate(operatorDate(jan5), mid2026), jan5);
        EXPECT_EQ(monthFirstDate(jan5), QStringLiteral("01/05/2026"));
        EXPECT_EQ(parseMonthFirstDate(QStringLiteral("01/05/2026"), mid2026), jan5);
        EXPECT_EQ(parseMonthFirstDate(QStringLiteral("1/5/26 9:15 AM"), mid2026), jan5);
        EXPECT_EQ(parseMonthFirstDate(QStringLiteral("2026-01-05"), mid2026), jan5);
        EXPECT_EQ(parseMonthFirstDate(QStringLiteral("05.01.2026"), mid2026), std::nullopt);
    }
}

TEST(NumericDateFormat, ReadsTheLocalesShortForms)
{
    struct Case {
        QString format;
        QString text;
        QDate expected; // invalid: no date
    };
    const Case cases[] = {
        {QStringLiteral("yy. M. d."), QStringLiteral("25. 3. 5."), QDate(2025, 3, 5)},
        {QStringLiteral("d.MM.yy 'г'."), QStringLiteral("5.03.25 г."), QDate(2025, 3, 5)},
        {QStringLiteral("d.MM.yy 'г'."), QStringLiteral("5.03.25 r."), QDate()},
        {QStringLiteral("d''M''yy"), QStringLiteral("5'3'25"), QDate(2025, 3, 5)},
        {QStringLiteral("dd/MM/yyyy"), QStringLiteral("5/3/2025"), QDate(2025, 3, 5)},
        {QStringLiteral("yyyy/MM/dd"), QStringLiteral("2025/03/05"), QDate(2025, 3, 5)},
        // Months by name are not read.
        {QStringLiteral("d MMM yy"), QStringLiteral("5 3 25"), QDate()},
        {QStringLiteral("M/d/yy"), QStringLiteral("3/5/"), QDate()},
        {QStringLiteral("M/d/yy"), QStringLiteral("3/5/25/"), QDate()},
        {QStringLiteral("M/d/yy"), QStringLiteral("3/32/25"), QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readNumericDate(c.text, c.format, 1950).value_or(QDate()), c.expected)
            << c.format.toStdString() << " " << c.text.toStdString();
}
