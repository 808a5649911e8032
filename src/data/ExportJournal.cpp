/*
 * Stores what each export writes into Kelvora as one parent row in Export_Journal plus rows in
 * four detail tables tied to it by Export_Id, and reads them back. An entry goes in as pending,
 * and later calls overwrite its state or delete it, failing when the row has gone. The lookups
 * that return entries first collect ids, then load each entry whole through read. The column lists
 * near the top drive both the insert text and the reading of detail rows, so the values addPending
 * binds must keep their order.
 */
#include "data/ExportJournal.h"

#include "data/Database.h"
#include "data/LineHoldings.h"
#include "data/RowColumns.h"

namespace halvane {

namespace {
// These spellings are what the Kind column holds. Changing one would leave stored rows unmatched,
// and read would then take them for Items.
const QList<std::pair<ExportKind, QString>> kindNames{
    {ExportKind::Items, QStringLiteral("Items")},
    {ExportKind::Customers, QStringLiteral("Customers")},
    {ExportKind::Corrections, QStringLiteral("Corrections")},
};

// The queries below spell some of these names out as literals, and unreadable has exactly four
// placeholders for them, so a new or renamed state must be changed there too. Unknown has no name
// here because it is the result for text that matches none of these.
const QList<std::pair<ExportState, QString>> stateNames{
    {ExportState::Pending, QStringLiteral("pending")},
    {ExportState::Exported, QStringLiteral("exported")},
    {ExportState::Undoing, QStringLiteral("undoing")},
    {ExportState::Undone, QStringLiteral("undone")},
};

// Gives a null string for a value the list lacks, such as ExportState::Unknown.
template <typename Value> QString nameOf(const QList<std::pair<Value, QString>>& names, Value value)
{
    for (const auto& [known, name] : names) {
        if (known == value)
            return name;
    }
    return {};
}

// The match is exact and case-sensitive: "pending" is found in stateNames, while "Pending" gives
// the caller's fallback.
template <typename Value>
Value valueOf(const QList<std::pair<Value, QString>>& names, const QString& name, Value unknown)
{
    for (const auto& [value, known] : names) {
        if (known == name)
            return value;
    }
    return unknown;
}

// A null State arrives as an empty string, matches no name and so becomes Unknown as well.
ExportState stateNamed(const QString& name)
{
    return valueOf(stateNames, name, ExportState::Unknown);
}

QString now()
{
    return QDateTime::currentDateTime().toString(journalTimeFormat);
}

// The order is shared with the values addPending binds after the export's id. A column added here
// needs its value at the same place there, or later values land in the wrong columns.
const RowColumns<JournalTrackingRow> trackingColumns{
    {"Kelvora_Row", &JournalTrackingRow::kelvoraRow},
    {"TxnID", &JournalTrackingRow::txnId},
    {"TxnLineID", &JournalTrackingRow::txnLineId},
    {"Item_Number", &JournalTrackingRow::itemNumber},
    {"C_Number", &JournalTrackingRow::customerNumber},
    {"Invoice_Date", &JournalTrackingRow::invoiceDate},
    {"Invoice_Number", &JournalTrackingRow::invoiceNumber},
    {"Quantity_Shipped", &JournalTrackingRow::quantity},
    {"QB_Company", &JournalTrackingRow::qbCompany},
    {"QB_Item", &JournalTrackingRow::qbItem},
    {"QB_Customer", &JournalTrackingRow::qbCustomer},
    {"Invoice_Ref", &JournalTrackingRow::invoiceRef},
};

const RowColumns<JournalOnHand> onHandColumns{
    {"Item_Number", &JournalOnHand::itemNumber},
    {"OnHand_Before", &JournalOnHand::before},
    {"OnHand_After", &JournalOnHand::after},
    {"OnHand_Deducted", &JournalOnHand::deducted},
};

const RowColumns<JournalCustomer> customerColumns{
    {"Kelvora_Row", &JournalCustomer::kelvoraRow},
    {"C_Number", &JournalCustomer::number},
    {"c_name", &JournalCustomer::name},
    {"c_address", &JournalCustomer::address},
    {"c_city", &JournalCustomer::city},
    {"c_state", &JournalCustomer::state},
    {"c_zip", &JournalCustomer::zip},
};

const RowColumns<JournalHistoryRow> historyColumns{
    {"Kelvora_Row", &JournalHistoryRow::kelvoraRow},
    {"C_Number", &JournalHistoryRow::customerNumber},
    {"Sales_Category", &JournalHistoryRow::category},
};

// "insert into table (Export_Id, a, b) values (?, ?, ?)" for the columns of a detail row.
template <typename Row>
Statement prepareDetail(Database& staging, const QString& table, const RowColumns<Row>& columns)
{
    const QStringList names = columns.names();
    // The first placeholder is for Export_Id and one more follows for each name: the four on-hand
    // columns give "values (?, ?, ?, ?, ?)".
    return staging.prepare(QStringLiteral("insert into %1 (Export_Id, %2) values (?%3)")
                               .arg(table, names.join(QStringLiteral(", ")),
                                    QStringLiteral(", ?").repeated(names.size())));
}

template <typename Row>
QList<Row> readDetail(Database& staging, const QString& table, const RowColumns<Row>& columns,
                      qint64 id)
{
    return readRows(staging, columns,
                    QStringLiteral("from %1 where Export_Id = ? order by id").arg(table), {id});
}

// The where text is the whole tail of the select, ordering included. A size never equals -1, so
// the default for most reads every row, while 1 stops after the first. The query is finished
// before the ids are returned, so callers can run further statements for each id.
QList<qint64> entryIds(Database& staging, const QString& where, const QVariantList& values = {},
                       qsizetype most = -1)
{
    Statement query =
        staging.prepare(QStringLiteral("select id from Export_Journal ") + where).run(values);
    QList<qint64> ids;
    while (ids.size() != most && query.next())
        ids << query.value(0).toLongLong();
    return ids;
}

// An update of an entry that is no longer there would leave the journal
// silent about what Kelvora holds; it fails instead.
void requireEntryChanged(const Statement& statement, qint64 id)
{
    if (statement.numRowsAffected() == 0)
        throw JournalEntryGone(
            QStringLiteral("The export journal in the staging file no longer holds entry %1: "
                           "another Halvane settled or removed it meanwhile.")
                .arg(id));
}

} // namespace

QString journalKindName(ExportKind kind)
{
    return nameOf(kindNames, kind);
}

// Writes the parent and its details in one transaction, so that an entry is not left with only
// part of its rows. The state stored is pending whatever entry.state says, and entry.id is ignored
// in favour of the key the insert generates.
qint64 ExportJournal::addPending(const JournalEntry& entry)
{
    ImmediateWriteTransaction transaction(m_staging);
    Statement add = m_staging.prepareInsert(
        QStringLiteral("Export_Journal"),
        {QStringLiteral("Kind"), QStringLiteral("Exported_At"), QStringLiteral("Kelvora_File"),
         QStringLiteral("State"), QStringLiteral("Export_Key")});
    // An empty export key is stored as null; read turns it back into an empty string.
    add.run({nameOf(kindNames, entry.kind), entry.exportedAt.toString(journalTimeFormat),
             entry.kelvoraFile, nameOf(stateNames, ExportState::Pending),
             entry.exportKey.isEmpty() ? QVariant() : QVariant(entry.exportKey)});
    // The key must be known before the detail rows go in, since each of them carries it as
    // Export_Id.
    const qint64 id = add.insertedRowKey().toLongLong();

    Statement tracking =
        prepareDetail(m_staging, QStringLiteral("Export_Journal_Tracking"), trackingColumns);
    // Values are bound by position: the id first, then the fields in the order of trackingColumns.
    // The three loops below follow their own column lists in the same way.
    for (const JournalTrackingRow& row : entry.tracking)
        tracking.run({id, row.kelvoraRow, row.txnId, row.txnLineId, row.itemNumber,
                      row.customerNumber, row.invoiceDate, row.invoiceNumber, row.quantity,
                      row.qbCompany, row.qbItem, row.qbCustomer, row.invoiceRef});
    Statement onHand =
        prepareDetail(m_staging, QStringLiteral("Export_Journal_OnHand"), onHandColumns);
    for (const JournalOnHand& row : entry.onHand)
        onHand.run({id, row.itemNumber, row.before, row.after, row.deducted});
    Statement customers =
        prepareDetail(m_staging, QStringLiteral("Export_Journal_Customers"), customerColumns);
    for (const JournalCustomer& row : entry.customers)
        customers.run(
            {id, row.kelvoraRow, row.number, row.name, row.address, row.city, row.state, row.zip});
    Statement history =
        prepareDetail(m_staging, QStringLiteral("Export_Journal_History"), historyColumns);
    for (const JournalHistoryRow& row : entry.history)
        history.run({id, row.kelvoraRow, row.customerNumber, row.category});
    transaction.commit();
    return id;
}

// Leaves Settled_At untouched, which is how an outcome the export recorded itself differs from one
// found out later through settle.
void ExportJournal::setState(qint64 id, ExportState state)
{
    update(id, state, false);
}

void ExportJournal::settle(qint64 id, ExportState state)
{
    update(id, state, true);
}

// The number of placeholders depends on settled. For example, settle(7, Exported) binds
// "exported", null, the current time and 7, while setState(7, Undone) binds "undone", the current
// time and 7.
void ExportJournal::update(qint64 id, ExportState state, bool settled)
{
    // Every state but Undone writes null here, so moving an entry to another state also clears an
    // earlier undo time.
    const QVariant undoneAt = state == ExportState::Undone ? QVariant(now()) : QVariant();
    QVariantList values{nameOf(stateNames, state), undoneAt};
    // Settled_At stands before the where clause in the statement, so its value has to be added
    // before the id.
    if (settled)
        values << now();
    values << id;
    const Statement update =
        m_staging
            .prepare(
                QStringLiteral("update Export_Journal set State = ?, Undone_At = ?%1 where id = ?")
                    .arg(settled ? QStringLiteral(", Settled_At = ?") : QString()))
            .run(values);
    requireEntryChanged(update, id);
}

// Deletes the details before the parent, all in one transaction. When the parent is already gone,
// the check throws before the commit is reached.
void ExportJournal::remove(qint64 id)
{
    ImmediateWriteTransaction transaction(m_staging);
    for (const QString& table :
         {QStringLiteral("Export_Journal_Tracking"), QStringLiteral("Export_Journal_OnHand"),
          QStringLiteral("Export_Journal_Customers"), QStringLiteral("Export_Journal_History")})
        m_staging.execute(QStringLiteral("delete from %1 where Export_Id = ?").arg(table), {id});
    requireEntryChanged(
        m_staging.prepare(QStringLiteral("delete from Export_Journal where id = ?")).run({id}), id);
    transaction.commit();
}

// Keeps two cases apart: a missing entry gives nullopt, while an entry with unrecognised text in
// State gives Unknown.
std::optional<ExportState> ExportJournal::stateOf(qint64 id)
{
    Statement query =
        m_staging.prepare(QStringLiteral("select State from Export_Journal where id = ?"))
            .run({id});
    if (!query.next())
        return std::nullopt;
    return stateNamed(query.value(0).toString());
}

QList<JournalEntry> ExportJournal::unsettled()
{
    QList<JournalEntry> entries;
    for (qint64 id : entryIds(m_staging, QStringLiteral("where State in ('pending', 'undoing') "
                                                        "order by id")))
        entries << read(id);
    return entries;
}

QList<JournalEntry> ExportJournal::unreadable()
{
    // The names are bound from stateNames, so this query and stateNamed agree on what counts as
    // known.
    QVariantList known;
    for (const auto& [state, name] : stateNames)
        known << name;
    QList<JournalEntry> entries;
    // A null State needs its own test, because in SQL a comparison of null with a list is not true
    // and the row would be missed.
    for (qint64 id : entryIds(
             m_staging,
             QStringLiteral("where State is null or State not in (?, ?, ?, ?) order by id"), known))
        entries << read(id);
    return entries;
}

// The highest id counts as the newest, not the latest Exported_At. Pending and undoing entries are
// passed over, so the result can be older than the journal's last entry.
std::optional<JournalEntry> ExportJournal::lastExported()
{
    const QList<qint64> ids =
        entryIds(m_staging, QStringLiteral("where State = 'exported' order by id desc"), {}, 1);
    if (ids.isEmpty())
        return std::nullopt;
    return read(ids.first());
}

std::optional<JournalEntry> ExportJournal::newest(ExportKind kind)
{
    const QList<qint64> ids = entryIds(m_staging, QStringLiteral("where Kind = ? order by id desc"),
                                       {nameOf(kindNames, kind)}, 1);
    if (ids.isEmpty())
        return std::nullopt;
    return read(ids.first());
}

// Each tracking row adds one moment, so a line with two rows in one export gets the same moment
// twice. Rows without a TxnLineID are left out, since they could not be matched to a line. The
// select's order matters: linesAndMoments reads the line and the moment by position.
QHash<QString, QList<QDateTime>> ExportJournal::exportedLines()
{
    Statement query = m_staging
                          .prepare(QStringLiteral(
                              "select t.TxnLineID, j.Exported_At from Export_Journal_Tracking t "
                              "inner join Export_Journal j on j.id = t.Export_Id "
                              "where j.State <> 'undone' and t.TxnLineID <> '' order by j.id"))
                          .run();
    return linesAndMoments(query);
}

// Feeds the tracking rows of each line into its own LineHoldings, which then gives the row to
// return. Lines that no counted export sent are absent from the result.
QHash<QString, JournalTrackingRow>
ExportJournal::lastSentOfLinesStagedAfter(const QVariant& lastStaged)
{
    QHash<QString, LineHoldings> holdings;
    // Kind is appended after the tracking columns, so its index is the size less one: with twelve
    // tracking columns it is 12.
    const QStringList columns = trackingColumns.names() << QStringLiteral(
                                    "(select Kind from Export_Journal j where j.id = Export_Id)");
    // The staged rows only choose which lines to look at; all rows of those lines from exports not
    // undone are then read, older ones included. Sorting by export and then by row hands them to
    // add from oldest to newest.
    Statement rows =
        m_staging
            .prepare(selectText(
                columns,
                QStringLiteral("from Export_Journal_Tracking where TxnLineID <> '' and TxnLineID "
                               "in (select TxnLineID from Brimwell where id > ?) and Export_Id "
                               "in (select id from Export_Journal where State <> 'undone') "
                               "order by Export_Id, id")))
            .run({lastStaged});
    while (rows.next()) {
        JournalTrackingRow row = trackingColumns.read(rows);
        // The line is copied out first because the row itself is moved into add.
        const QString line = row.txnLineId;
        holdings[line].add(
            std::move(row),
            valueOf(kindNames, rows.value(int(columns.size()) - 1).toString(), ExportKind::Items));
    }
    QHash<QString, JournalTrackingRow> sent;
    for (auto it = holdings.cbegin(); it != holdings.cend(); ++it)
        sent.insert(it.key(), it->newest());
    return sent;
}

QHash<QString, QList<QDateTime>> linesAndMoments(Statement& rows)
{
    QHash<QString, QList<QDateTime>> lines;
    // Each export's time is read once: parsing one looks up the time zone, and
    // a large export has a million lines.
    QHash<QString, QDateTime> moments;
    while (rows.next()) {
        // The stored text is the cache key, so all lines of one export share a single parse. Text
        // that does not fit the format gives an invalid QDateTime, which is still added to the
        // line's list.
        const QString stamp = rows.value(1).toString();
        auto moment = moments.constFind(stamp);
        if (moment == moments.constEnd())
            moment = moments.insert(stamp, QDateTime::fromString(stamp, journalTimeFormat));
        lines[rows.value(0).toString()] << *moment;
    }
    return lines;
}

// Loads the parent row and then the four detail lists. The id must be that of an existing entry;
// the callers here take it from entryIds just before.
JournalEntry ExportJournal::read(qint64 id)
{
    Statement query =
        m_staging
            .prepare(QStringLiteral("select Kind, Exported_At, Kelvora_File, State, Export_Key, "
                                    "Settled_At from Export_Journal where id = ?"))
            .run({id});
    query.next();
    JournalEntry entry;
    entry.id = id;
    entry.kind = valueOf(kindNames, query.value(0).toString(), ExportKind::Items);
    entry.exportedAt = QDateTime::fromString(query.value(1).toString(), journalTimeFormat);
    entry.kelvoraFile = query.value(2).toString();
    entry.storedState = query.value(3).toString();
    entry.state = stateNamed(entry.storedState);
    entry.exportKey = query.value(4).toString();
    // A null Settled_At reads as an empty string, which parses to an invalid QDateTime, the mark
    // of an entry that was not settled afterwards.
    entry.settledAt = QDateTime::fromString(query.value(5).toString(), journalTimeFormat);
    entry.tracking =
        readDetail(m_staging, QStringLiteral("Export_Journal_Tracking"), trackingColumns, id);
    entry.onHand =
        readDetail(m_staging, QStringLiteral("Export_Journal_OnHand"), onHandColumns, id);
    entry.customers =
        readDetail(m_staging, QStringLiteral("Export_Journal_Customers"), customerColumns, id);
    entry.history =
        readDetail(m_staging, QStringLiteral("Export_Journal_History"), historyColumns, id);
    return entry;
}

} // namespace halvane
