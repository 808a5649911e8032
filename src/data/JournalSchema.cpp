#include "data/JournalSchema.h"

#include "core/Errors.h"
#include "data/Database.h"
#include "data/HiddenKey.h"

#include <QDir>
#include <QSqlRecord>

namespace halvane {

namespace {

// Columns that files of earlier versions lack: the QuickBooks identities of
// the staged lines (the sale, the line and, for a Kelvora on a server, the
// company) and the key an export into a server has there.
const QList<std::pair<QString, QString>> addedColumns{
    {QStringLiteral("Brimwell"), QStringLiteral("TxnID")},
    {QStringLiteral("Brimwell"), QStringLiteral("TxnLineID")},
    {QStringLiteral("Brimwell"), QStringLiteral("QB_Company")},
    {QStringLiteral("Export_Journal"), QStringLiteral("Export_Key")},
    {QStringLiteral("Export_Journal"), QStringLiteral("Settled_At")},
    {QStringLiteral("Export_Journal_Tracking"), QStringLiteral("QB_Company")},
    {QStringLiteral("Export_Journal_Tracking"), QStringLiteral("QB_Item")},
    {QStringLiteral("Export_Journal_Tracking"), QStringLiteral("QB_Customer")},
    {QStringLiteral("Export_Journal_Tracking"), QStringLiteral("Invoice_Ref")},
};
const QString onHandTable = QStringLiteral("Export_Journal_OnHand");
const QString deductedColumn = QStringLiteral("OnHand_Deducted");

// The tables' columns after the hidden key; both engines take these types.
const QList<std::pair<QString, QString>> journalTables{
    // One export: what it was, when it went, into which file, and how far it
    // got (pending until Kelvora's commit is known, exported, undoing, undone);
    // an export into a server has a key there, which the server's record of
    // exported lines names it by. Settled_At is when a look at Kelvora or the
    // operator settled an export or undo that stopped before recording it.
    {QStringLiteral("Export_Journal"),
     QStringLiteral("Kind TEXT NOT NULL, Exported_At TEXT NOT NULL, Kelvora_File TEXT NOT NULL, "
                    "State TEXT NOT NULL, Undone_At TEXT, Export_Key TEXT, Settled_At TEXT")},
    // Kelvora_Row is the row's key in Kelvora's table, so that undo removes
    // exactly the rows the export wrote. The QuickBooks side of each line as
    // it went (company, item, customer, reference) is what Check QuickBooks
    // Changes compares QuickBooks with.
    {QStringLiteral("Export_Journal_Tracking"),
     QStringLiteral("Export_Id INTEGER NOT NULL, Kelvora_Row INTEGER, TxnID TEXT, TxnLineID TEXT, "
                    "Item_Number INTEGER, C_Number INTEGER, Invoice_Date TEXT, "
                    "Invoice_Number INTEGER, Quantity_Shipped DOUBLE, QB_Company TEXT, "
                    "QB_Item TEXT, QB_Customer TEXT, Invoice_Ref TEXT")},
    // OnHand_Deducted is what a deduction took off; null where the export
    // replaced the value.
    {onHandTable,
     QStringLiteral("Export_Id INTEGER NOT NULL, Item_Number INTEGER, OnHand_Before DOUBLE, "
                    "OnHand_After DOUBLE, OnHand_Deducted DOUBLE")},
    {QStringLiteral("Export_Journal_Customers"),
     QStringLiteral("Export_Id INTEGER NOT NULL, Kelvora_Row INTEGER, C_Number INTEGER, "
                    "c_name TEXT, c_address TEXT, c_city TEXT, c_state TEXT, c_zip TEXT")},
    {QStringLiteral("Export_Journal_History"),
     QStringLiteral("Export_Id INTEGER NOT NULL, Kelvora_Row INTEGER, C_Number INTEGER, "
                    "Sales_Category INTEGER")},
    // What Check QuickBooks Changes found last, as its edit list reads it:
    // part 1, each exported line that differs, by sale (Group_Order), as
    // Kelvora has it (its numbers and what went, Sent_) and as QuickBooks has
    // it now (QB_); part 2, the range's quantities day by day.
    {QStringLiteral("QB_Changes"),
     QStringLiteral("Part INTEGER, Group_Order INTEGER, Sale TEXT, Line TEXT, Change TEXT, "
                    "TxnID TEXT, TxnLineID TEXT, Invoice_Date TEXT, Invoice_Number INTEGER, "
                    "C_Number INTEGER, Item_Number INTEGER, Sent_Ref TEXT, Sent_Customer TEXT, "
                    "Sent_Item TEXT, Kelvora_Quantity DOUBLE, QB_Date TEXT, QB_Ref TEXT, "
                    "QB_Customer TEXT, QB_Item TEXT, QB_Quantity DOUBLE, Difference DOUBLE")},
};

const QString historyView = QStringLiteral("Export_History");
// The column the view gained last; a view without it is of an earlier version.
const QString historyNewestColumn = QStringLiteral("Export_Summary");

// The Export History edit list: every export with its lines, newest first.
// Export_Summary is what Export says after the moment, which the list shows
// in the operator's date form; Export stays for definitions written for it.
// The engines join texts and show a number each their own way.
QString historyViewCreation(const QString& join, const QString& onHandBefore)
{
    const auto joined = [&](const QStringList& parts) { return parts.join(join); };
    const QStringList summary{
        QStringLiteral("'No. '"), QStringLiteral("j.id"),           QStringLiteral("'  '"),
        QStringLiteral("j.Kind"), QStringLiteral("', '"),           QStringLiteral("j.State"),
        QStringLiteral("'  ('"),  QStringLiteral("j.Kelvora_File"), QStringLiteral("')'")};
    return QStringLiteral(
               "create view Export_History as "
               "select j.id as Export_Id, %1 as Export, j.Exported_At, %3 as Export_Summary, "
               "d.Part, d.Line, d.What, "
               "d.Item_Number, d.C_Number, d.Invoice_Date, d.Invoice_Number, d.Quantity, d.Detail "
               "from Export_Journal j inner join ("
               "select Export_Id, 1 as Part, id as Line, 'Sales line' as What, Item_Number, "
               "C_Number, Invoice_Date, Invoice_Number, Quantity_Shipped as Quantity, "
               "TxnLineID as Detail from Export_Journal_Tracking "
               "union all select Export_Id, 2, id, 'On hand', Item_Number, null, null, null, "
               "OnHand_After, %2 from Export_Journal_OnHand "
               "union all select Export_Id, 3, id, 'Customer', null, C_Number, null, null, null, "
               "c_name from Export_Journal_Customers) d on d.Export_Id = j.id")
        .arg(joined(QStringList{QStringLiteral("j.Exported_At"), QStringLiteral("'  '")} + summary),
             joined({QStringLiteral("'before '"), onHandBefore}), joined(summary));
}

bool hasColumn(Database& database, const QString& table, const QString& column)
{
    const std::optional<QSqlRecord> columns = database.columnsOf(table);
    return columns && columns->indexOf(column) >= 0;
}

} // namespace

QList<SchemaObject> journalObjects()
{
    QList<SchemaObject> objects;
    for (const auto& [table, columns] : journalTables)
        objects.append({table, keyedTableCreation(table, columns)});
    objects.append(
        {historyView,
         {historyViewCreation(QStringLiteral(" || "),
                              QStringLiteral("case when OnHand_Before is null then 'none' else "
                                             "printf('%.15g', OnHand_Before) end")),
          historyViewCreation(QStringLiteral(" & "),
                              QStringLiteral("iif(OnHand_Before is null, 'none', "
                                             "cstr(OnHand_Before))"))}});
    return objects;
}

void addExportJournal(Database& staging)
{
    // A file that has it all is only read, so that a start-up beside another
    // reader of the file needs no write lock.
    // A table yet to be made is made with its columns.
    QStringList columns;
    for (const auto& [table, column] : addedColumns) {
        if (staging.columnsOf(table) && !hasColumn(staging, table, column))
            columns << QStringLiteral("alter table %1 add column %2 TEXT").arg(table, column);
    }
    // A journal of an earlier version gave back no deduction: its rows' null
    // puts back the value before, as it did.
    if (staging.columnsOf(onHandTable) && !hasColumn(staging, onHandTable, deductedColumn))
        columns << QStringLiteral("alter table %1 add column %2 DOUBLE")
                       .arg(onHandTable, deductedColumn);
    const bool earlierHistory =
        staging.columnsOf(historyView) && !hasColumn(staging, historyView, historyNewestColumn);
    QList<EngineStatement> objects;
    for (const SchemaObject& object : journalObjects()) {
        if (!staging.columnsOf(object.name) || (earlierHistory && object.name == historyView))
            objects << object.creation;
    }
    if (columns.isEmpty() && objects.isEmpty())
        return;
    try {
        ImmediateWriteTransaction transaction(staging);
        for (const QString& statement : columns)
            staging.execute(statement);
        if (earlierHistory)
            staging.execute(QStringLiteral("drop view Export_History"));
        for (const EngineStatement& statement : objects)
            staging.execute(staging.dialect().formOf(statement), {}, SqlFor::ThisEngine);
        transaction.commit();
    } catch (const DatabaseError& error) {
        throw DatabaseError(
            QStringLiteral("The staging file %1 lacks the export journal, and Halvane could not "
                           "add it (%2); the file is unchanged. Close any other program that has "
                           "the file open and start Halvane again.")
                .arg(QDir::toNativeSeparators(staging.location()), error.description()),
            error.fault());
    }
}

} // namespace halvane
