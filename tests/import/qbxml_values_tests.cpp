#include "core/Errors.h"
#include "import/QbxmlValues.h"

#include <gtest/gtest.h>

using namespace halvane;

TEST(QbxmlValuesTest, DatesReadAsTheGeneralDateParserReadsThem)
{
    const char* const texts[] = {"2005-01-10",  " 2005-01-10 ", "2024-02-29", "9999-12-31",
                                 "0001-01-01",  "2005-1-10",    "2005-01-1",  "+005-01-10",
                                 "2005-02-30",  "2023-02-29",   "0000-01-01", "2005-13-01",
                                 "2005-01-10T", "2005/01/10",   "20050110",   ""};
    for (const char* text : texts) {
        const QString typed = QString::fromLatin1(text);
        const QDate expected = QDate::fromString(typed.trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (expected.isValid()) {
            EXPECT_EQ(qbxmlDate(typed, "TxnDate"), expected) << text;
        } else {
            EXPECT_THROW(qbxmlDate(typed, "TxnDate"), Failure) << text;
        }
    }
}
