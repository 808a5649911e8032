#pragma once

#include <QString>

namespace halvane {

// The titles of the boxes that say a QuickBooks customer name or item
// description is longer than the 30 characters staged of it (the settings'
// "Customer > 30 Warning On" and "Item Desc > 30 Warning On").
inline const QString customerNameTitle = QStringLiteral("Customer Name Too Long");
inline const QString itemDescriptionTitle = QStringLiteral("Item Description Too Long");

} // namespace halvane
