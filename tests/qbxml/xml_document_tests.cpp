#include "core/Errors.h"
#include "qbxml/XmlDocument.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace halvane;
using namespace Qt::StringLiterals;

namespace {

QStringList namesOf(const QList<XmlNode>& nodes)
{
    QStringList names;
    for (const XmlNode& node : nodes)
        names << node.name();
    return names;
}

QStringList textsOf(const QList<XmlNode>& nodes)
{
    QStringList texts;
    for (const XmlNode& node : nodes)
        texts << node.text();
    return texts;
}

} // namespace

TEST(XmlDocumentTest, ElementsByTagNameAreFoundAtAnyDepthInDocumentOrder)
{
    XmlDocument document;
    ASSERT_TRUE(
        document.loadXml(QStringLiteral("<QBXML><R><Ret>1<Ret>2</Ret></Ret><ret>x</ret></R><Ret>3</"
                                        "Ret><Other><Ret>4</Ret></Other></QBXML>")));
    const QList<XmlNode> rets = document.elementsByTagName("Ret");
    EXPECT_EQ(textsOf(rets), (QStringList{"12", "2", "3", "4"}));
    EXPECT_TRUE(document.elementsByTagName("RET").isEmpty()); // case matters
    EXPECT_TRUE(document.elementsByTagName("Missing").isEmpty());
    EXPECT_EQ(document.documentElement().name(), QStringLiteral("QBXML"));
}

TEST(XmlDocumentTest, ChildNodesKeepDocumentOrderAndNameTheirText)
{
    XmlDocument document;
    ASSERT_TRUE(document.loadXml(QStringLiteral(
        "<InvoiceRet>\n  <TxnDate>2005-01-03</TxnDate>\n  <RefNumber>7</RefNumber>loose"
        "<![CDATA[raw]]><InvoiceLineRet/>\n</InvoiceRet>")));
    const QList<XmlNode> children = document.documentElement().childNodes();
    // Whitespace between elements is not a node, as in a DOM that drops it.
    EXPECT_EQ(namesOf(children),
              (QStringList{"TxnDate", "RefNumber", "#text", "#cdata-section", "InvoiceLineRet"}));
    EXPECT_TRUE(children[0].hasName("TxnDate"));
    EXPECT_FALSE(children[0].hasName("txndate"));
    EXPECT_FALSE(children[0].hasName("TxnDat"));
    EXPECT_TRUE(children[2].hasName("#text"));
    EXPECT_TRUE(children[4].childNodes().isEmpty());
    EXPECT_FALSE(XmlNode().hasName(""));
    // Whitespace that is an element's only text is that text.
    ASSERT_TRUE(document.loadXml(QStringLiteral(
        "<Line>\n  <Desc>\t</Desc>\n  <Memo>  </Memo>\n  <Note>\r\n</Note>\n  <Empty></Empty>\n"
        "  <Mixed>\t<Inner/> </Mixed>\n</Line>")));
    const QList<XmlNode> fields = document.documentElement().childNodes();
    EXPECT_EQ(namesOf(fields), (QStringList{"Desc", "Memo", "Note", "Empty", "Mixed"}));
    EXPECT_EQ(textsOf(fields), (QStringList{"\t", "  ", "\n", "", ""}));
    EXPECT_EQ(namesOf(fields[0].childNodes()), QStringList{"#text"});
    EXPECT_EQ(namesOf(fields[4].childNodes()), QStringList{"Inner"});
}

TEST(XmlDocumentTest, TextJoinsTheNodeAndAllDescendantsWithEntitiesResolved)
{
    XmlDocument document;
    ASSERT_TRUE(document.loadXml(
        QStringLiteral("<a>x<b>y<c>z &amp; &lt;&#65;&gt;</c></b>w<![CDATA[<v>&amp;]]><e/></a>")));
    const XmlNode root = document.documentElement();
    EXPECT_EQ(root.text(), QStringLiteral("xyz & <A>w<v>&amp;"));
    EXPECT_EQ(document.elementsByTagName("c").first().text(), QStringLiteral("z & <A>"));
    EXPECT_EQ(document.elementsByTagName("e").first().text(), QString());
    EXPECT_EQ(namesOf(root.childNodes()),
              (QStringList{"#text", "b", "#text", "#cdata-section", "e"}));
    EXPECT_EQ(textsOf(root.childNodes()), (QStringList{"x", "yz & <A>", "w", "<v>&amp;", ""}));
    EXPECT_TRUE(root.childNodes().first().childNodes().isEmpty());
    EXPECT_THROW(root.childNodes().first().attribute("x"), Failure);
}

TEST(XmlDocumentTest, AttributeGivesTheValueAndAnAbsentOneFailsWithItsName)
{
    XmlDocument document;
    ASSERT_TRUE(document.loadXml(QStringLiteral("<InvoiceQueryRs requestID=\"\" statusCode=\"0\" "
                                                "statusMessage=\"Status &quot;OK&quot;\"/>")));
    const XmlNode response = document.elementsByTagName("InvoiceQueryRs").first();
    EXPECT_EQ(response.attribute("statusCode"), QStringLiteral("0"));
    EXPECT_EQ(response.attribute("requestID"), QString());
    EXPECT_EQ(response.attribute("statusMessage"), QStringLiteral("Status \"OK\""));
    try {
        response.attribute("statusSeverity");
        FAIL() << "an absent attribute must fail";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.description(),
                  QStringLiteral("The attribute statusSeverity is missing from InvoiceQueryRs."));
    }
    EXPECT_THROW(response.attribute("StatusCode"), Failure);
}

TEST(XmlDocumentTest, MalformedTextFailsWithTheParsersReasonAndLeavesNothingLoaded)
{
    struct Case {
        const char* text;
        const char* position;
    };
    const Case cases[] = {
        {"", "line 1, column 1"},
        {"just words", "line 1"},
        {"<QBXML>\n<A></B>\n</QBXML>", "line 2"},
        {"<QBXML>\r\n<A x=1/>", "line 2"},
        {"<QBXML>", "line 1"},
        {"<a/><b/>", "Only one top level element"},
    };
    for (const Case& c : cases) {
        XmlDocument document;
        ASSERT_TRUE(document.loadXml(QStringLiteral("<QBXML/>")));
        EXPECT_FALSE(document.loadXml(QString::fromUtf8(c.text))) << c.text;
        EXPECT_FALSE(document.parseErrorReason().isEmpty()) << c.text;
        EXPECT_TRUE(document.parseErrorReason().contains(QLatin1StringView(c.position)))
            << c.text << " -> " << document.parseErrorReason().toStdString();
        EXPECT_TRUE(document.documentElement().isNull()) << c.text;
        EXPECT_TRUE(document.elementsByTagName("QBXML").isEmpty()) << c.text;
    }
    XmlDocument document;
    EXPECT_FALSE(document.loadXml(QStringLiteral("<a>")));
    EXPECT_TRUE(document.loadXml(QStringLiteral("<a/>")));
    EXPECT_TRUE(document.parseErrorReason().isEmpty());
}

TEST(XmlDocumentTest, ColumnOfAnErrorCountsCharactersNotBytes)
{
    XmlDocument ascii;
    EXPECT_FALSE(ascii.loadXml(QStringLiteral("<a>\nee</b>")));
    XmlDocument accented;
    EXPECT_FALSE(accented.loadXml(QStringLiteral("<a>\n\u00e9\u20ac</b>")));
    EXPECT_TRUE(accented.parseErrorReason().contains(QStringLiteral("line 2")));
    EXPECT_EQ(accented.parseErrorReason(), ascii.parseErrorReason());
}

TEST(XmlDocumentTest, TheTextsOwnCharactersAreReadWhateverTheDeclaredEncoding)
{
    const QString name = QStringLiteral("Caf\u00e9 \u00d8deg\u00e5rd \u20ac5 \u2013 \u65e5\u672c");
    for (const char* declaration :
         {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>",
          "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>",
          "<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "\xEF\xBB\xBF", ""}) {
        XmlDocument document;
        ASSERT_TRUE(document.loadXml(QString::fromUtf8(declaration) +
                                     QStringLiteral("<FullName a=\"") + name +
                                     QStringLiteral("\">") + name + QStringLiteral("</FullName>")))
            << declaration << document.parseErrorReason().toStdString();
        const XmlNode element = document.documentElement();
        EXPECT_EQ(element.text(), name) << declaration;
        EXPECT_EQ(element.attribute("a"), name) << declaration;
    }
}

TEST(XmlDocumentTest, DoctypeIsAcceptedButItsEntitiesAreNeverExpanded)
{
    XmlDocument document;
    EXPECT_FALSE(
        document.loadXml(QStringLiteral("<?xml version=\"1.0\" ?>\r\n"
                                        "<!DOCTYPE QBXML [\r\n"
                                        "  <!ENTITY secret SYSTEM \"file:///etc/passwd\">\r\n"
                                        "  <!ENTITY word \"expanded\">\r\n"
                                        "]>\r\n"
                                        "<QBXML><Name>&secret;|&word;</Name></QBXML>")));
    EXPECT_EQ(document.parseErrorReason(),
              QStringLiteral("Reference to undefined entity 'secret' (line 6, column 14)"));

    ASSERT_TRUE(document.loadXml(QStringLiteral("<?xml version=\"1.0\" ?>\r\n"
                                                "<!DOCTYPE QBXML PUBLIC '-//INTUIT//DTD QBXML QBD "
                                                "1.0//EN' 'http://developer.intuit.com' >\r\n"
                                                "<QBXML>\r\n</QBXML>\r\n")))
        << document.parseErrorReason().toStdString();
    EXPECT_EQ(document.documentElement().name(), QStringLiteral("QBXML"));
}

TEST(XmlDocumentTest, TextThatIsNotWellFormedIsRefusedWithReasonAndPosition)
{
    struct Case {
        QString text;
        const char* reason;
    };
    const QString lone = QString(QChar(0xD800));
    const Case cases[] = {
        // Characters, written or referenced.
        {u"<a>10&#0;01</a>"_s,
         "The character reference to U+0000 is not allowed in XML (line 1, column 6)"},
        {u"<a>\n x&#1;</a>"_s,
         "The character reference to U+0001 is not allowed in XML (line 2, column 3)"},
        {u"<a>&#x1b;</a>"_s,
         "The character reference to U+001B is not allowed in XML (line 1, column 4)"},
        {u"<a b='&#x7F;'/>"_s,
         "The character reference to U+007F is not allowed in XML (line 1, column 7)"},
        {u"<a>&#xD800;</a>"_s,
         "The character reference to U+D800 is not allowed in XML (line 1, column 4)"},
        {u"<a>&#xFFFE;</a>"_s,
         "The character reference to U+FFFE is not allowed in XML (line 1, column 4)"},
        {u"<a>&#x110000;</a>"_s,
         "A character reference names a number past U+10FFFF (line 1, column 4)"},
        {u"<a>&#4294967361;</a>"_s,
         "A character reference names a number past U+10FFFF (line 1, column 4)"},
        {u"<a>&#65</a>"_s,
         "A character reference must be written &#digits; or &#xhexdigits; (line 1, column 4)"},
        {u"<a>&#x;</a>"_s,
         "A character reference must be written &#digits; or &#xhexdigits; (line 1, column 4)"},
        {u"<a>A\u0001B</a>"_s, "The character U+0001 is not allowed in XML (line 1, column 5)"},
        {u"<a>\u00e9\u001b</a>"_s, "The character U+001B is not allowed in XML (line 1, column 5)"},
        {u"<a>\u007f</a>"_s, "The character U+007F is not allowed in XML (line 1, column 4)"},
        {u"<a>\u0085</a>"_s, "The character U+0085 is not allowed in XML (line 1, column 4)"},
        {u"<a\0/>"_s, "The character U+0000 is not allowed in XML (line 1, column 3)"},
        {u"<a>\uffff</a>"_s, "The character U+FFFF is not allowed in XML (line 1, column 4)"},
        {u"<a>x"_s + lone + u"</a>"_s,
         "The text holds half of a UTF-16 surrogate pair (line 1, column 5)"},
        // References and markup characters.
        {u"<a>&nbsp;</a>"_s, "Reference to undefined entity 'nbsp' (line 1, column 4)"},
        {u"<a>AT&T</a>"_s, "The character & must begin a reference; the character itself is "
                           "written &amp; (line 1, column 6)"},
        {u"<a b=\"x & y\"/>"_s, "The character & must begin a reference; the character itself is "
                                "written &amp; (line 1, column 9)"},
        {u"<a b=\"1<2\"/>"_s,
         "The character < is not allowed in an attribute value (line 1, column 8)"},
        {u"<a>x]]>y</a>"_s,
         "The text ]]> is allowed only at the end of a CDATA section (line 1, column 5)"},
        // Attributes and what stands beside the root.
        {u"<a>\n<b x=\"1\" y=\"2\" x=\"3\"/></a>"_s,
         "The attribute x appears twice in the element b (line 2, column 16)"},
        {u"<a/>trailing"_s, "Text is not allowed outside the root element (line 1, column 5)"},
        {u"<a/>\n<![CDATA[x]]>"_s,
         "Text is not allowed outside the root element (line 2, column 10)"},
        {u"leading<a/>"_s, "Text is not allowed outside the root element (line 1, column 1)"},
        {u"<a/><b/>"_s, "Only one top level element is allowed (line 1, column 5)"},
        {u"<a/><!DOCTYPE a>"_s,
         "A DOCTYPE is allowed only once, before the root element (line 1, column 15)"},
        {u"\n<?xml version=\"1.0\"?><a/>"_s,
         "The XML declaration is allowed only at the very start of the text (line 2, column 1)"},
        {u"<!-- only a comment -->"_s, "No document element found (line 1, column 24)"},
    };
    for (const Case& c : cases) {
        XmlDocument document;
        EXPECT_FALSE(document.loadXml(c.text)) << c.reason;
        EXPECT_EQ(document.parseErrorReason().toStdString(), c.reason);
        EXPECT_TRUE(document.documentElement().isNull()) << c.reason;
    }
}

TEST(XmlDocumentTest, WellFormedNeighboursOfTheRefusedTextsLoad)
{
    const char* texts[] = {
        "\xEF\xBB\xBF<?xml version=\"1.0\" ?><a/>",
        "<a/>\r\n<!-- after the root -->\n<?pi after?>\n",
        "<a b='&#9;&#xA;&#x7E;&#xA0;&#x10FFFF;' c=\"&lt;&amp;&gt;&quot;&apos;\">]]&gt; ]] ></a>",
        "<a>\u00a0\u00e9\ue000\U0001F600</a>",
    };
    for (const char* text : texts) {
        XmlDocument document;
        EXPECT_TRUE(document.loadXml(QString::fromUtf8(text)))
            << text << ": " << document.parseErrorReason().toStdString();
    }
}

TEST(XmlDocumentTest, ReferencesAndLineEndsAreReadAsXmlReadsThem)
{
    XmlDocument document;
    ASSERT_TRUE(document.loadXml(QStringLiteral(
        "<a b=\"x\r\ny\tz\n&#9;&#13;\" c='&#x1F600;&#233;'>one\r\ntwo\rthree&#13;&#10;"
        "<![CDATA[four\r\nfive]]></a>")))
        << document.parseErrorReason().toStdString();
    const XmlNode root = document.documentElement();
    EXPECT_EQ(root.attribute("b"), QStringLiteral("x y z \t\r"));
    EXPECT_EQ(root.attribute("c"), QStringLiteral("\U0001F600\u00e9"));
    EXPECT_EQ(root.text(), QStringLiteral("one\ntwo\nthree\r\nfour\nfive"));
}

TEST(XmlDocumentTest, AResponseInUtf16ReachesTheReadersAsUtf8UnlessItHoldsHalfASurrogatePair)
{
    EXPECT_EQ(utf8Response(QStringLiteral("<a>Caf\u00e9 \U0001F600</a>")),
              QByteArray("<a>Caf\xC3\xA9 \xF0\x9F\x98\x80</a>"));
    try {
        utf8Response(QStringLiteral("<a>\nHalf ") + QChar(0xDC00) + QStringLiteral("</a>"));
        ADD_FAILURE() << "half a surrogate pair was let through";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.description(),
                  QStringLiteral("loadXML failed, reason: The text holds half of a UTF-16 "
                                 "surrogate pair (line 2, column 6)"));
    }
}
