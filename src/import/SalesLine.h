#pragma once

#include <QDate>
#include <QString>

namespace halvane {

// The values of the sales line being read. A sales reader resets the record's
// and the line's own values as it meets them; the date alone carries over to a
// record without one.
struct LineValues {
    QDate txnDate;
    QString refNumber;
    QString custName;
    QString itemFullName;
    QString itemName;
    QString itemGroup;
    QString itemDesc;
    QString descRef;
    double itemQty = 0;
    double itemRate = 0;
    // QuickBooks' identities of the sale and of the line, which tell a line
    // already exported from a new one.
    QString txnId;
    QString txnLineId;
};

} // namespace halvane
