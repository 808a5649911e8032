#include "export/ServerLineRecord.h"

#include "core/Errors.h"
#include "data/Database.h"
#include "data/ServerLocation.h"
#include "data/Workstation.h"
#include "export/ExportDescription.h"
#include "export/ServerSetUp.h"

#include <QFileInfo>

namespace halvane {

namespace {

// As the export journal writes its moments.
// The one QuickBooks company the staged lines come from; empty when no staged
// line has a QuickBooks identity.
QString stagedCompany(Database& staging, const QString& server)
{
    Statement query = staging
                          .prepare(QStringLiteral(
                              "select distinct QB_Company from Brimwell where TxnLineID <> ''"))
                          .run();
    QStringList companies;
    bool unnamed = false;
    while (query.next()) {
        const QString company = query.value(0).toString();
        if (company.isEmpty())
            unnamed = true;
        else
            companies << company;
    }
    const QString why =
        QStringLiteral(
            "Kelvora's server %1 records each exported QuickBooks line by its company, so that no "
            "workstation sends a line another has sent.")
            .arg(server);
    if (unnamed)
        throw Failure(QStringLiteral("Some staged lines do not name the QuickBooks company they "
                                     "come from: they were imported while the Data Path named a "
                                     "folder, or by an earlier version of Halvane. %1 Nothing was "
                                     "written. Clear previous entries and import the lines again.")
                          .arg(why));
    companies.sort();
    if (companies.size() > 1)
        throw Failure(QStringLiteral("The staged lines come from %1 QuickBooks companies (%2). %3 "
                                     "Nothing was written. Export each company's lines from a "
                                     "workspace of its own: clear previous entries and import "
                                     "from one company.")
                          .arg(companies.size())
                          .arg(companies.join(QStringLiteral(", ")), why));
    return companies.value(0);
}

struct Holder {
    QString workstation;
    QDateTime exportedAt;
};

// Who else holds the lines now, by line, read once the transaction is over.
QHash<QString, Holder> otherHolders(Database& kelvora, const QString& company,
                                    const QString& exportKey)
{
    Statement query =
        kelvora
            .prepare(QStringLiteral(
                "select txn_line_id, workstation, exported_at from halvane.exported_lines "
                "where company = ? and export_key <> ?"))
            .run({company, exportKey});
    QHash<QString, Holder> holders;
    while (query.next())
        holders.insert(query.value(0).toString(),
                       {query.value(1).toString(),
                        QDateTime::fromString(query.value(2).toString(), journalTimeFormat)});
    return holders;
}

// Why the server refused the entry's lines, when other exports hold some of them.
std::optional<Failure> sentMeanwhile(Database& kelvora, const QString& company,
                                     const QString& workstation, const JournalEntry& entry,
                                     const QSet<QString>& sentAgain)
{
    const QHash<QString, Holder> holders = otherHolders(kelvora, company, entry.exportKey);
    QSet<QString> lines;
    QStringList workstations;
    QList<QDateTime> moments;
    for (const JournalTrackingRow& line : entry.tracking) {
        const auto holder = holders.constFind(line.txnLineId);
        if (holder == holders.constEnd() || sentAgain.contains(line.txnLineId) ||
            lines.contains(line.txnLineId))
            continue;
        lines.insert(line.txnLineId);
        if (!workstations.contains(holder->workstation))
            workstations << holder->workstation;
        moments << holder->exportedAt;
    }
    if (lines.isEmpty())
        return std::nullopt;
    // The other export may have been this workstation's own, from another window or run.
    const QString from = workstations == QStringList{workstation}
                             ? QStringLiteral("Another export of this workstation (%1)")
                             : QStringLiteral("Another workstation (%1)");
    return Failure((from + QStringLiteral(" sent %2 of this export to Kelvora's server %3 while it "
                                          "was being prepared (the export of %4). Nothing was "
                                          "written to Kelvora. Export again: Halvane then asks "
                                          "whether to send the lines already exported."))
                       .arg(workstations.join(QStringLiteral("; ")), lineCount(lines.size()),
                            kelvora.location(), exportMoments(moments)));
}

} // namespace

std::optional<ServerLineRecord> ServerLineRecord::of(Database& kelvora, Database& staging)
{
    if (!namesServer(kelvora.location()))
        return std::nullopt;
    requireServerSetUp(kelvora);
    return ServerLineRecord(kelvora, stagedCompany(staging, kelvora.location()),
                            workstationName(QFileInfo(staging.location()).absolutePath()));
}

ServerLineRecord::ServerLineRecord(Database& kelvora, QString company, QString workstation)
    : m_kelvora(kelvora), m_company(std::move(company)), m_workstation(std::move(workstation))
{
}

QHash<QString, QList<QDateTime>> ServerLineRecord::exportedLines()
{
    if (m_company.isEmpty())
        return {};
    Statement query =
        m_kelvora
            .prepare(QStringLiteral(
                "select txn_line_id, exported_at from halvane.exported_lines where company = ?"))
            .run({m_company});
    return linesAndMoments(query);
}

QHash<QString, QString> ServerLineRecord::linesOtherWorkstationsSent()
{
    if (m_company.isEmpty())
        return {};
    Statement query = m_kelvora
                          .prepare(QStringLiteral(
                              "select txn_line_id, workstation from halvane.exported_lines where "
                              "company = ? and workstation <> ?"))
                          .run({m_company, m_workstation});
    QHash<QString, QString> senders;
    while (query.next())
        senders.insert(query.value(0).toString(), query.value(1).toString());
    return senders;
}

void ServerLineRecord::claim(const JournalEntry& entry, const QSet<QString>& sentAgain)
{
    const QStringList columns{QStringLiteral("company"), QStringLiteral("txn_line_id"),
                              QStringLiteral("export_key"), QStringLiteral("workstation"),
                              QStringLiteral("exported_at")};
    const QString exportedAt = entry.exportedAt.toString(journalTimeFormat);
    const QSet<QString> recorded = recordedAmong(sentAgain);
    QSet<QString> claimed;
    QList<QVariantList> exported;
    QList<QVariantList> copies;
    for (const JournalTrackingRow& line : entry.tracking) {
        const QString& id = line.txnLineId;
        if (id.isEmpty() || claimed.contains(id))
            continue;
        claimed.insert(id);
        (recorded.contains(id) ? copies : exported)
            << QVariantList{m_company, id, entry.exportKey, m_workstation, exportedAt};
    }
    try {
        m_kelvora.insertRows(QStringLiteral("halvane.exported_lines"), columns, exported);
        m_kelvora.insertRows(QStringLiteral("halvane.resent_lines"), columns, copies);
    } catch (const DatabaseError& error) {
        if (error.fault() != DatabaseFault::RefusedRow)
            throw;
        // The other rows are read with nothing of this export held, so that
        // no reader waits on its locks.
        m_kelvora.rollback();
        if (const auto refusal =
                sentMeanwhile(m_kelvora, m_company, m_workstation, entry, sentAgain))
            throw *refusal;
        throw;
    }
}

QSet<QString> ServerLineRecord::recordedAmong(const QSet<QString>& lines)
{
    QVariantList ids;
    for (const QString& id : lines)
        ids << id;
    QSet<QString> recorded;
    m_kelvora.runOverList(QStringLiteral("select txn_line_id from halvane.exported_lines where "
                                         "company = ? and txn_line_id in (%1)"),
                          {m_company}, ids, SqlFor::AnyEngine, [&](Statement& query) {
                              while (query.next())
                                  recorded.insert(query.value(0).toString());
                          });
    return recorded;
}

void requireServerSetUp(Database& kelvora)
{
    if (!namesServer(kelvora.location()) || hasServerSetUp(kelvora))
        return;
    throw Failure(
        QStringLiteral("Kelvora's server %1 lacks Halvane's set-up: the schema halvane with the "
                       "record of the QuickBooks lines every workstation exported, which keeps "
                       "two workstations from sending the same line. Nothing was written. Run "
                       "the set-up once, from any workspace whose Data Path names this server:\r\n"
                       "  halvane-run --workspace FOLDER setup-server\r\nthen try again.")
            .arg(kelvora.location()));
}

qint64 recordedLinesOf(Database& kelvora, const QString& exportKey)
{
    qint64 rows = 0;
    for (const QString& table :
         {QStringLiteral("halvane.exported_lines"), QStringLiteral("halvane.resent_lines")})
        rows += kelvora.count(
            QStringLiteral("select count(*) from %1 where export_key = ?").arg(table), {exportKey});
    return rows;
}

void takeOutServerLines(Database& kelvora, const JournalEntry& entry)
{
    if (entry.exportKey.isEmpty())
        return;
    kelvora.execute(QStringLiteral("delete from halvane.exported_lines where export_key = ?"),
                    {entry.exportKey});
    kelvora.execute(QStringLiteral("delete from halvane.resent_lines where export_key = ?"),
                    {entry.exportKey});
    // A line another export sent again is still in Kelvora: its copy, the
    // oldest export's where there are several, takes the row this export held.
    kelvora.execute(QStringLiteral(
        "insert into halvane.exported_lines (company, txn_line_id, export_key, workstation, "
        "exported_at) select r.company, r.txn_line_id, r.export_key, r.workstation, "
        "r.exported_at from halvane.resent_lines r where not exists (select 1 from "
        "halvane.exported_lines e where e.company = r.company and e.txn_line_id = "
        "r.txn_line_id) and r.exported_at = (select min(o.exported_at) from "
        "halvane.resent_lines o where o.company = r.company and o.txn_line_id = r.txn_line_id) "
        "and r.export_key = (select min(o.export_key) from halvane.resent_lines o where "
        "o.company = r.company and o.txn_line_id = r.txn_line_id and o.exported_at = "
        "r.exported_at)"));
    kelvora.execute(QStringLiteral(
        "delete from halvane.resent_lines where exists (select 1 from halvane.exported_lines e "
        "where e.company = resent_lines.company and e.txn_line_id = resent_lines.txn_line_id "
        "and e.export_key = resent_lines.export_key)"));
}

} // namespace halvane
