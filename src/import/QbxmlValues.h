#pragma once

#include <QDate>
#include <QString>

namespace halvane {

// qbXML's number form: an optional sign, digits and a decimal point, blanks
// around allowed. Anything else (exponents, "NaN", "1,5", overflow) throws
// Failure naming the element.
double qbxmlNumber(const QString& text, const char* element);

// qbXML's date form, yyyy-mm-dd; anything else throws Failure naming the element.
QDate qbxmlDate(const QString& text, const char* element);

// Whether text has more than n characters.
bool longerThan(const QString& text, qsizetype n);

} // namespace halvane
