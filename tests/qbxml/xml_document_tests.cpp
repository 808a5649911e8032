#include "core/Errors.h"
#include "qbxml/XmlDocument.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace halvane;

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

TEST(XmlDocumentTest, DoctypeIsAcceptedAndItsEntitiesAreNeverExpanded)
{
    XmlDocument document;
    ASSERT_TRUE(
        document.loadXml(QStringLiteral("<?xml version=\"1.0\" ?>\r\n"
                                        "<!DOCTYPE QBXML [\r\n"
                                        "  <!ENTITY secret SYSTEM \"file:///etc/passwd\">\r\n"
                                        "  <!ENTITY word \"expanded\">\r\n"
                                        "]>\r\n"
                                        "<QBXML><Name>&secret;|&word;</Name></QBXML>")))
        << document.parseErrorReason().toStdString();
    EXPECT_EQ(document.elementsByTagName("Name").first().text(), QStringLiteral("&secret;|&word;"));

    ASSERT_TRUE(document.loadXml(QStringLiteral("<?xml version=\"1.0\" ?>\r\n"
                                                "<!DOCTYPE QBXML PUBLIC '-//INTUIT//DTD QBXML QBD "
                                                "1.0//EN' 'http://developer.intuit.com' >\r\n"
                                                "<QBXML>\r\n</QBXML>\r\n")));
    EXPECT_EQ(document.documentElement().name(), QStringLiteral("QBXML"));
}
