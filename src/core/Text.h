#pragma once

#include <QString>

namespace halvane {

// The text without its leading and trailing blanks; tabs and line breaks stay.
QString trimmedBlanks(const QString& text);

// The first n characters (grapheme clusters) of text, never splitting one.
QString leftChars(const QString& text, qsizetype n);

// The last character (grapheme cluster) of text, or the empty text.
QString lastChar(const QString& text);

// text without its last character (grapheme cluster).
QString chopLastChar(const QString& text);

// A customer's name as QuickBooks' and Kelvora's names are compared: letter
// case aside, by Qt's Unicode rules.
QString customerNameKey(const QString& name);

// The shortest plain decimal form of a number: 2, 1.5, -3, never an exponent.
QString plainNumber(double value);

} // namespace halvane
