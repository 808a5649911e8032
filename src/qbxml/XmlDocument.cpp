/*
 * Loads XML into a pugixml tree and answers DOM-style questions about it through small node
 * handles. Text that passes the surrogate check goes on to loadUtf8, which parses a private copy
 * of the bytes; the tree points into that copy, so the two are replaced and emptied together. An
 * element's leading text lives in the element's own node, and a handle flagged for it makes that
 * text look like a separate first child. Faults come as byte offsets and are told as line and
 * column.
 */
#include "qbxml/XmlDocument.h"

#include "core/Errors.h"
#include "qbxml/PugiTraversal.h"
#include "qbxml/WellFormedXml.h"

#include <pugixml.hpp>

namespace halvane {

namespace {

bool isText(pugi::xml_node node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// pugixml gives an empty string, not a null pointer, for a node without a value, so the first byte
// can be read.
bool hasEmbeddedText(pugi::xml_node node)
{
    return node.type() == pugi::node_element && *node.value() != 0;
}

QUtf8StringView nodeName(pugi::xml_node node)
{
    switch (node.type()) {
    case pugi::node_pcdata:
        return "#text";
    case pugi::node_cdata:
        return "#cdata-section";
    default:
        return node.name();
    }
}

// Faults are found at a byte offset into the UTF-8 text; the operator needs a
// line and a column in characters.
QString positionOf(const QByteArray& utf8, ptrdiff_t byteOffset)
{
    const QString before = QString::fromUtf8(utf8.left(byteOffset));
    const qsizetype lineStart = before.lastIndexOf(u'\n') + 1;
    return QStringLiteral("line %1, column %2")
        .arg(before.count(u'\n') + 1)
        .arg(before.size() - lineStart + 1);
}

// Half of a surrogate pair is no character; converting it to UTF-8 would
// silently put another in its place.
std::optional<XmlFault> findLoneSurrogate(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (unit.isSurrogate()) {
            // Everything before i has passed the test, so its UTF-8 length is the exact byte
            // offset that positionOf expects.
            return XmlFault{QStringLiteral("The text holds half of a UTF-16 surrogate pair"),
                            text.left(i).toUtf8().size()};
        }
    }
    return std::nullopt;
}

} // namespace

QByteArray utf8Response(const QString& response)
{
    if (const std::optional<XmlFault> fault = findLoneSurrogate(response)) {
        throw Failure(QStringLiteral("loadXML failed, reason: %1 (%2)")
                          .arg(fault->reason, positionOf(response.toUtf8(), fault->offset)));
    }
    return response.toUtf8();
}

QString XmlNode::name() const
{
    return m_embeddedText ? QStringLiteral("#text") : nodeName(pugi::xml_node(m_node)).toString();
}

bool XmlNode::hasName(QAnyStringView name) const
{
    if (m_embeddedText)
        return name == QLatin1StringView("#text");
    // A null node matches no name, not even an empty one.
    return m_node && nodeName(pugi::xml_node(m_node)) == name;
}

QList<XmlNode> XmlNode::childNodes() const
{
    QList<XmlNode> children;
    if (m_embeddedText)
        return children;
    const pugi::xml_node node(m_node);
    // The handle shares the element's node and differs only by its flag. It goes first because
    // this text precedes the element's other children.
    if (hasEmbeddedText(node))
        children.append(XmlNode(m_node, true));
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element || isText(child))
            children.append(XmlNode(child.internal_object()));
    }
    return children;
}

QString XmlNode::text() const
{
    const pugi::xml_node node(m_node);
    if (m_embeddedText || isText(node))
        return QString::fromUtf8(node.value());
    // Most elements hold a single piece of text: no joining needed.
    if (!node.first_child())
        return QString::fromUtf8(node.value());

    // For <a>x<b>y</b>z</a> this starts with x; the walk adds y from b's own node and z from a
    // text node, giving xyz.
    QByteArray joined = node.value();
    forEachDescendant(node, [&joined](pugi::xml_node descendant) {
        if (isText(descendant) || hasEmbeddedText(descendant))
            joined.append(descendant.value());
    });
    return QString::fromUtf8(joined);
}

QString XmlNode::attribute(QAnyStringView name) const
{
    const QByteArray key = name.toString().toUtf8();
    const pugi::xml_attribute attribute =
        m_embeddedText ? pugi::xml_attribute() : pugi::xml_node(m_node).attribute(key.constData());
    // An attribute that is present but empty is returned as an empty string; text nodes have no
    // attributes, so asking one throws.
    if (!attribute) {
        throw Failure(QStringLiteral("The attribute %1 is missing from %2.")
                          .arg(name.toString(), this->name()));
    }
    return QString::fromUtf8(attribute.value());
}

XmlDocument::XmlDocument() : m_document(std::make_unique<pugi::xml_document>()) {}

// Defined here because unique_ptr needs the complete pugi::xml_document to delete it, and the
// header only declares that class.
XmlDocument::~XmlDocument() = default;

bool XmlDocument::loadXml(const QString& text)
{
    if (const std::optional<XmlFault> fault = findLoneSurrogate(text)) {
        m_document->reset();
        m_buffer.clear();
        m_parseErrorReason =
            QStringLiteral("%1 (%2)").arg(fault->reason, positionOf(text.toUtf8(), fault->offset));
        return false;
    }
    // The text is already characters: parse them as UTF-8 whatever the
    // declaration claims.
    return loadUtf8(text.toUtf8());
}

bool XmlDocument::loadUtf8(const QByteArray& text)
{
    // The old nodes point into m_buffer, so they go before it is replaced.
    m_document->reset();
    // Parsing writes into the text; a copy of its own leaves the caller's
    // intact and places a fault in the text as it was.
    m_buffer = QByteArray(text.constData(), text.size());
    const std::optional<XmlFault> fault =
        parseWellFormedXml(*m_document, m_buffer.data(), size_t(m_buffer.size()));
    if (!fault) {
        m_parseErrorReason.clear();
        return true;
    }
    m_parseErrorReason =
        QStringLiteral("%1 (%2)").arg(fault->reason, positionOf(text, fault->offset));
    // The document is empty after a fault, so no node still points into these bytes.
    m_buffer.clear();
    return false;
}

QList<XmlNode> XmlDocument::elementsByTagName(QAnyStringView name) const
{
    const QByteArray key = name.toString().toUtf8();
    QList<XmlNode> elements;
    forEachDescendant(*m_document, [&](pugi::xml_node node) {
        if (node.type() == pugi::node_element && key == node.name())
            elements.append(XmlNode(node.internal_object()));
    });
    return elements;
}

XmlNode XmlDocument::documentElement() const
{
    // Without a root element pugixml gives a null node, and so the handle is null.
    return XmlNode(m_document->document_element().internal_object());
}

} // namespace halvane
