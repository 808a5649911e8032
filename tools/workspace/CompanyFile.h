#pragma once

#include <QDate>
#include <QString>

namespace halvane::workspace {

class SampleCompany;
class SalesSample;

// Writes the company as QuickBooks answers unfiltered customer, inventory
// item, invoice and credit memo queries: one qbXML document holding the four
// responses. Invoices and credit memos are made and written one at a time.
// With a valid editedOn, the company as it stands once a few invoices and a
// credit memo were changed in QuickBooks that day (see SampleEdit), the
// deleted invoice in a fifth response, as TxnDeletedQueryRq lists it.
void writeCompanyFile(const QString& path, const SampleCompany& company, SalesSample& sales,
                      const QDate& editedOn = {});

} // namespace halvane::workspace
