#include "data/StagingStore.h"

#include "data/ServerLocation.h"

#include "core/Errors.h"
#include "core/Operator.h"
#include "core/Text.h"
#include "data/ActivityLog.h"
#include "data/JournalSchema.h"
#include "data/MatchTable.h"
#include "data/SettingsRow.h"
#include "data/StagingSchema.h"

#include <QDir>

namespace halvane {

namespace {

const QString clearTitle = QStringLiteral("Clear");

} // namespace

QString normalisedDataPath(const QString& path)
{
    const QString trimmed = trimmedBlanks(path);
    if (namesServer(trimmed))
        return trimmed;
    if (trimmed.endsWith(QLatin1Char('\\')))
        return path;
    return trimmed + QLatin1Char('\\');
}

StagingStore::StagingStore(const QString& dbFile) : m_database(dbFile)
{
    // A damaged page can read as plausible values; nothing is read before the check.
    m_database.requireIntact();
    m_schemaNotice = prepareStagingSchema(m_database);
    addSettingsColumns(m_database);
    indexStagedLines(m_database);
    addMatchTableWhereMissing(m_database);
    addExportJournal(m_database);
    addActivityLog(m_database);
}

Settings StagingStore::getPath()
{
    Statement query = m_database.prepare(QStringLiteral("select * from settings")).run();
    if (!query.next())
        throw DatabaseError(QStringLiteral("The settings table of %1 holds no row.")
                                .arg(QDir::toNativeSeparators(m_database.location())));
    const SettingsRow row(query.record());
    m_settingsRowKey = query.value(QStringLiteral("id"));

    Settings settings;
    settings.PM_PATH = normalisedDataPath(row.text(QStringLiteral("DataPath")));
    settings.DEDUCT_SALES = row.yesNo(QStringLiteral("DeductSales"));
    settings.PROCESS_INVENTORY = row.yesNo(QStringLiteral("ProcessInventory"));
    settings.SELECT_ITEMS = row.yesNo(QStringLiteral("SelectedItemsOnly"));
    settings.SELECT_CHARACTER = row.text(QStringLiteral("SelectCharacter"));
    settings.ITEM_VALIDATE = row.text(QStringLiteral("Item_Validate"));
    settings.CUST_VALIDATE = row.text(QStringLiteral("Cust_Validate"));
    settings.GROUP_SELECT = row.optionalText(QStringLiteral("Select_Group"));
    settings.GROUP_LEVELS = row.whole32(QStringLiteral("item_levels"));
    settings.WARNING_CUSTOMER = row.yesNo(QStringLiteral("warning_customer"));
    settings.WARNING_ITEM = row.yesNo(QStringLiteral("warning_item"));
    settings.STAGE_GROUP_LINES = row.yesNo(QStringLiteral("Stage_Group_Lines"));
    return settings;
}

void StagingStore::saveSettings(const Settings& settings)
{
    // The row getPath read, by its key: a second row is left alone.
    QStringList assignments;
    for (const QString& column : settingsColumns())
        assignments << column + QStringLiteral(" = ?");
    const Statement update =
        m_database
            .prepare(QStringLiteral("update settings set ") +
                     assignments.join(QStringLiteral(", ")) + QStringLiteral(" where id = ?"))
            .run({settings.PM_PATH, settings.DEDUCT_SALES, settings.PROCESS_INVENTORY,
                  settings.SELECT_ITEMS, settings.SELECT_CHARACTER, settings.ITEM_VALIDATE,
                  settings.CUST_VALIDATE, settings.GROUP_SELECT, settings.GROUP_LEVELS,
                  settings.WARNING_CUSTOMER, settings.WARNING_ITEM, settings.STAGE_GROUP_LINES,
                  m_settingsRowKey});
    if (update.numRowsAffected() == 0)
        throw Failure(
            QStringLiteral(
                "The settings were not saved: the settings row Halvane read at start-up "
                "is no longer in the staging file %1; another program deleted it. The new "
                "settings stay in force until Halvane closes. Make sure the file's settings "
                "table holds a settings row (restore it from a backup of the file, or add "
                "it with a database tool), then start Halvane again and make the settings "
                "there.")
                .arg(QDir::toNativeSeparators(m_database.location())));
}

bool StagingStore::hasSalesLines()
{
    return m_database.prepare(QStringLiteral("Select * from Brimwell")).run().next();
}

bool StagingStore::hasCustomers()
{
    return m_database.prepare(QStringLiteral("Select * from QB_Customers")).run().next();
}

bool StagingStore::hasInventory()
{
    return m_database.prepare(QStringLiteral("Select * from QB_Inventory")).run().next();
}

qint64 StagingStore::customerCount()
{
    return m_database.count(QStringLiteral("Select count(*) from QB_Customers"));
}

qint64 StagingStore::inventoryCount()
{
    return m_database.count(QStringLiteral("Select count(*) from QB_Inventory"));
}

void StagingStore::clearEntries(Operator& op)
{
    // Both tables or neither: staged lines and staged inventory go together.
    ImmediateWriteTransaction transaction(m_database);
    m_database.execute(QStringLiteral("Delete From Brimwell"));
    m_database.execute(QStringLiteral("Delete From QB_Inventory"));
    transaction.commit();
    op.inform(QStringLiteral("Entries have been cleared"), clearTitle);
}

void StagingStore::clearEntriesCust(Operator& op)
{
    m_database.execute(QStringLiteral("Delete From QB_Customers"));
    op.inform(QStringLiteral("Customers have been cleared"), clearTitle);
}

void StagingStore::clearEntriesInv(Operator& op)
{
    m_database.execute(QStringLiteral("Delete From QB_Inventory"));
    op.inform(QStringLiteral("Previous On Hand Inventory Was Cleared"), clearTitle);
}

} // namespace halvane
