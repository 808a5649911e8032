#include "qbxml/WellFormedXml.h"
#include "standin/RecordPrint.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

using namespace halvane;

TEST(RecordPrintTest, OnlyARecordLaidOutExactlyAsPrintedCountsAsPrintedAsStored)
{
    struct Case {
        const char* stored;
        bool printsAsStored;
    };
    const Case cases[] = {
        {"<A>\n<B>x &amp; y</B>\n<C />\n<D k=\"1\">z</D>\n</A>", true},
        {"<A><B>x</B></A>", false},             // one line
        {"<A>\n  <B>x</B>\n</A>", false},       // indented
        {"<A>\n<B></B>\n</A>", false},          // printed <B />
        {"<A>\n<B>it&apos;s</B>\n</A>", false}, // printed it's
        {"<A>\n<B>caf&#233;</B>\n</A>", false}, // printed as UTF-8
        {"<A>\n<B k='1'>x</B>\n</A>", false},   // printed with double quotes
        {"<A />", true},
    };
    for (const Case& c : cases) {
        std::string text = c.stored;
        pugi::xml_document record;
        ASSERT_FALSE(parseWellFormedXml(record, text.data(), text.size())) << c.stored;
        EXPECT_EQ(printsAsStored(record.document_element(), c.stored), c.printsAsStored)
            << c.stored;
        // The line end printed after the record is not part of what is stored.
        const std::string withLineEnd = std::string(c.stored) + '\n';
        EXPECT_FALSE(printsAsStored(record.document_element(), withLineEnd)) << c.stored;
        const std::string cutShort = std::string(c.stored).substr(0, std::strlen(c.stored) - 1);
        EXPECT_FALSE(printsAsStored(record.document_element(), cutShort)) << c.stored;
    }
}
