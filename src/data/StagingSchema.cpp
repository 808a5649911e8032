#include "data/StagingSchema.h"

#include "core/Errors.h"
#include "data/Database.h"
#include "data/HiddenKey.h"

#include <QDir>
#include <QSqlRecord>

namespace halvane {

namespace {

// The settings columns every staging file has.
const QStringList& firstSettingsColumns()
{
    static const QStringList columns{
        QStringLiteral("DataPath"),         QStringLiteral("DeductSales"),
        QStringLiteral("ProcessInventory"), QStringLiteral("SelectedItemsOnly"),
        QStringLiteral("SelectCharacter"),  QStringLiteral("Item_Validate"),
        QStringLiteral("Cust_Validate"),    QStringLiteral("Select_Group"),
        QStringLiteral("item_levels"),      QStringLiteral("warning_customer"),
        QStringLiteral("warning_item")};
    return columns;
}

// Yes/no settings of later versions, which an older file gets at start-up, set to no.
const QStringList& addedSettingsColumns()
{
    static const QStringList columns{QStringLiteral("Stage_Group_Lines")};
    return columns;
}

struct StagingTable {
    QString name;
    QStringList columns;
    bool keyed; // rows are edited and deleted one by one
};

const QList<StagingTable>& stagingTables()
{
    static const QList<StagingTable> tables{
        {QStringLiteral("Brimwell"),
         {QStringLiteral("Invoice_Date"), QStringLiteral("Invoice_Ref"), QStringLiteral("C_Name"),
          QStringLiteral("Item_Description"), QStringLiteral("Quantity"),
          QStringLiteral("C_Number"), QStringLiteral("Item_Number"), QStringLiteral("Price"),
          QStringLiteral("Description_Ref"), QStringLiteral("Full_Name"),
          QStringLiteral("Item_Name")},
         true},
        {QStringLiteral("settings"), firstSettingsColumns(), true},
        {QStringLiteral("QB_Customers"),
         {QStringLiteral("c_name"), QStringLiteral("c_address"), QStringLiteral("c_city"),
          QStringLiteral("c_state"), QStringLiteral("c_zip")},
         true},
        {QStringLiteral("QB_Inventory"),
         {QStringLiteral("Item_Name"), QStringLiteral("Full_Name"),
          QStringLiteral("Item_Description"), QStringLiteral("Quantity_OnHand"),
          QStringLiteral("Item_Number")},
         true},
    };
    return tables;
}

// Runs the statement for each indexed column of the staged lines, where the
// engine keeps them; the lists read the same without the indexes, so a file
// that refuses it now (locked or read-only) is left as it is.
void runOnLineIndexes(Database& database, const QString& statement)
{
    if (!database.dialect().indexesStagedLines())
        return;
    try {
        for (const QString& column : {QStringLiteral("C_Name"), QStringLiteral("Full_Name")})
            database.execute(statement.arg(column), {}, SqlFor::SqliteOnly);
    } catch (const DatabaseError&) {
    }
}

} // namespace

const QStringList& settingsColumns()
{
    static const QStringList columns = firstSettingsColumns() + addedSettingsColumns();
    return columns;
}

void addSettingsColumns(Database& database)
{
    // A file that has them all is only read.
    const std::optional<QSqlRecord> present = database.columnsOf(QStringLiteral("settings"));
    QStringList missing;
    for (const QString& column : addedSettingsColumns()) {
        if (present && present->indexOf(column) < 0)
            missing << column;
    }
    if (missing.isEmpty())
        return;
    try {
        ImmediateWriteTransaction transaction(database);
        for (const QString& column : missing) {
            database.execute(
                QStringLiteral("alter table settings add column %1 INTEGER").arg(column));
            database.execute(QStringLiteral("update settings set %1 = ?").arg(column), {0});
        }
        transaction.commit();
    } catch (const DatabaseError& error) {
        throw DatabaseError(
            QStringLiteral("The staging file %1 lacks the settings column %2, and Halvane could "
                           "not add it (%3); the file is unchanged. Close any other program that "
                           "has the file open and start Halvane again.")
                .arg(QDir::toNativeSeparators(database.location()),
                     missing.join(QLatin1String(", ")), error.description()),
            error.fault());
    }
}

QString prepareStagingSchema(Database& database)
{
    // Everything missing is named before anything is changed.
    QStringList unkeyed;
    for (const StagingTable& table : stagingTables()) {
        database.requireColumns(table.name, table.columns);
        if (table.keyed && !hasHiddenKey(database, table.name))
            unkeyed << table.name;
    }
    if (unkeyed.isEmpty())
        return {};

    const QString shown = QDir::toNativeSeparators(database.location());
    try {
        ImmediateWriteTransaction transaction(database);
        for (const QString& table : unkeyed)
            addHiddenKey(database, table);
        transaction.commit();
    } catch (const DatabaseError& error) {
        throw DatabaseError(
            QStringLiteral("The staging file %1 lacks the hidden row key id in %2, and Halvane "
                           "could not add it (%3); the file is unchanged. Close any other program "
                           "that has the file open and start Halvane again; if this message "
                           "returns, give those tables an %4 column with a database tool.")
                .arg(shown, unkeyed.join(QLatin1String(", ")), error.description(),
                     database.dialect().hiddenKeyDefinition()));
    }
    return QStringLiteral("The staging file %1 lacked the hidden row key id in %2. Halvane added "
                          "it, keeping every row; nothing else was changed.")
        .arg(shown, unkeyed.join(QLatin1String(", ")));
}

void indexStagedLines(Database& database)
{
    runOnLineIndexes(database,
                     QStringLiteral("create index if not exists Brimwell_%1 on Brimwell (%1)"));
}

StagedLinesUnindexed::StagedLinesUnindexed(Database& database) : m_database(database)
{
    runOnLineIndexes(database, QStringLiteral("drop index if exists Brimwell_%1"));
}

StagedLinesUnindexed::~StagedLinesUnindexed()
{
    indexStagedLines(m_database);
}

} // namespace halvane
