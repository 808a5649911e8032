#pragma once

#include "core/LongNameWarnings.h"

#include <QDate>
#include <QString>

namespace halvane {

// qbXML's number form: an optional sign, digits and a decimal point, blanks
// around allowed. Anything else (exponents, "NaN", "1,5", overflow) throws
// Failure naming the element.
double qbxmlNumber(const QString& text, const char* element);

// qbXML's date form, yyyy-mm-dd; anything else throws Failure naming the element.
QDate qbxmlDate(const QString& text, const char* element);

class Operator;

inline const QString itemDescriptionWarning =
    QStringLiteral("Warning: Item Description > 30 characters: ");

// A name or description from QuickBooks, trimmed; when warn is set and the
// trimmed text is longer than 30 characters, the operator is told first, with
// the text as received after warning.
QString trimmedWithLengthWarning(Operator& op, const QString& received, bool warn,
                                 const QString& warning, const QString& title);

} // namespace halvane
