#pragma once

#include "data/ExportJournal.h"

#include <QHash>
#include <QSet>
#include <optional>

namespace halvane {

class Database;

// Where Kelvora is on a database server, every workstation's exports of
// QuickBooks lines are recorded there, in Halvane's own table
// halvane.exported_lines: one row for each company and TxnLineID, so that the
// server itself refuses a second. The rows are written and taken out in
// Kelvora's own transaction, so they stand exactly while Kelvora holds the
// lines, and a settled journal entry needs nothing more of them.
class ServerLineRecord {
public:
    // The record on kelvora's server for the lines staged in staging; none
    // where Kelvora is a file. Fails before anything is written where the
    // server lacks Halvane's set-up, and where the staged lines do not all
    // name one QuickBooks company.
    static std::optional<ServerLineRecord> of(Database& kelvora, Database& staging);

    // For each of the company's lines in Kelvora, when it went, from any workstation.
    QHash<QString, QList<QDateTime>> exportedLines();
    // For each of the company's lines in Kelvora that another workstation
    // sent, that workstation: its computer and the folder of its workspace.
    QHash<QString, QString> linesOtherWorkstationsSent();

    // In Kelvora's transaction, before Kelvora's rows are written: records the
    // entry's lines as its own, each once; a line the operator chose to send
    // again keeps the row it has. When another export recorded one of the
    // others meanwhile, the server refuses it: the transaction is rolled back
    // whole and the failure names the workstations that sent them.
    void claim(const JournalEntry& entry, const QSet<QString>& sentAgain);

private:
    ServerLineRecord(Database& kelvora, QString company, QString workstation);
    // Those of the company's lines the record holds already, read a few
    // hundred a statement.
    QSet<QString> recordedAmong(const QSet<QString>& lines);

    Database& m_kelvora;
    QString m_company;
    QString m_workstation;
};

// Fails, naming the server, when kelvora lacks Halvane's set-up there; passes
// where Kelvora is a file. Asked outside a transaction: a statement that fails
// ends a server's transaction.
void requireServerSetUp(Database& kelvora);

// How many rows the server's record holds under exportKey, its own and the
// copies of lines it sent again: none once its export was undone or where it
// did not land.
qint64 recordedLinesOf(Database& kelvora, const QString& exportKey);

// In the transaction that undoes entry: takes out the rows its export wrote
// into the server's record, and no other workstation's.
void takeOutServerLines(Database& kelvora, const JournalEntry& entry);

} // namespace halvane
