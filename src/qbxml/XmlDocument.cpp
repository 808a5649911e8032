#include "qbxml/XmlDocument.h"

#include "core/Errors.h"

#include <pugixml.hpp>

namespace halvane {

namespace {

bool isText(pugi::xml_node node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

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

// Visits every node below root in document order, without recursion, so deep
// documents cannot exhaust the stack.
template <typename Visit> void forEachDescendant(pugi::xml_node root, Visit visit)
{
    pugi::xml_node node = root.first_child();
    while (node) {
        visit(node);
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        while (!node.next_sibling()) {
            node = node.parent();
            if (node == root)
                return;
        }
        node = node.next_sibling();
    }
}

// pugixml reports a byte offset into the UTF-8 text; the operator needs a line
// and a column in characters.
QString positionOf(const QString& text, ptrdiff_t byteOffset)
{
    const QString before = QString::fromUtf8(text.toUtf8().left(byteOffset));
    const qsizetype lineStart = before.lastIndexOf(u'\n') + 1;
    return QStringLiteral("line %1, column %2")
        .arg(before.count(u'\n') + 1)
        .arg(before.size() - lineStart + 1);
}

bool hasOneRootElement(const pugi::xml_document& document)
{
    int elements = 0;
    for (pugi::xml_node node : document.children())
        elements += node.type() == pugi::node_element;
    return elements == 1;
}

} // namespace

QString XmlNode::name() const
{
    return m_embeddedText ? QStringLiteral("#text") : nodeName(pugi::xml_node(m_node)).toString();
}

bool XmlNode::hasName(QAnyStringView name) const
{
    if (m_embeddedText)
        return name == QLatin1StringView("#text");
    return m_node && nodeName(pugi::xml_node(m_node)) == name;
}

QList<XmlNode> XmlNode::childNodes() const
{
    QList<XmlNode> children;
    if (m_embeddedText)
        return children;
    const pugi::xml_node node(m_node);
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
    if (!attribute) {
        throw Failure(QStringLiteral("The attribute %1 is missing from %2.")
                          .arg(name.toString(), this->name()));
    }
    return QString::fromUtf8(attribute.value());
}

XmlDocument::XmlDocument() : m_document(std::make_unique<pugi::xml_document>()) {}

XmlDocument::~XmlDocument() = default;

bool XmlDocument::loadXml(const QString& text)
{
    m_document->reset();
    // The text is already characters: parse them as UTF-8 whatever the
    // declaration claims, in place, so a large response is not copied again.
    m_buffer = text.toUtf8();
    const pugi::xml_parse_result result = m_document->load_buffer_inplace(
        m_buffer.data(), size_t(m_buffer.size()), pugi::parse_default | pugi::parse_embed_pcdata,
        pugi::encoding_utf8);
    if (!result) {
        m_parseErrorReason = QStringLiteral("%1 (%2)").arg(QString::fromUtf8(result.description()),
                                                           positionOf(text, result.offset));
    } else if (!hasOneRootElement(*m_document)) {
        // pugixml accepts a fragment; a document has exactly one root.
        m_parseErrorReason = QStringLiteral("Only one top level element is allowed.");
    } else {
        m_parseErrorReason.clear();
        return true;
    }
    m_document->reset();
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
    return XmlNode(m_document->document_element().internal_object());
}

} // namespace halvane
