#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace halvane {

// Today's date as the operator sees it: mm/dd/yyyy.
QString operatorDate(const QDate& date);

// A date typed by the operator: mm/dd/yyyy (one-digit month and day too), the
// locale's short form or yyyy-mm-dd, optionally followed by a time of day,
// which is ignored. nullopt when the text is no calendar date.
std::optional<QDate> parseOperatorDate(const QString& text);

} // namespace halvane
