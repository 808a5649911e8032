#pragma once

#include "data/ExportJournal.h"

#include <QDateTime>
#include <QHash>
#include <QString>

namespace halvane {

class Database;

// A QuickBooks line as an export sent it, and when.
struct SentLine {
    JournalTrackingRow row;
    QDateTime sentAt;
    QDate date; // row.invoiceDate, read once
};

// For each QuickBooks line of the company that an export not undone sent, the
// version its newest row names, by TxnLineID, with the quantity Kelvora holds
// of it after the corrections sent since; none for a line corrected away.
// An export not yet settled counts, as its lines may be in Kelvora. company
// is empty where Kelvora is a file, as the journal then notes it.
QHash<QString, SentLine> sentLines(Database& staging, const QString& company);

} // namespace halvane
