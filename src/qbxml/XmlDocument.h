#pragma once

#include <QAnyStringView>
#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

namespace pugi {
struct xml_node_struct;
class xml_document;
} // namespace pugi

namespace halvane {

// One node of a loaded XmlDocument: a small handle, cheap to copy, valid while
// its document lives and is not loaded again. A default-constructed node is null.
class XmlNode {
public:
    XmlNode() = default;

    bool isNull() const { return m_node == nullptr; }

    // The element's tag name; "#text" and "#cdata-section" for text nodes.
    QString name() const;
    // Exact, case-sensitive comparison with the name, without building a QString.
    bool hasName(QAnyStringView name) const;

    // Children in document order: elements and the text between them.
    QList<XmlNode> childNodes() const;

    // The text of the node and all its descendants, joined in document order.
    QString text() const;

    // The named attribute's value; throws Failure when the element has none.
    QString attribute(QAnyStringView name) const;

    bool operator==(const XmlNode&) const = default;

private:
    friend class XmlDocument;
    friend class RecordDocument;
    explicit XmlNode(pugi::xml_node_struct* node, bool embeddedText = false)
        : m_node(node), m_embeddedText(embeddedText)
    {
    }

    pugi::xml_node_struct* m_node = nullptr;
    // The text that leads an element is kept inside the element's own node
    // (halving the nodes of a response); this handle then stands for that text.
    bool m_embeddedText = false;
};

// A response that a processor answered as UTF-16, as UTF-8. Half of a
// surrogate pair has no UTF-8: such a response throws Failure, worded as the
// readers word a response that is not well-formed.
QByteArray utf8Response(const QString& response);

// A parsed XML document, read through DOM-style operations. The text is parsed
// as the characters of the QString, whatever encoding its declaration names,
// and must be well-formed XML 1.0; nothing external is fetched and no entity
// declared in a DOCTYPE is expanded. An element whose only text is whitespace
// keeps it; indentation between elements is no node.
class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // True when the text is well-formed; otherwise parseErrorReason() says why
    // and where, and the document is empty. Nodes of an earlier load become invalid.
    bool loadXml(const QString& text);
    // The same for UTF-8 bytes.
    bool loadUtf8(const QByteArray& text);
    QString parseErrorReason() const { return m_parseErrorReason; }

    // Every element with that tag name, anywhere, in document order.
    QList<XmlNode> elementsByTagName(QAnyStringView name) const;

    // The root element; null when nothing is loaded.
    XmlNode documentElement() const;

private:
    friend class RecordDocument;

    std::unique_ptr<pugi::xml_document> m_document;
    QByteArray m_buffer; // parsed in place: the nodes point into it
    QString m_parseErrorReason;
};

} // namespace halvane
