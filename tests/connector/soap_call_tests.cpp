/*
 * Feeds envelopes to readSoapCall and checks either the call it returns or the SoapFault it
 * throws. envelopeAround wraps a call in a SOAP 1.1 envelope, and the calls table pairs such calls
 * with the operation and arguments they should give. The refusals are matched on a part of the
 * fault's description, so the wording there is part of what is tested. The size limit is tested
 * apart, with the envelope's own length as the limit.
 */
#include "connector/SoapCall.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace halvane;

namespace {

// Far above the size of the envelopes in the tables, so that a refusal there comes from the
// content and not from the length.
constexpr qsizetype limit = 64 * 1024;

// The call goes in as it stands, without escaping, so it has to bring its own namespace
// declarations. Malformed or foreign markup can be passed the same way to provoke a refusal.
QByteArray envelopeAround(const QString& call)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                          "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                          "<soap:Body>%1</soap:Body></soap:Envelope>")
        .arg(call)
        .toUtf8();
}

struct CallCase {
    const char* call;
    WebConnectorOperation operation;
    QHash<QString, QString> arguments;
};

// The entries differ in form as well as in operation: an element closed in its own tag, a default
// namespace, a prefix on each element, escaped characters and a CDATA section. All have to end in
// plain text, so an escaped ampersand arrives as a bare one. The spaces around the ticket in the
// last entry have to survive, which rules out trimming.
const CallCase calls[] = {
    {"<serverVersion xmlns=\"http://developer.intuit.com/\" />",
     WebConnectorOperation::ServerVersion,
     {}},
    {"<clientVersion xmlns=\"http://developer.intuit.com/\"><strVersion>2.3.0.215</strVersion>"
     "</clientVersion>",
     WebConnectorOperation::ClientVersion,
     {{"strVersion", "2.3.0.215"}}},
    {"<authenticate xmlns=\"http://developer.intuit.com/\"><strUserName>office</strUserName>"
     "<strPassword>a &amp; b</strPassword></authenticate>",
     WebConnectorOperation::Authenticate,
     {{"strUserName", "office"}, {"strPassword", "a & b"}}},
    {"<i:sendRequestXML xmlns:i=\"http://developer.intuit.com/\"><i:ticket>T1</i:ticket>"
     "<i:strHCPResponse>&lt;QBXML/&gt;</i:strHCPResponse><i:strCompanyFileName>C:\\Co.QBW"
     "</i:strCompanyFileName><i:qbXMLCountry>US</i:qbXMLCountry><i:qbXMLMajorVers>13"
     "</i:qbXMLMajorVers><i:qbXMLMinorVers>0</i:qbXMLMinorVers></i:sendRequestXML>",
     WebConnectorOperation::SendRequestXml,
     {{"ticket", "T1"},
      {"strHCPResponse", "<QBXML/>"},
      {"strCompanyFileName", "C:\\Co.QBW"},
      {"qbXMLCountry", "US"},
      {"qbXMLMajorVers", "13"},
      {"qbXMLMinorVers", "0"}}},
    {"<receiveResponseXML xmlns=\"http://developer.intuit.com/\"><ticket>T1</ticket><response>"
     "<![CDATA[<QBXML></QBXML>]]></response><hresult>0x80040400</hresult><message>QuickBooks "
     "found an error</message></receiveResponseXML>",
     WebConnectorOperation::ReceiveResponseXml,
     {{"ticket", "T1"},
      {"response", "<QBXML></QBXML>"},
      {"hresult", "0x80040400"},
      {"message", "QuickBooks found an error"}}},
    {"<connectionError xmlns=\"http://developer.intuit.com/\"><ticket>T1</ticket><hresult>"
     "0x80040408</hresult><message>Could not start QuickBooks</message></connectionError>",
     WebConnectorOperation::ConnectionError,
     {{"ticket", "T1"}, {"hresult", "0x80040408"}, {"message", "Could not start QuickBooks"}}},
    {"<getLastError xmlns=\"http://developer.intuit.com/\"><ticket>T1</ticket></getLastError>",
     WebConnectorOperation::GetLastError,
     {{"ticket", "T1"}}},
    {"<closeConnection xmlns=\"http://developer.intuit.com/\"><ticket> T1 </ticket>"
     "</closeConnection>",
     WebConnectorOperation::CloseConnection,
     {{"ticket", " T1 "}}},
};

} // namespace

TEST(SoapCallTest, EveryOperationIsReadWithItsArguments)
{
    for (const CallCase& each : calls) {
        SCOPED_TRACE(each.call);
        const SoapCall call = readSoapCall(envelopeAround(QString::fromUtf8(each.call)), limit);
        EXPECT_EQ(call.operation, each.operation);
        // Compares the whole hash, so an argument too many fails the case just as a missing or
        // altered one does.
        EXPECT_EQ(call.arguments, each.arguments);
    }
}

TEST(SoapCallTest, AHeaderWithNothingToUnderstandIsPassedOver)
{
    // The envelope uses the prefix e and has no XML declaration, so the reader has to go by
    // namespace and not by the usual soap prefix. The header entry lacks mustUnderstand, which is
    // what lets it be skipped; the refusal table has the same kind of entry with mustUnderstand
    // set to 1.
    const QByteArray text =
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Header><x:Trace "
        "xmlns:x=\"urn:x\">1</x:Trace></e:Header><e:Body><getLastError "
        "xmlns=\"http://developer.intuit.com/\"><ticket>T9</ticket></getLastError></e:Body>"
        "</e:Envelope>";
    EXPECT_EQ(readSoapCall(text, limit).argument("ticket"), QStringLiteral("T9"));
}

TEST(SoapCallTest, AnEnvelopeThatIsNotOneStrictCallIsRefusedWithWhy)
{
    const QString getLastError =
        "<getLastError xmlns=\"http://developer.intuit.com/\"><ticket>T1</ticket></getLastError>";
    // Each case is meant to break one rule, so that the expected words show which check refused
    // it. In the DOCTYPE case, mid(38) cuts off the XML declaration, which is 38 characters long:
    // a declaration is allowed only at the very start, and left behind the DOCTYPE it would make
    // the text malformed for another reason. The entity case has no DOCTYPE, so there the entity
    // is undeclared. The last case opens with the UTF-16 byte order mark.
    const struct {
        QByteArray text;
        const char* why;
    } refused[] = {
        {"<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>",
         "not well-formed"},
        {"<!DOCTYPE e [<!ENTITY big \"xxxx\">]>" + envelopeAround(getLastError).mid(38), "DOCTYPE"},
        {envelopeAround("<getLastError xmlns=\"http://developer.intuit.com/\"><ticket>&big;"
                        "</ticket></getLastError>"),
         "not well-formed"},
        {"<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body>" +
             getLastError.toUtf8() + "</e:Body></e:Envelope>",
         "SOAP 1.2"},
        {"<Envelope><Body>" + getLastError.toUtf8() + "</Body></Envelope>", "not a SOAP 1.1"},
        {"<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Header><x:Must "
         "xmlns:x=\"urn:x\" e:mustUnderstand=\"1\"/></e:Header><e:Body>" +
             getLastError.toUtf8() + "</e:Body></e:Envelope>",
         "must be understood"},
        {envelopeAround(getLastError + getLastError), "exactly one call"},
        {envelopeAround(""), "exactly one call"},
        {envelopeAround("<getLastError xmlns=\"urn:other\"><ticket>T1</ticket></getLastError>"),
         "not a call of the Web Connector"},
        {envelopeAround("<runScript xmlns=\"http://developer.intuit.com/\"/>"),
         "not a call of the Web Connector"},
        {envelopeAround("<getLastError xmlns=\"http://developer.intuit.com/\"><ticket>T1</ticket>"
                        "<extra/></getLastError>"),
         "takes no argument extra"},
        {envelopeAround("<getLastError xmlns=\"http://developer.intuit.com/\"><ticket>T1</ticket>"
                        "<ticket>T2</ticket></getLastError>"),
         "given twice"},
        {envelopeAround("<getLastError xmlns=\"http://developer.intuit.com/\"><ticket><b>T1</b>"
                        "</ticket></getLastError>"),
         "holds markup"},
        {envelopeAround("<sendRequestXML xmlns=\"http://developer.intuit.com/\"><qbXMLMajorVers>"
                        "thirteen</qbXMLMajorVers></sendRequestXML>"),
         "whole number"},
        {"\xff\xfe<e/>", "not well-formed"},
    };
    for (const auto& each : refused) {
        SCOPED_TRACE(each.text.toStdString());
        try {
            readSoapCall(each.text, limit);
            // Reached only when no fault was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "read";
        } catch (const SoapFault& fault) {
            // Matches a part of the description, which leaves room for details such as a position
            // or a name around the fixed words.
            EXPECT_TRUE(fault.description().contains(QLatin1StringView(each.why)))
                << fault.description().toStdString();
        }
    }
}

TEST(SoapCallTest, AnEnvelopePastTheLimitIsRefusedUnread)
{
    const QByteArray text = envelopeAround(
        "<getLastError xmlns=\"http://developer.intuit.com/\"><ticket>T1</ticket></getLastError>");
    // The limit is inclusive: an envelope of exactly that many bytes is read.
    EXPECT_NO_THROW(readSoapCall(text, text.size()));
    try {
        // White space after the root element is legal XML, so the added space leaves the envelope
        // well-formed and its length is the one ground for refusing it.
        readSoapCall(text + ' ', text.size());
        ADD_FAILURE() << "read";
    } catch (const SoapFault& fault) {
        EXPECT_EQ(fault.description(), QStringLiteral("The envelope is %1 bytes long; this "
                                                      "service reads at most %2.")
                                           .arg(text.size() + 1)
                                           .arg(text.size()));
    }
}
