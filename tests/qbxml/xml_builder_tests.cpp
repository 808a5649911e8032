#include "core/Errors.h"
#include "qbxml/XMLBuilder.h"

#include <gtest/gtest.h>

using namespace halvane;

TEST(XMLBuilderTest, WorkedExample)
{
    XMLBuilder builder;
    builder.Init();
    builder.AddTagTopLevel(QStringLiteral("?xml version=") + QStringLiteral("\"1.0\"") +
                           QStringLiteral(" ?"));
    builder.AddAggregateTagOnly(QStringLiteral("QBXML"));
    builder.AddAggregate(QStringLiteral("QBXMLMsgsRq"), {QStringLiteral("onError")},
                         {QStringLiteral("stopOnError")}, 1);
    builder.AddElement(QStringLiteral("Name"), QStringLiteral("A&B <C's>"));
    builder.AddEndAggregate(QStringLiteral("QBXMLMsgsRq"));
    builder.AddEndAggregate(QStringLiteral("QBXML"));
    EXPECT_EQ(builder.GetXML(), QStringLiteral("<?xml version=\"1.0\" ?>\r\n"
                                               "<QBXML>\r\n"
                                               "    <QBXMLMsgsRq onError=\"stopOnError\" >\r\n"
                                               "        <Name>A&amp;B &lt;C&apos;s&gt;</Name>\r\n"
                                               "    </QBXMLMsgsRq>\r\n"
                                               "</QBXML>\r\n"));
}

TEST(XMLBuilderTest, ValuesAreEscapedInOrderAndOnlyAttributesQuoteTheDoubleQuote)
{
    struct Case {
        const char* value;
        const char* element;
        const char* attribute;
    };
    const Case cases[] = {
        {"Plain text 1.50", "Plain text 1.50", "Plain text 1.50"},
        {"", "", ""},
        {"A&B", "A&amp;B", "A&amp;B"},
        {"&lt;", "&amp;lt;", "&amp;lt;"},
        {"a<b>c", "a&lt;b&gt;c", "a&lt;b&gt;c"},
        {"O'Neil", "O&apos;Neil", "O&apos;Neil"},
        {"6\" pipe", "6\" pipe", "6&quot; pipe"},
        {"\"A&B\"", "\"A&amp;B\"", "&quot;A&amp;B&quot;"},
        {"Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xC3\xA9 \xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        const QString value = QString::fromUtf8(c.value);
        XMLBuilder builder;
        builder.Init();
        builder.AddElement(QStringLiteral("Desc"), value);
        EXPECT_EQ(builder.GetXML(), QStringLiteral("<Desc>") + QString::fromUtf8(c.element) +
                                        QStringLiteral("</Desc>\r\n"))
            << c.value;

        builder.Init();
        builder.AddAggregate(QStringLiteral("Rq"), {QStringLiteral("requestID")}, {value}, 1);
        EXPECT_EQ(builder.GetXML(), QStringLiteral("<Rq requestID=\"") +
                                        QString::fromUtf8(c.attribute) + QStringLiteral("\" >\r\n"))
            << c.value;
    }
}

TEST(XMLBuilderTest, AttributesEachCarryTheirOwnTrailingBlank)
{
    XMLBuilder builder;
    builder.Init();
    builder.AddAggregate(QStringLiteral("Rq"),
                         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("unused")},
                         {QStringLiteral("1"), QStringLiteral("x<y"), QStringLiteral("unused")}, 2);
    builder.AddAggregate(QStringLiteral("Bare"), {}, {}, 0);
    builder.AddAggregateTagOnly(QStringLiteral("Bare"));
    EXPECT_EQ(builder.GetXML(), QStringLiteral("<Rq a=\"1\"  b=\"x&lt;y\" >\r\n"
                                               "    <Bare>\r\n"
                                               "        <Bare>\r\n"));
}

TEST(XMLBuilderTest, IndentationFollowsTheLevelAndTopLevelLinesIgnoreIt)
{
    XMLBuilder builder;
    builder.Init();
    builder.AddAggregateTagOnly(QStringLiteral("A"));
    builder.AddAggregateTagOnly(QStringLiteral("B"));
    builder.AddTagTopLevel(QStringLiteral("!-- note --"));
    builder.AddElement(QStringLiteral("C"), QString());
    builder.AddEndAggregate(QStringLiteral("B"));
    builder.AddEndAggregate(QStringLiteral("A"));
    // Unbalanced closings drive the level below zero: no indentation, no error.
    builder.AddEndAggregate(QStringLiteral("A"));
    builder.AddElement(QStringLiteral("D"), QStringLiteral("1"));
    builder.AddAggregateTagOnly(QStringLiteral("E"));
    builder.AddAggregateTagOnly(QStringLiteral("F"));
    builder.AddElement(QStringLiteral("G"), QStringLiteral("2"));
    EXPECT_EQ(builder.GetXML(), QStringLiteral("<A>\r\n"
                                               "    <B>\r\n"
                                               "<!-- note -->\r\n"
                                               "        <C></C>\r\n"
                                               "    </B>\r\n"
                                               "</A>\r\n"
                                               "</A>\r\n"
                                               "<D>1</D>\r\n"
                                               "<E>\r\n"
                                               "<F>\r\n"
                                               "    <G>2</G>\r\n"));
}

TEST(XMLBuilderTest, InitStartsAgainFromNothing)
{
    XMLBuilder builder;
    builder.Init();
    builder.AddAggregateTagOnly(QStringLiteral("A"));
    builder.Init();
    EXPECT_EQ(builder.GetXML(), QString());
    builder.AddElement(QStringLiteral("B"), QStringLiteral("1"));
    EXPECT_EQ(builder.GetXML(), QStringLiteral("<B>1</B>\r\n"));
}

TEST(XMLBuilderTest, AnAttributeCountBeyondEitherListFails)
{
    struct Case {
        QStringList names;
        QStringList values;
        qint16 count;
    };
    const Case cases[] = {
        {{QStringLiteral("a")}, {QStringLiteral("1")}, 2},
        {{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("1")}, 2},
        {{}, {QStringLiteral("1")}, 1},
    };
    for (const Case& c : cases) {
        XMLBuilder builder;
        builder.Init();
        EXPECT_THROW(builder.AddAggregate(QStringLiteral("Rq"), c.names, c.values, c.count),
                     Failure)
            << c.count;
    }
}
