#include "qbxml/WellFormedXml.h"

#include "qbxml/PugiTraversal.h"
#include "qbxml/XmlCharacters.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace halvane {

namespace {

// pugixml reads the structure only: references, line ends and attribute
// whitespace stay as written until the checks below read them, so a fault's
// offset is its offset in the text.
constexpr unsigned int structureOnly = pugi::parse_cdata | pugi::parse_doctype |
                                       pugi::parse_declaration | pugi::parse_fragment |
                                       pugi::parse_embed_pcdata | pugi::parse_ws_pcdata_single;

enum class ValueKind { Text, Attribute, CData };

struct ValueFault {
    QString reason;
    const char* at;
};

bool isNameByte(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    return (value >= 'a' && value <= 'z') || (value >= 'A' && value <= 'Z') ||
           (value >= '0' && value <= '9') || value == '_' || value == ':' || value == '.' ||
           value == '-' || value >= 0x80;
}

int digitValue(char digit, bool hex)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (hex && digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (hex && digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

// Reads the character reference "&#...;" at in; on success end is past it.
std::optional<QString> readCharacterReference(const char* in, const char*& end, char32_t& character)
{
    const bool hex = in[2] == 'x';
    const char* digit = in + (hex ? 3 : 2);
    const char* firstDigit = digit;
    char32_t value = 0;
    for (int d = digitValue(*digit, hex); d >= 0; d = digitValue(*++digit, hex)) {
        // Held just past the last character, so a long number cannot wrap round.
        value = std::min<char32_t>(value * (hex ? 16 : 10) + char32_t(d), 0x110000);
    }
    if (digit == firstDigit || *digit != ';')
        return QStringLiteral("A character reference must be written &#digits; or &#xhexdigits;");
    if (value > 0x10FFFF)
        return QStringLiteral("A character reference names a number past U+10FFFF");
    if (!isAllowedXmlCharacter(value)) {
        return QStringLiteral("The character reference to %1 is not allowed in XML")
            .arg(codePointName(value));
    }
    character = value;
    end = digit + 1;
    return std::nullopt;
}

// Reads the reference at in ("&...;"), which must name a character or one of
// the five predefined entities: entities a DOCTYPE declares are never expanded.
std::optional<QString> readReference(const char* in, const char*& end, char32_t& character)
{
    if (in[1] == '#')
        return readCharacterReference(in, end, character);
    const char* name = in + 1;
    const char* nameEnd = name;
    while (isNameByte(*nameEnd))
        ++nameEnd;
    if (nameEnd == name || *nameEnd != ';') {
        return QStringLiteral(
            "The character & must begin a reference; the character itself is written &amp;");
    }
    static const std::pair<std::string_view, char> predefined[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    const std::string_view entity(name, std::size_t(nameEnd - name));
    for (const auto& [entityName, entityCharacter] : predefined) {
        if (entity == entityName) {
            character = char32_t(entityCharacter);
            end = nameEnd + 1;
            return std::nullopt;
        }
    }
    constexpr qsizetype longestNameShown = 40;
    return QStringLiteral("Reference to undefined entity '%1'")
        .arg(QString::fromUtf8(name, std::min<qsizetype>(nameEnd - name, longestNameShown)));
}

// Rewrites a value in place as XML reads it: each line end becomes one line
// feed (in an attribute every whitespace character a blank), each reference
// its character. It never grows: no reference is shorter than its character.
std::optional<ValueFault> normaliseValue(char* value, ValueKind kind)
{
    const char* in = value;
    char* out = value;
    while (*in) {
        const char byte = *in;
        const bool attribute = kind == ValueKind::Attribute;
        if (byte == '\r' || (attribute && (byte == '\n' || byte == '\t'))) {
            in += byte == '\r' && in[1] == '\n' ? 2 : 1;
            *out++ = attribute ? ' ' : '\n';
            continue;
        }
        if (kind != ValueKind::CData) {
            if (byte == '&') {
                char32_t character = 0;
                const char* end = nullptr;
                if (auto reason = readReference(in, end, character))
                    return ValueFault{*reason, in};
                out = writeUtf8(character, out);
                in = end;
                continue;
            }
            // pugixml ends a text at '<'; only an attribute value can hold one.
            if (byte == '<') {
                return ValueFault{
                    QStringLiteral("The character < is not allowed in an attribute value"), in};
            }
            if (byte == ']' && in[1] == ']' && in[2] == '>') {
                return ValueFault{
                    QStringLiteral("The text ]]> is allowed only at the end of a CDATA section"),
                    in};
            }
        }
        *out++ = *in++;
    }
    *out = 0;
    return std::nullopt;
}

class WellFormednessCheck {
public:
    WellFormednessCheck(char* text, std::size_t size) : m_text(text), m_size(size) {}

    std::optional<XmlFault> topLevel(const pugi::xml_document& document) const
    {
        pugi::xml_node root;
        bool doctypeSeen = false;
        for (pugi::xml_node node : document.children()) {
            switch (node.type()) {
            case pugi::node_element:
                if (root)
                    return fault(QStringLiteral("Only one top level element is allowed"),
                                 node.name() - 1);
                root = node;
                break;
            case pugi::node_pcdata:
            case pugi::node_cdata:
                return fault(QStringLiteral("Text is not allowed outside the root element"),
                             node.value());
            case pugi::node_doctype:
                if (root || doctypeSeen) {
                    return fault(
                        QStringLiteral("A DOCTYPE is allowed only once, before the root element"),
                        node.value());
                }
                doctypeSeen = true;
                break;
            case pugi::node_declaration:
                if (node.name() - 2 != startAfterByteOrderMark()) {
                    return fault(QStringLiteral("The XML declaration is allowed only at the very "
                                                "start of the text"),
                                 node.name() - 2);
                }
                break;
            default:
                break;
            }
        }
        if (!root)
            return fault(QStringLiteral("No document element found"), m_text + m_size);
        return std::nullopt;
    }

    std::optional<XmlFault> values(const pugi::xml_document& document)
    {
        std::optional<XmlFault> found;
        forEachDescendant(document, [&](pugi::xml_node node) {
            if (found)
                return;
            switch (node.type()) {
            case pugi::node_element:
                found = attributes(node);
                if (!found)
                    found = normalise(node.value(), ValueKind::Text);
                break;
            case pugi::node_pcdata:
                found = normalise(node.value(), ValueKind::Text);
                break;
            case pugi::node_cdata:
                found = normalise(node.value(), ValueKind::CData);
                break;
            default:
                break;
            }
        });
        return found;
    }

private:
    std::optional<XmlFault> fault(const QString& reason, const char* at) const
    {
        // An empty value is pugixml's own constant: the fault is then placed at the end.
        const auto address = reinterpret_cast<std::uintptr_t>(at);
        const auto start = reinterpret_cast<std::uintptr_t>(m_text);
        const bool inText = address >= start && address <= start + m_size;
        return XmlFault{reason, qsizetype(inText ? address - start : m_size)};
    }

    const char* startAfterByteOrderMark() const
    {
        const bool marked = m_size >= 3 && std::string_view(m_text, 3) == "\xEF\xBB\xBF";
        return m_text + (marked ? 3 : 0);
    }

    std::optional<XmlFault> normalise(const char* value, ValueKind kind)
    {
        // Empty values are pugixml's own constant, not part of the text.
        if (*value == 0)
            return std::nullopt;
        char* writable = m_text + (value - m_text);
        if (auto found = normaliseValue(writable, kind))
            return fault(found->reason, found->at);
        return std::nullopt;
    }

    std::optional<XmlFault> attributes(pugi::xml_node element)
    {
        m_names.clear();
        for (pugi::xml_attribute attribute : element.attributes()) {
            if (auto found = normalise(attribute.value(), ValueKind::Attribute))
                return found;
            m_names.emplace_back(attribute.name());
        }
        if (m_names.size() < 2)
            return std::nullopt;
        std::sort(m_names.begin(), m_names.end());
        const auto twice = std::adjacent_find(m_names.begin(), m_names.end());
        if (twice == m_names.end())
            return std::nullopt;
        return fault(QStringLiteral("The attribute %1 appears twice in the element %2")
                         .arg(QString::fromUtf8(twice->data(), qsizetype(twice->size())),
                              QString::fromUtf8(element.name())),
                     std::max(twice->data(), std::next(twice)->data()));
    }

    char* m_text;
    std::size_t m_size;
    std::vector<std::string_view> m_names; // kept to spare an allocation per element
};

} // namespace

std::optional<XmlFault> parseWellFormedXml(pugi::xml_document& document, char* text,
                                           std::size_t size)
{
    document.reset();
    std::optional<XmlFault> found = findCharacterFault(text, size);
    if (!found) {
        const pugi::xml_parse_result result =
            document.load_buffer_inplace(text, size, structureOnly, pugi::encoding_utf8);
        if (!result)
            found = XmlFault{QString::fromUtf8(result.description()), qsizetype(result.offset)};
    }
    WellFormednessCheck check(text, size);
    if (!found)
        found = check.topLevel(document);
    if (!found)
        found = check.values(document);
    if (found)
        document.reset();
    return found;
}

} // namespace halvane
