#include "qbxml/RecordDocument.h"
#include "qbxml/RecordSpans.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace halvane;

namespace {

const RecordNames invoicesInResponses{{"InvoiceRet"}, "InvoiceQueryRs"};

std::vector<std::string> spanTexts(std::string_view text, const RecordNames& names)
{
    std::vector<std::string> texts;
    const std::vector<RecordSpan> spans = findRecordSpans(text, names).value();
    for (const RecordSpan& span : spans)
        texts.emplace_back(text.substr(std::size_t(span.begin), std::size_t(span.size())));
    return texts;
}

// The texts of every record's RefNumber and of every other child, as the
// import reads them: each record of each response in order.
QStringList readAll(RecordDocument& document)
{
    QStringList read;
    for (const XmlNode& response : document.outline().elementsByTagName(u"InvoiceQueryRs")) {
        read << QStringLiteral("status ") + response.attribute(u"statusCode");
        for (const XmlNode& child : response.childNodes()) {
            const XmlNode record = document.record(child);
            read << record.name() + QLatin1Char('=') + record.text();
        }
    }
    return read;
}

} // namespace

TEST(RecordSpansTest, RecordsAreFoundWhereMarkupCouldHideThem)
{
    const std::string_view text =
        "<?xml version=\"1.0\" ?><!-- <InvoiceRet>no</InvoiceRet> -->"
        "<QBXML><InvoiceQueryRs a='>'>"
        "<InvoiceRet x=\"</InvoiceRet>\"><![CDATA[</InvoiceRet>]]><Memo/></InvoiceRet>"
        "<InvoiceRet/>"
        "<Other><InvoiceRet>not directly inside</InvoiceRet></Other>"
        "<?pi <InvoiceRet> ?>"
        "</InvoiceQueryRs><InvoiceRet>outside</InvoiceRet></QBXML>";
    EXPECT_EQ(spanTexts(text, invoicesInResponses),
              (std::vector<std::string>{
                  "<InvoiceRet x=\"</InvoiceRet>\"><![CDATA[</InvoiceRet>]]><Memo/></InvoiceRet>",
                  "<InvoiceRet/>"}));
    // Without a parent, records count wherever they stand.
    EXPECT_EQ(spanTexts(text, {{"InvoiceRet"}, {}}).size(), 4u);
}

TEST(RecordSpansTest, TextsOnlyAWholeParseReadsPlainlyAreLeftToIt)
{
    const char* const texts[] = {
        "<!DOCTYPE QBXML><QBXML/>",
        "<QBXML><InvoiceQueryRs></QBXML>",
        "<QBXML><InvoiceQueryRs><InvoiceRet></InvoiceQueryRs></QBXML>",
        "<QBXML><InvoiceQueryRs><InvoiceRet><InvoiceRet/></InvoiceRet></InvoiceQueryRs></QBXML>",
        "<QBXML><InvoiceQueryRs><InvoiceRet><InvoiceQueryRs/></InvoiceRet></InvoiceQueryRs></"
        "QBXML>",
        "<QBXML><InvoiceQueryRs><X><InvoiceQueryRs></InvoiceQueryRs></X></InvoiceQueryRs></QBXML>",
        "<QBXML><!-- open",
        "<QBXML>",
    };
    for (const char* text : texts)
        EXPECT_FALSE(findRecordSpans(text, invoicesInResponses)) << text;
}

TEST(RecordSpansTest, TheTextAroundKeepsAnEmptyElementWhereEachRecordStood)
{
    const std::string_view text = "<QBXML><InvoiceQueryRs><InvoiceRet><A>1</A></"
                                  "InvoiceRet>&amp;<InvoiceRet/></InvoiceQueryRs></QBXML>";
    const auto spans = findRecordSpans(text, invoicesInResponses).value();
    EXPECT_EQ(
        textAroundRecords(text, spans),
        QByteArray(
            "<QBXML><InvoiceQueryRs><InvoiceRet/>&amp;<InvoiceRet/></InvoiceQueryRs></QBXML>"));
}

TEST(RecordDocumentTest, ReadsEachRecordAsTheWholeDocumentReadsIt)
{
    const QByteArray splittable =
        "<?xml version=\"1.0\" ?>\n<QBXML><QBXMLMsgsRs>\n"
        "<InvoiceQueryRs statusCode=\"0\"><InvoiceRet><RefNumber>1</RefNumber>"
        "<Memo>&lt;caf\xC3\xA9&gt;</Memo></InvoiceRet>\n<Note>n</Note>"
        "<InvoiceRet><RefNumber>2</RefNumber></InvoiceRet></InvoiceQueryRs>"
        "<InvoiceQueryRs statusCode=\"1\"/></QBXMLMsgsRs></QBXML>";
    // A DOCTYPE is left to the whole parse, which must read the same.
    QByteArray whole = splittable;
    whole.insert(whole.indexOf("<QBXML>"), "<!DOCTYPE QBXML>");
    ASSERT_TRUE(
        findRecordSpans({splittable.constData(), size_t(splittable.size())}, invoicesInResponses));

    const QStringList expected{QStringLiteral("status 0"),
                               QStringLiteral("InvoiceRet=1<caf\u00e9>"), QStringLiteral("Note=n"),
                               QStringLiteral("InvoiceRet=2"), QStringLiteral("status 1")};
    for (const QByteArray& text : {splittable, whole}) {
        RecordDocument document;
        ASSERT_TRUE(document.load(text, invoicesInResponses))
            << document.parseErrorReason().toStdString();
        EXPECT_EQ(readAll(document), expected);
    }
}

TEST(RecordDocumentTest, AFaultAnywhereIsNamedAsAWholeParseNamesIt)
{
    const char* const texts[] = {
        "<QBXML><InvoiceQueryRs><InvoiceRet><A>x &bad; y</A></InvoiceRet></InvoiceQueryRs></QBXML>",
        "<QBXML><InvoiceQueryRs><InvoiceRet><A>\x01</A></InvoiceRet></InvoiceQueryRs></QBXML>",
        "<QBXML><InvoiceQueryRs a=\"1\" a=\"2\"><InvoiceRet/></InvoiceQueryRs></QBXML>",
        // Split at the record, each part would be well-formed; together they are not.
        "<QBXML><InvoiceQueryRs>]]<InvoiceRet/>&am<InvoiceRet/>p;</InvoiceQueryRs></QBXML>",
        "<QBXML><InvoiceQueryRs><InvoiceRet/></InvoiceQueryRs></QBXML><QBXML/>",
    };
    for (const char* text : texts) {
        XmlDocument whole;
        ASSERT_FALSE(whole.loadUtf8(text)) << text;
        RecordDocument document;
        EXPECT_FALSE(document.load(text, invoicesInResponses)) << text;
        EXPECT_EQ(document.parseErrorReason(), whole.parseErrorReason()) << text;
    }
}
