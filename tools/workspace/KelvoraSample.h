#pragma once

#include <QString>

namespace halvane::workspace {

class SampleCompany;

// Fills the customer and inventory tables of a Kelvora database made by
// createKelvoraDatabase with Kelvora's view of the sample company, in one
// transaction.
void fillKelvoraDatabase(const QString& path, const SampleCompany& company);

} // namespace halvane::workspace
