#pragma once

#include <QString>

namespace halvane::testing {

// The questions of Export Items to Kelvora, as the operator reads them.
inline const QString exportQuestion = QStringLiteral("OK to export validated items to Kelvora ?");

inline QString lastQuestion(const QString& shipped)
{
    return "End of Export.  Total Qty Shipped: " + shipped + "\r\n\r\nOK to clear entries ?";
}

// The same when staged lines did not go: it goes on to say so, and No is its default.
inline QString lastQuestion(const QString& shipped, const QString& wentAndWhyNot)
{
    return lastQuestion(shipped) + "\r\n\r\n" + wentAndWhyNot +
           " Clearing discards them too; No keeps every staged line.";
}

} // namespace halvane::testing
