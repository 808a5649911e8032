#pragma once

#include <QString>
#include <optional>

namespace halvane {

struct CommandContext;

// The starting customer number typed by the operator: the number it reads as,
// halves rounded to even; 1000 for anything that is no number; nullopt for a
// number outside the 32-bit range.
std::optional<qint32> startingCustomerNumber(const QString& typed);

// Export Customers to Kelvora: every staged customer becomes a new Kelvora
// customer under the next free number above the starting number, with its
// twelve sales history rows. The writes land whole or not at all.
void exportCustomers(CommandContext& ctx);

} // namespace halvane
