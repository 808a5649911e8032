#pragma once

namespace halvane {

class Database;

// Gives the staging file what the export journal needs where it lacks it: the
// QuickBooks identities of the staged lines (TxnID, TxnLineID) and the
// journal's tables, all in one transaction, keeping every row. Only empty
// tables and empty columns are added, so nothing the operator sees changes.
void addExportJournal(Database& staging);

} // namespace halvane
