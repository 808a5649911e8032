/*
 * Checks SOAP answers byte for byte: what soapAnswer and soapClientFault return has to equal an
 * envelope written out by hand. expectedEnvelope supplies the fixed wrapper, so a case spells out
 * just the element inside the body. One table covers text, list and number results and the client
 * fault, and a second test covers a character that XML 1.0 does not allow.
 */
#include "connector/SoapAnswer.h"

#include <gtest/gtest.h>

using namespace halvane;

namespace {

// The wrapper has no line breaks or indentation because the comparison is on raw bytes: one extra
// space or another order of the namespace declarations would fail the cases.
QByteArray expectedEnvelope(const char* body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body>") +
           body + "</soap:Body></soap:Envelope>";
}

} // namespace

TEST(SoapAnswerTest, EachOperationAnswersInItsResponseElement)
{
    // The cases also fix how values are written. An empty result keeps its start and end tags, a
    // list gives one string element per entry, and angle brackets and ampersands are escaped while
    // double quotes stay as they are.
    const struct {
        QByteArray answer;
        const char* body;
    } cases[] = {
        {soapAnswer(WebConnectorOperation::ServerVersion, QStringLiteral("Halvane 1.4")),
         "<serverVersionResponse xmlns=\"http://developer.intuit.com/\"><serverVersionResult>"
         "Halvane 1.4</serverVersionResult></serverVersionResponse>"},
        {soapAnswer(WebConnectorOperation::ClientVersion, QString()),
         "<clientVersionResponse xmlns=\"http://developer.intuit.com/\"><clientVersionResult>"
         "</clientVersionResult></clientVersionResponse>"},
        {soapAnswer(WebConnectorOperation::Authenticate, QStringList{"T1", ""}),
         "<authenticateResponse xmlns=\"http://developer.intuit.com/\"><authenticateResult>"
         "<string>T1</string><string></string></authenticateResult></authenticateResponse>"},
        {soapAnswer(WebConnectorOperation::SendRequestXml, QStringLiteral("<QBXML>a&b</QBXML>")),
         "<sendRequestXMLResponse xmlns=\"http://developer.intuit.com/\"><sendRequestXMLResult>"
         "&lt;QBXML&gt;a&amp;b&lt;/QBXML&gt;</sendRequestXMLResult></sendRequestXMLResponse>"},
        {soapAnswer(WebConnectorOperation::ReceiveResponseXml, -101),
         "<receiveResponseXMLResponse xmlns=\"http://developer.intuit.com/\">"
         "<receiveResponseXMLResult>-101</receiveResponseXMLResult></receiveResponseXMLResponse>"},
        {soapAnswer(WebConnectorOperation::ConnectionError, QStringLiteral("done")),
         "<connectionErrorResponse xmlns=\"http://developer.intuit.com/\"><connectionErrorResult>"
         "done</connectionErrorResult></connectionErrorResponse>"},
        {soapAnswer(WebConnectorOperation::GetLastError, QStringLiteral("Kelvora said \"no\"")),
         "<getLastErrorResponse xmlns=\"http://developer.intuit.com/\"><getLastErrorResult>"
         "Kelvora said \"no\"</getLastErrorResult></getLastErrorResponse>"},
        {soapAnswer(WebConnectorOperation::CloseConnection, QStringLiteral("Finished: 3 lines")),
         "<closeConnectionResponse xmlns=\"http://developer.intuit.com/\"><closeConnectionResult>"
         "Finished: 3 lines</closeConnectionResult></closeConnectionResponse>"},
        {soapClientFault(QStringLiteral("The envelope is <bad>")),
         "<soap:Fault><faultcode>soap:Client</faultcode><faultstring>The envelope is &lt;bad&gt;"
         "</faultstring></soap:Fault>"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.body);
        EXPECT_EQ(each.answer, expectedEnvelope(each.body));
    }
}

// A control character in a message would make the whole envelope unreadable.
TEST(SoapAnswerTest, ACharacterXmlCannotCarryIsReplacedAndTheRestKept)
{
    // The three characters take different paths. U+00EB becomes the bytes c3 ab, U+0001 is
    // replaced by U+FFFD (ef bf bd), and U+1F600 stays as f0 9f 98 80. In a QString the last is a
    // surrogate pair, so a filter that turned away single surrogate units would spoil it.
    const QByteArray answer = soapAnswer(WebConnectorOperation::GetLastError,
                                         QStringLiteral("Zo\u00eb\x01\U0001F600 done"));
    EXPECT_TRUE(answer.contains("<getLastErrorResult>Zo\xc3\xab\xef\xbf\xbd\xf0\x9f\x98\x80 "
                                "done</getLastErrorResult>"))
        << answer.toStdString();
}
