#pragma once

#include "data/Database.h"

#include <QList>
#include <QString>

namespace halvane {

// A table or view of the export journal and the statement, for each engine,
// that makes it.
struct SchemaObject {
    QString name;
    EngineStatement creation;
};
QList<SchemaObject> journalObjects();

// Gives the staging file what the export journal needs where it lacks it: the
// QuickBooks identities of the staged lines (TxnID, TxnLineID, QB_Company)
// and the journal's tables, all in one transaction, keeping every row. Only empty
// tables and empty columns are added, so nothing the operator sees changes.
void addExportJournal(Database& staging);

} // namespace halvane
