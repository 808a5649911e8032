/*
 * Turns the bytes of one envelope into a SoapCall, or throws SoapFault at the first rule broken.
 * After the size check and the parse, readSoapCall() works inwards: envelopeOf() vets the root,
 * bodyOf() finds the Body, and the Body's one child names the operation, whose arguments are
 * checked against argumentsOf(). The nodes passed between these functions are only handles into
 * the parsed document, so it must live until the arguments are copied out.
 */
#include "connector/SoapCall.h"

#include "qbxml/WellFormedXml.h"

#include <QStringList>
#include <pugixml.hpp>

namespace halvane {

namespace {

constexpr char soap11Namespace[] = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr char soap12Namespace[] = "http://www.w3.org/2003/05/soap-envelope";

// The argument names an operation may hold, compared case-sensitively. An operation added to the
// enum needs its names here, or the empty list at the end makes readSoapCall() refuse any argument
// it brings.
QStringList argumentsOf(WebConnectorOperation operation)
{
    switch (operation) {
    case WebConnectorOperation::ServerVersion:
        return {};
    case WebConnectorOperation::ClientVersion:
        return {QStringLiteral("strVersion")};
    case WebConnectorOperation::Authenticate:
        return {QStringLiteral("strUserName"), QStringLiteral("strPassword")};
    case WebConnectorOperation::SendRequestXml:
        return {QStringLiteral("ticket"),
                QStringLiteral("strHCPResponse"),
                QStringLiteral("strCompanyFileName"),
                QStringLiteral("qbXMLCountry"),
                QStringLiteral("qbXMLMajorVers"),
                QStringLiteral("qbXMLMinorVers")};
    case WebConnectorOperation::ReceiveResponseXml:
        return {QStringLiteral("ticket"), QStringLiteral("response"), QStringLiteral("hresult"),
                QStringLiteral("message")};
    case WebConnectorOperation::ConnectionError:
        return {QStringLiteral("ticket"), QStringLiteral("hresult"), QStringLiteral("message")};
    case WebConnectorOperation::GetLastError:
    case WebConnectorOperation::CloseConnection:
        return {QStringLiteral("ticket")};
    }
    return {};
}

bool isIntegerArgument(const QString& name)
{
    return name == QLatin1StringView("qbXMLMajorVers") ||
           name == QLatin1StringView("qbXMLMinorVers");
}

struct QualifiedName {
    QString namespaceUri;
    QString localName;
};

// Namespaces are resolved by hand: pugixml keeps prefixes as written.
QualifiedName qualifiedName(pugi::xml_node element)
{
    const QString name = QString::fromUtf8(element.name());
    // Without a colon this is -1, and mid(colon + 1) below takes the whole name. In "soap:Body" it
    // is 4, which gives the prefix "soap" and the local name "Body".
    const qsizetype colon = name.indexOf(u':');
    const QString prefix = colon < 0 ? QString() : name.left(colon);
    const QByteArray declaration =
        (prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix).toUtf8();
    // The nearest declaration outwards wins, as XML scopes prefixes. For "soap:Body" the search is
    // for "xmlns:soap", on the Body itself first and then on the Envelope around it.
    for (pugi::xml_node scope = element; scope; scope = scope.parent()) {
        if (const pugi::xml_attribute attribute = scope.attribute(declaration.constData()))
            return {QString::fromUtf8(attribute.value()), name.mid(colon + 1)};
    }
    // An undeclared prefix, or no default namespace, ends here with an empty one, which equals
    // none of the namespaces the callers compare with.
    return {QString(), name.mid(colon + 1)};
}

bool isElement(pugi::xml_node node, const char* namespaceUri, QLatin1StringView localName)
{
    const QualifiedName name = qualifiedName(node);
    return name.namespaceUri == QLatin1StringView(namespaceUri) && name.localName == localName;
}

// Whitespace and comments between the elements are passed over, so that the callers' counts and
// positions concern elements alone.
QList<pugi::xml_node> childElements(pugi::xml_node parent)
{
    QList<pugi::xml_node> elements;
    for (pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element)
            elements.append(child);
    }
    return elements;
}

QString plainText(pugi::xml_node element, const QString& argument)
{
    // When pugixml parses with embedded text, an element's first text is its own value and not a
    // child; otherwise this value is empty and the children hold it all.
    QByteArray text = element.value();
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata)
            throw SoapFault(
                QStringLiteral("The argument %1 holds markup, not text.").arg(argument));
        // Text broken up by a CDATA section comes as several children, joined here in document
        // order before the UTF-8 is decoded.
        text.append(child.value());
    }
    return QString::fromUtf8(text);
}

pugi::xml_node envelopeOf(const pugi::xml_document& document)
{
    for (pugi::xml_node node : document.children()) {
        if (node.type() == pugi::node_doctype)
            throw SoapFault(QStringLiteral("A SOAP envelope may not hold a DOCTYPE."));
    }
    // Without a root element this is a null handle with an empty name, which fails the SOAP 1.1
    // test below like any foreign root.
    const pugi::xml_node envelope = document.document_element();
    const QualifiedName name = qualifiedName(envelope);
    if (name.localName == QLatin1StringView("Envelope") &&
        name.namespaceUri == QLatin1StringView(soap12Namespace))
        throw SoapFault(QStringLiteral("The envelope is SOAP 1.2; this service speaks SOAP 1.1."));
    if (!isElement(envelope, soap11Namespace, QLatin1StringView("Envelope")))
        throw SoapFault(QStringLiteral("The document is not a SOAP 1.1 envelope."));
    return envelope;
}

// A header may carry anything, but nothing the service must understand.
pugi::xml_node bodyOf(pugi::xml_node envelope)
{
    const QList<pugi::xml_node> parts = childElements(envelope);
    qsizetype at = 0;
    if (at < parts.size() && isElement(parts[at], soap11Namespace, QLatin1StringView("Header"))) {
        for (pugi::xml_node entry : childElements(parts[at])) {
            for (pugi::xml_attribute attribute : entry.attributes()) {
                const QString name = QString::fromUtf8(attribute.name());
                // The attribute is known by its local name under any prefix, without looking the
                // namespace up. Only the value "1" makes an entry binding.
                if ((name == QLatin1StringView("mustUnderstand") ||
                     name.endsWith(QLatin1StringView(":mustUnderstand"))) &&
                    QLatin1StringView(attribute.value()) == QLatin1StringView("1"))
                    throw SoapFault(QStringLiteral("The header %1 must be understood, and this "
                                                   "service does not know it.")
                                        .arg(QString::fromUtf8(entry.name())));
            }
        }
        ++at;
    }
    // After a Header at is 1 and there must be two parts; without one it is 0 and there must be
    // one. The count is tested first, so parts[at] is not read when the Envelope is empty or holds
    // just a Header.
    if (at + 1 != parts.size() || !isElement(parts[at], soap11Namespace, QLatin1StringView("Body")))
        throw SoapFault(
            QStringLiteral("The envelope must hold one Body, after an optional Header."));
    return parts[at];
}

} // namespace

SoapCall readSoapCall(const QByteArray& envelope, qsizetype maxBytes)
{
    // Tested before the copy and the parse, so that an oversized envelope costs neither.
    if (envelope.size() > maxBytes) {
        throw SoapFault(QStringLiteral("The envelope is %1 bytes long; this service reads at "
                                       "most %2.")
                            .arg(envelope.size())
                            .arg(maxBytes));
    }
    // A deep copy, so that the writable pointer given to the parser does not reach the caller's
    // bytes. Declared before document, it is destroyed after it, as pugixml requires of a buffer
    // parsed in place.
    QByteArray text(envelope.constData(), envelope.size());
    pugi::xml_document document;
    if (const std::optional<XmlFault> fault =
            parseWellFormedXml(document, text.data(), std::size_t(text.size()))) {
        throw SoapFault(QStringLiteral("The envelope is not well-formed XML: %1 (byte %2).")
                            .arg(fault->reason)
                            .arg(fault->offset));
    }

    const QList<pugi::xml_node> calls = childElements(bodyOf(envelopeOf(document)));
    if (calls.size() != 1)
        throw SoapFault(QStringLiteral("The Body must hold exactly one call."));
    const QualifiedName callName = qualifiedName(calls.first());
    const std::optional<WebConnectorOperation> operation = operationNamed(callName.localName);
    if (callName.namespaceUri != QLatin1StringView(webConnectorNamespace) || !operation) {
        throw SoapFault(QStringLiteral("%1 in namespace \"%2\" is not a call of the Web Connector.")
                            .arg(callName.localName, callName.namespaceUri));
    }

    SoapCall call{*operation, {}};
    const QStringList known = argumentsOf(*operation);
    for (pugi::xml_node element : childElements(calls.first())) {
        // Arguments often carry no xmlns of their own; qualifiedName() then finds the one declared
        // on the call around them.
        const QualifiedName name = qualifiedName(element);
        if (name.namespaceUri != QLatin1StringView(webConnectorNamespace) ||
            !known.contains(name.localName))
            throw SoapFault(
                QStringLiteral("%1 takes no argument %2.").arg(callName.localName, name.localName));
        // Without this, insert() would silently replace the first value with the second.
        if (call.arguments.contains(name.localName))
            throw SoapFault(QStringLiteral("The argument %1 is given twice.").arg(name.localName));
        const QString value = plainText(element, name.localName);
        if (isIntegerArgument(name.localName)) {
            bool isNumber = false;
            // Only the check counts, as the argument is kept as text. An element that is present
            // but empty fails it, while one left out never comes here.
            value.toInt(&isNumber);
            if (!isNumber)
                throw SoapFault(QStringLiteral("The argument %1 must be a whole number, not "
                                               "\"%2\".")
                                    .arg(name.localName, value));
        }
        call.arguments.insert(name.localName, value);
    }
    return call;
}

} // namespace halvane
