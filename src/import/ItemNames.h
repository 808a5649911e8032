#pragma once

#include <QString>

namespace halvane {

// The item's own name from a QuickBooks full name (levels joined by colons):
// with levels 0 the first 30 characters of the full name, otherwise what
// follows the last colon.
QString getItemName(const QString& fullName, qint32 levels);

// The item's top-level group: empty with levels 0, otherwise what precedes the
// first colon.
QString getItemGroup(const QString& fullName, qint32 levels);

} // namespace halvane
