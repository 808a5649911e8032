#pragma once

#include "qbxml/WellFormedXml.h"

#include <cstddef>
#include <optional>

namespace halvane {

// Whether an XML document may hold the character, written or referenced. XML
// discourages the controls U+007F to U+009F; they are refused as well, since
// no text QuickBooks keeps holds one and Kelvora must never receive one.
bool isAllowedXmlCharacter(char32_t character);

// The first byte sequence in text that is not UTF-8 or not an allowed character.
std::optional<XmlFault> findCharacterFault(const char* text, std::size_t size);

// Writes the character as UTF-8 at out; returns the end of what was written.
char* writeUtf8(char32_t character, char* out);

// "U+001B"
QString codePointName(char32_t character);

} // namespace halvane
