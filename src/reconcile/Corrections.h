#pragma once

#include "export/ExportCorrections.h"
#include "reconcile/ChangeComparison.h"

#include <functional>
#include <optional>

namespace halvane {

// Kelvora's numbers for a QuickBooks item or customer a line has now.
struct KelvoraNumbers {
    std::function<std::optional<qint64>(const QuickBooksLine&)> item;
    std::function<std::optional<qint64>(const QString& customer)> customer;
};

struct CorrectionPlan {
    CorrectionRows send;
    qsizetype lines = 0; // differences the rows correct
    // Differences no correction can settle: a new item or customer without a
    // Kelvora number, a sale QuickBooks does not have and does not list as
    // deleted (it may have been deleted, or Halvane asked the wrong company).
    qsizetype needAPerson = 0;
};

// For each difference, the rows that make Kelvora agree with QuickBooks: the
// quantity's difference on the line's invoice and date; where its item,
// customer, date or reference changed, the quantity taken back on the old
// and sent on the new. Lines added are no corrections: Import Data and Export
// Items send them. The rows name each line as QuickBooks has it now, so that
// the journal then says the corrected version went.
CorrectionPlan planCorrections(const ChangeFindings& findings, const QString& company,
                               const KelvoraNumbers& numbers);

} // namespace halvane
