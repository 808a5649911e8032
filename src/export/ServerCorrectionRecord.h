#pragma once

#include "data/ExportJournal.h"

#include <QHash>
#include <optional>

namespace halvane {

class Database;

// Where Kelvora is on a database server, every workstation's corrections of
// lines it holds are recorded there, in halvane.sent_corrections: one row for
// each company, TxnLineID and version of the line corrected to, so that the
// server itself refuses a second workstation's copy of a correction. Claimed
// in Kelvora's transaction before the rows are written, taken out by undo.
class ServerCorrectionRecord {
public:
    // The record on kelvora's server; none where Kelvora is a file. Fails
    // before anything is written where the server's set-up lacks the record,
    // naming the set-up to run.
    static std::optional<ServerCorrectionRecord> of(Database& kelvora, Database& staging,
                                                    const QString& company);

    // Records the corrections of the entry's lines, each to its version (by
    // TxnLineID). Where another correction to one of those versions is
    // recorded, the transaction is rolled back whole and the failure says who
    // sent it.
    void claim(const JournalEntry& entry, const QHash<QString, QString>& versions);

private:
    ServerCorrectionRecord(Database& kelvora, QString company, QString workstation);

    Database& m_kelvora;
    QString m_company;
    QString m_workstation;
};

// Whether the server's set-up holds the record of corrections, which a
// set-up made before corrections were sent lacks.
bool hasCorrectionRecord(Database& server);

// How many corrections the server's record holds under exportKey: none once
// its export was undone or where it did not land.
qint64 recordedCorrectionsOf(Database& kelvora, const QString& exportKey);

// In the transaction that undoes entry: takes out its corrections from the
// server's record.
void takeOutServerCorrections(Database& kelvora, const JournalEntry& entry);

} // namespace halvane
