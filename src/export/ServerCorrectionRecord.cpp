/*
 * Keeps two exports from sending the same correction by inserting a row for each corrected version
 * of a line into halvane.sent_corrections, where the server refuses a duplicate.
 * ServerCorrectionRecord::of checks the set-up first; claim() then inserts within Kelvora's
 * transaction. On a refused row it rolls back and reads who holds the versions, to word the
 * failure. Undo deletes by the export key that claim() wrote.
 */
#include "export/ServerCorrectionRecord.h"

#include "core/Errors.h"
#include "data/Database.h"
#include "data/ServerLocation.h"
#include "data/Workstation.h"
#include "export/ExportDescription.h"
#include "export/ServerLineRecord.h"

#include <QFileInfo>

namespace halvane {

namespace {

// Who sent a correction to one of the entry's versions already, read once
// the transaction is rolled back.
std::optional<Failure> correctedMeanwhile(Database& kelvora, const QString& company,
                                          const JournalEntry& entry,
                                          const QHash<QString, QString>& versions)
{
    // The entry's own key is left out, so that only rows of other exports count as a conflict.
    Statement held = kelvora.prepare(
        QStringLiteral("select workstation, exported_at from halvane.sent_corrections where "
                       "company = ? and txn_line_id = ? and version = ? and export_key <> ?"));
    QStringList workstations;
    QList<QDateTime> moments;
    // Counts the entry's lines that are held elsewhere. If three lines are held, two by one
    // workstation and one by another, this ends at 3 with three moments but only two names.
    qsizetype lines = 0;
    for (auto it = versions.cbegin(); it != versions.cend(); ++it) {
        held.run({company, it.key(), it.value(), entry.exportKey});
        if (held.next()) {
            ++lines;
            if (!workstations.contains(held.value(0).toString()))
                workstations << held.value(0).toString();
            moments << QDateTime::fromString(held.value(1).toString(), journalTimeFormat);
        }
        // The same prepared statement runs again for the next version, so its result is closed
        // first.
        held.finish();
    }
    // No other holder turned up: the row was refused for another reason, or the other export was
    // undone in between. claim() then passes on the database's own error.
    if (lines == 0)
        return std::nullopt;
    return Failure(QStringLiteral("The corrections of %1 were sent to Kelvora's server %2 already, "
                                  "by %3 (%4). Nothing was written to Kelvora. Check QuickBooks "
                                  "Changes again from this workstation once its export journal "
                                  "knows of them, or leave them to the workstation that sent "
                                  "them.")
                       .arg(lineCount(lines), kelvora.location(),
                            workstations.join(QStringLiteral("; ")), exportMoments(moments)));
}

} // namespace

std::optional<ServerCorrectionRecord>
ServerCorrectionRecord::of(Database& kelvora, Database& staging, const QString& company)
{
    if (!namesServer(kelvora.location()))
        return std::nullopt;
    // Asked before the record of corrections, so that a server with no set-up at all is told so,
    // not that its set-up is of an earlier version.
    requireServerSetUp(kelvora);
    if (!hasCorrectionRecord(kelvora))
        throw Failure(
            QStringLiteral(
                "Kelvora's server %1 has Halvane's set-up of an earlier version, without the "
                "record of corrections (the table halvane.sent_corrections), which keeps two "
                "workstations from sending the same correction. Nothing was written. Run the "
                "set-up again, from any workspace whose Data Path names this server; it adds "
                "the table and changes nothing else:\r\n"
                "  halvane-run --workspace FOLDER setup-server\r\nthen try again.")
                .arg(kelvora.location()));
    // The workstation is named from the folder that holds the staging database.
    return ServerCorrectionRecord(kelvora, company,
                                  workstationName(QFileInfo(staging.location()).absolutePath()));
}

ServerCorrectionRecord::ServerCorrectionRecord(Database& kelvora, QString company,
                                               QString workstation)
    : m_kelvora(kelvora), m_company(std::move(company)), m_workstation(std::move(workstation))
{
}

void ServerCorrectionRecord::claim(const JournalEntry& entry,
                                   const QHash<QString, QString>& versions)
{
    // Written in the format correctedMeanwhile parses when it reads the moments back.
    const QString exportedAt = entry.exportedAt.toString(journalTimeFormat);
    QList<QVariantList> rows;
    // Versions {A: 2, B: 5} give two rows, which share the company, export key, workstation and
    // moment.
    for (auto it = versions.cbegin(); it != versions.cend(); ++it)
        rows << QVariantList{m_company,       it.key(),      it.value(),
                             entry.exportKey, m_workstation, exportedAt};
    try {
        m_kelvora.insertRows(QStringLiteral("halvane.sent_corrections"),
                             {QStringLiteral("company"), QStringLiteral("txn_line_id"),
                              QStringLiteral("version"), QStringLiteral("export_key"),
                              QStringLiteral("workstation"), QStringLiteral("exported_at")},
                             rows);
    } catch (const DatabaseError& error) {
        // Other faults say nothing of a rival correction, so they go up unchanged and without a
        // rollback here.
        if (error.fault() != DatabaseFault::RefusedRow)
            throw;
        // Rolling back first makes the message's "Nothing was written" true. It also ends the
        // caller's transaction on both ways out below, so nothing more may be written as part of
        // it.
        m_kelvora.rollback();
        if (const auto refusal = correctedMeanwhile(m_kelvora, m_company, entry, versions))
            throw *refusal;
        throw;
    }
}

bool hasCorrectionRecord(Database& server)
{
    return server.count(QStringLiteral("select count(*) from INFORMATION_SCHEMA.TABLES where "
                                       "TABLE_SCHEMA = ? and TABLE_NAME = ?"),
                        {QStringLiteral("halvane"), QStringLiteral("sent_corrections")}) > 0;
}

qint64 recordedCorrectionsOf(Database& kelvora, const QString& exportKey)
{
    // A query on a table that is not there would fail, and a server without the table has no
    // corrections to count.
    if (!hasCorrectionRecord(kelvora))
        return 0;
    return kelvora.count(
        QStringLiteral("select count(*) from halvane.sent_corrections where export_key = ?"),
        {exportKey});
}

void takeOutServerCorrections(Database& kelvora, const JournalEntry& entry)
{
    // The test of the kind also lets other exports be undone on a server whose set-up lacks this
    // table, where the delete would fail.
    if (entry.exportKey.isEmpty() || entry.kind != ExportKind::Corrections)
        return;
    kelvora.execute(QStringLiteral("delete from halvane.sent_corrections where export_key = ?"),
                    {entry.exportKey});
}

} // namespace halvane
