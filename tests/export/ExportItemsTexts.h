#pragma once

#include <QString>

namespace halvane::testing {

// The questions of Export Items to Kelvora, as the operator reads them.
inline const QString exportQuestion = QStringLiteral("OK to export validated items to Kelvora ?");

inline QString lastQuestion(const QString& shipped)
{
    return "End of Export.  Total Qty Shipped: " + shipped + "\r\n\r\nOK to clear entries ?";
}

} // namespace halvane::testing
