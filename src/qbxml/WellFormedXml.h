#pragma once

#include <QString>
#include <cstddef>
#include <optional>

namespace pugi {
class xml_document;
} // namespace pugi

namespace halvane {

// Why a text is not well-formed XML, and the byte of its UTF-8 where that shows.
struct XmlFault {
    QString reason;
    qsizetype offset = 0;
};

// Parses UTF-8 text as XML 1.0 into document, in place: the nodes point into
// text, which must outlive the document. pugixml reads the structure and is
// lenient; everything it lets through is refused here: bytes that are not
// UTF-8, characters XML forbids (and the controls U+007F to U+009F, which no
// QuickBooks text holds), references other than characters and the five
// predefined entities, duplicate attributes, anything but one element at the
// top level. Whitespace that is an element's only text is kept as its text;
// indentation between elements is not. On a fault the document is empty.
std::optional<XmlFault> parseWellFormedXml(pugi::xml_document& document, char* text,
                                           std::size_t size);

} // namespace halvane
