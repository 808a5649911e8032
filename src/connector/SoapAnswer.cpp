/*
 * Builds SOAP 1.1 answers as text from the inside out: the result is escaped or written as digits,
 * response() wraps it in the operation's elements, and envelope() adds the outer layers and
 * encodes it as UTF-8. Both wrappers insert what they are given as markup, so outside text must go
 * through escaped() before it reaches them.
 */
#include "connector/SoapAnswer.h"

#include "qbxml/XmlCharacters.h"

namespace halvane {

namespace {

// A character XML cannot carry (a control in a message QuickBooks sent back)
// would make the whole answer unreadable to the Web Connector.
QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Goes by code points, not UTF-16 units, so that a character beyond U+FFFF is tested and
    // copied whole instead of as two surrogates.
    for (const char32_t character : text.toUcs4()) {
        switch (character) {
        case U'&':
            out += QLatin1StringView("&amp;");
            break;
        case U'<':
            out += QLatin1StringView("&lt;");
            break;
        case U'>':
            out += QLatin1StringView("&gt;");
            break;
        default:
            out += isAllowedXmlCharacter(character) ? QString::fromUcs4(&character, 1)
                                                    : QStringLiteral("\uFFFD");
        }
    }
    return out;
}

QByteArray envelope(const QString& body)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                          "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
                          "<soap:Body>%1</soap:Body></soap:Envelope>")
        .arg(body)
        .toUtf8();
}

QByteArray response(WebConnectorOperation operation, const QString& resultContent)
{
    const QString name = operationName(operation);
    // All three go in by one arg() call, which does not search the inserted text again: a result
    // that holds "%2" keeps it.
    return envelope(QStringLiteral("<%1Response xmlns=\"%2\"><%1Result>%3</%1Result></%1Response>")
                        .arg(name, QLatin1StringView(webConnectorNamespace), resultContent));
}

} // namespace

QByteArray soapAnswer(WebConnectorOperation operation, const QString& result)
{
    return response(operation, escaped(result));
}

QByteArray soapAnswer(WebConnectorOperation operation, int result)
{
    return response(operation, QString::number(result));
}

QByteArray soapAnswer(WebConnectorOperation operation, const QStringList& result)
{
    QString strings;
    for (const QString& each : result)
        strings += QStringLiteral("<string>%1</string>").arg(escaped(each));
    // The list is markup by now, so it goes to response() directly; the QString overload would
    // escape the string elements' own brackets.
    return response(operation, strings);
}

QByteArray soapClientFault(const QString& reason)
{
    return envelope(QStringLiteral("<soap:Fault><faultcode>soap:Client</faultcode>"
                                   "<faultstring>%1</faultstring></soap:Fault>")
                        .arg(escaped(reason)));
}

} // namespace halvane
