#include "import/ItemNames.h"

#include <gtest/gtest.h>

using namespace halvane;

TEST(ItemNames, NameAndGroupFromTheFullName)
{
    struct Case {
        const char* fullName;
        qint32 levels;
        const char* name;
        const char* group;
    };
    const Case cases[] = {
        {"Hardware:Tools:Hammer", 2, "Hammer", "Hardware"},
        {"Hardware:Tools:Hammer", 0, "Hardware:Tools:Hammer", ""},
        {"Hammer", 1, "Hammer", "Hammer"},
        {"Hardware:", 1, "", "Hardware"},
        {":Hammer", 1, "Hammer", ""},
        {"", 1, "", ""},
        {"A very long item full name that runs past thirty", 0, "A very long item full name tha",
         ""},
        {"A very long item full name that runs past thirty", 3,
         "A very long item full name that runs past thirty",
         "A very long item full name that runs past thirty"},
        {"Parts:1042", -1, "1042", "Parts"},
    };
    for (const Case& c : cases) {
        const QString fullName = QString::fromUtf8(c.fullName);
        EXPECT_EQ(getItemName(fullName, c.levels), QString::fromUtf8(c.name))
            << c.fullName << " " << c.levels;
        EXPECT_EQ(getItemGroup(fullName, c.levels), QString::fromUtf8(c.group))
            << c.fullName << " " << c.levels;
    }
}
