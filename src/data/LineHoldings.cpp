#include "data/LineHoldings.h"

#include <algorithm>
#include <cmath>

namespace halvane {

namespace {

bool sameVersion(const JournalTrackingRow& a, const JournalTrackingRow& b)
{
    return a.itemNumber == b.itemNumber && a.customerNumber == b.customerNumber &&
           a.invoiceDate.toString() == b.invoiceDate.toString() &&
           a.invoiceNumber == b.invoiceNumber && a.qbItem == b.qbItem &&
           a.qbCustomer == b.qbCustomer && a.invoiceRef == b.invoiceRef;
}

bool nets(double quantity)
{
    return std::abs(quantity) >= 1e-9;
}

} // namespace

void LineHoldings::add(JournalTrackingRow row, ExportKind kind)
{
    m_corrected = kind == ExportKind::Corrections;
    if (!m_corrected)
        m_versions.clear();
    for (qsizetype i = 0; i < m_versions.size(); ++i) {
        if (sameVersion(m_versions[i], row)) {
            m_versions[i].quantity += row.quantity;
            m_newest = i;
            return;
        }
    }
    m_versions.append(std::move(row));
    m_newest = m_versions.size() - 1;
}

bool LineHoldings::correctedAway() const
{
    return m_corrected &&
           std::none_of(m_versions.begin(), m_versions.end(),
                        [](const JournalTrackingRow& version) { return nets(version.quantity); });
}

} // namespace halvane
