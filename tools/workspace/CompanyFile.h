#pragma once

#include <QString>

namespace halvane::workspace {

class SampleCompany;
class SalesSample;

// Writes the company as QuickBooks answers unfiltered customer, inventory
// item, invoice and credit memo queries: one qbXML document holding the four
// responses. Invoices and credit memos are made and written one at a time.
void writeCompanyFile(const QString& path, const SampleCompany& company, SalesSample& sales);

} // namespace halvane::workspace
