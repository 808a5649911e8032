/*
 * Walks UTF-8 bytes up to the first that XML may not hold, and turns single code points into UTF-8
 * or a printable name. findCharacterFault decodes each sequence beyond ASCII with decodeUtf8 and
 * puts the code point to isAllowedXmlCharacter, so a fault is either broken encoding or a
 * forbidden character. Nothing is kept between calls.
 */
#include "qbxml/XmlCharacters.h"

namespace halvane {

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Decodes the UTF-8 sequence at text; 0 when it is not one. Overlong forms,
// surrogates and values past U+10FFFF are not UTF-8.
std::size_t decodeUtf8(const unsigned char* text, std::size_t left, char32_t& character)
{
    const unsigned char lead = text[0];
    std::size_t length = 0;
    char32_t lowest = 0;
    // C0 and C1 could only start overlong forms, and F5 upwards would pass U+10FFFF, so they are
    // not accepted as lead bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
        character = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
        character = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
        character = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (left < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(text[i]))
            return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0x03 << 6 | 0x29,
        // which is 0xE9.
        character = (character << 6) | (text[i] & 0x3F);
    }
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    // E0 80 80 has the right shape but decodes to 0, below the 0x800 that three bytes must reach,
    // and is refused.
    return character < lowest || surrogate || character > 0x10FFFF ? 0 : length;
}

} // namespace

bool isAllowedXmlCharacter(char32_t character)
{
    if (character < 0x20)
        return character == 0x09 || character == 0x0A || character == 0x0D;
    if (character >= 0x7F && character <= 0x9F)
        return false;
    if (character >= 0xD800 && character <= 0xDFFF)
        return false;
    return character != 0xFFFE && character != 0xFFFF && character <= 0x10FFFF;
}

std::optional<XmlFault> findCharacterFault(const char* text, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t at = 0;
    while (at < size) {
        const unsigned char byte = bytes[at];
        // Printable ASCII needs no decoding or further test. Tabs, line ends and the other
        // controls below 0x80 go on with length 1.
        if (byte >= 0x20 && byte < 0x7F) {
            ++at;
            continue;
        }
        char32_t character = byte;
        std::size_t length = 1;
        if (byte >= 0x80) {
            length = decodeUtf8(bytes + at, size - at, character);
            if (length == 0) {
                return XmlFault{QStringLiteral("The text is not valid UTF-8 (byte 0x%1)")
                                    .arg(QString::number(byte, 16).toUpper()),
                                qsizetype(at)};
            }
        }
        if (!isAllowedXmlCharacter(character)) {
            return XmlFault{QStringLiteral("The character %1 is not allowed in XML")
                                .arg(codePointName(character)),
                            qsizetype(at)};
        }
        at += length;
    }
    return std::nullopt;
}

// Writes one to four bytes and no terminator, so out needs room for four. The code point is not
// checked here. U+20AC becomes E2 82 AC.
char* writeUtf8(char32_t character, char* out)
{
    if (character < 0x80) {
        *out++ = char(character);
    } else if (character < 0x800) {
        *out++ = char(0xC0 | (character >> 6));
        *out++ = char(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        *out++ = char(0xE0 | (character >> 12));
        *out++ = char(0x80 | ((character >> 6) & 0x3F));
        *out++ = char(0x80 | (character & 0x3F));
    } else {
        *out++ = char(0xF0 | (character >> 18));
        *out++ = char(0x80 | ((character >> 12) & 0x3F));
        *out++ = char(0x80 | ((character >> 6) & 0x3F));
        *out++ = char(0x80 | (character & 0x3F));
    }
    return out;
}

QString codePointName(char32_t character)
{
    return QStringLiteral("U+%1").arg(uint(character), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace halvane
