#include "data/JournalSchema.h"

#include "core/Errors.h"
#include "data/Database.h"

#include <QDir>

namespace halvane {

namespace {

const QStringList identityColumns{QStringLiteral("TxnID"), QStringLiteral("TxnLineID")};

struct SchemaObject {
    QString name;
    QString creation;
};

const QList<SchemaObject> journalObjects{
    // One export: what it was, when it went, into which file, and how far it
    // got (pending until Kelvora's commit is known, exported, undoing, undone).
    {QStringLiteral("Export_Journal"),
     QStringLiteral("create table Export_Journal ("
                    "id INTEGER PRIMARY KEY, Kind TEXT NOT NULL, Exported_At TEXT NOT NULL, "
                    "Kelvora_File TEXT NOT NULL, State TEXT NOT NULL, Undone_At TEXT)")},
    // Kelvora_Row is the row's key in Kelvora's table, so that undo removes
    // exactly the rows the export wrote.
    {QStringLiteral("Export_Journal_Tracking"),
     QStringLiteral("create table Export_Journal_Tracking ("
                    "id INTEGER PRIMARY KEY, Export_Id INTEGER NOT NULL, Kelvora_Row INTEGER, "
                    "TxnID TEXT, TxnLineID TEXT, Item_Number INTEGER, C_Number INTEGER, "
                    "Invoice_Date TEXT, Invoice_Number INTEGER, Quantity_Shipped REAL)")},
    {QStringLiteral("Export_Journal_OnHand"),
     QStringLiteral("create table Export_Journal_OnHand ("
                    "id INTEGER PRIMARY KEY, Export_Id INTEGER NOT NULL, Item_Number INTEGER, "
                    "OnHand_Before REAL, OnHand_After REAL)")},
    {QStringLiteral("Export_Journal_Customers"),
     QStringLiteral("create table Export_Journal_Customers ("
                    "id INTEGER PRIMARY KEY, Export_Id INTEGER NOT NULL, Kelvora_Row INTEGER, "
                    "C_Number INTEGER, c_name TEXT, c_address TEXT, c_city TEXT, c_state TEXT, "
                    "c_zip TEXT)")},
    {QStringLiteral("Export_Journal_History"),
     QStringLiteral("create table Export_Journal_History ("
                    "id INTEGER PRIMARY KEY, Export_Id INTEGER NOT NULL, Kelvora_Row INTEGER, "
                    "C_Number INTEGER, Sales_Category INTEGER)")},
    // The Export History edit list: every export with its lines, newest first.
    {QStringLiteral("Export_History"),
     QStringLiteral(
         "create view Export_History as "
         "select j.id as Export_Id, j.Exported_At || '  No. ' || j.id || '  ' || j.Kind || ', ' "
         "|| j.State || '  (' || j.Kelvora_File || ')' as Export, d.Part, d.Line, d.What, "
         "d.Item_Number, d.C_Number, d.Invoice_Date, d.Invoice_Number, d.Quantity, d.Detail "
         "from Export_Journal j join ("
         "select Export_Id, 1 as Part, id as Line, 'Sales line' as What, Item_Number, C_Number, "
         "Invoice_Date, Invoice_Number, Quantity_Shipped as Quantity, TxnLineID as Detail "
         "from Export_Journal_Tracking "
         "union all select Export_Id, 2, id, 'On hand', Item_Number, null, null, null, "
         "OnHand_After, 'before ' || case when OnHand_Before is null then 'none' "
         "else printf('%.15g', OnHand_Before) end from Export_Journal_OnHand "
         "union all select Export_Id, 3, id, 'Customer', null, C_Number, null, null, null, c_name "
         "from Export_Journal_Customers) d on d.Export_Id = j.id")},
};

bool hasColumn(Database& database, const QString& table, const QString& column)
{
    return database.hasRows(
        QStringLiteral("select 1 from pragma_table_info(?) where name = ? collate nocase"),
        {table, column});
}

bool hasObject(Database& database, const QString& name)
{
    return database.hasRows(
        QStringLiteral("select 1 from sqlite_master where name = ? collate nocase"), {name});
}

} // namespace

void addExportJournal(Database& staging)
{
    // A file that has it all is only read, so that a start-up beside another
    // reader of the file needs no write lock.
    QStringList additions;
    for (const QString& column : identityColumns) {
        if (!hasColumn(staging, QStringLiteral("Brimwell"), column))
            additions << QStringLiteral("alter table Brimwell add column %1 TEXT").arg(column);
    }
    for (const SchemaObject& object : journalObjects) {
        if (!hasObject(staging, object.name))
            additions << object.creation;
    }
    if (additions.isEmpty())
        return;
    try {
        Transaction transaction(staging);
        for (const QString& statement : additions)
            staging.execute(statement);
        transaction.commit();
    } catch (const DatabaseError& error) {
        throw DatabaseError(
            QStringLiteral("The staging file %1 lacks the export journal, and Halvane could not "
                           "add it (%2); the file is unchanged. Close any other program that has "
                           "the file open and start Halvane again.")
                .arg(QDir::toNativeSeparators(staging.filePath()), error.description()),
            error.fault());
    }
}

} // namespace halvane
