#include "data/StagingStore.h"

#include "core/Errors.h"
#include "core/Operator.h"
#include "core/Text.h"

#include <QDir>
#include <QSqlRecord>

namespace halvane {

namespace {

const QStringList salesLineColumns{
    QStringLiteral("Invoice_Date"), QStringLiteral("Invoice_Ref"),
    QStringLiteral("C_Name"),       QStringLiteral("Item_Description"),
    QStringLiteral("Quantity"),     QStringLiteral("C_Number"),
    QStringLiteral("Item_Number"),  QStringLiteral("Price"),
    QStringLiteral("Description_Ref"), QStringLiteral("Full_Name"),
    QStringLiteral("Item_Name")};

// In the order the settings row is written back.
const QStringList settingsColumns{
    QStringLiteral("DataPath"),         QStringLiteral("DeductSales"),
    QStringLiteral("ProcessInventory"), QStringLiteral("SelectedItemsOnly"),
    QStringLiteral("SelectCharacter"),  QStringLiteral("Item_Validate"),
    QStringLiteral("Cust_Validate"),    QStringLiteral("Select_Group"),
    QStringLiteral("item_levels"),      QStringLiteral("warning_customer"),
    QStringLiteral("warning_item")};

const QString clearTitle = QStringLiteral("Clear");

} // namespace

QString normalisedDataPath(const QString& path)
{
    const QString trimmed = trimmedBlanks(path);
    if (trimmed.endsWith(QLatin1Char('\\')))
        return path;
    return trimmed + QLatin1Char('\\');
}

StagingStore::StagingStore(const QString& dbFile) : m_database(dbFile)
{
    // A damaged page can read as plausible values; nothing is read before the check.
    m_database.requireIntact();
    m_database.requireColumns(QStringLiteral("Brimwell"), salesLineColumns);
    m_database.requireColumns(QStringLiteral("settings"), settingsColumns);
}

Settings StagingStore::getPath()
{
    QSqlQuery query = m_database.query(QStringLiteral("select * from settings"));
    if (!query.next())
        throw DatabaseError(QStringLiteral("The settings table of %1 holds no row.")
                                .arg(QDir::toNativeSeparators(m_database.filePath())));
    const QSqlRecord row = query.record();
    auto value = [&](const QString& column) {
        const QVariant v = row.value(column);
        if (v.isNull())
            throw DatabaseError(QStringLiteral("The settings column %1 holds no value (null).")
                                    .arg(column));
        return v;
    };

    Settings settings;
    settings.PM_PATH = value(QStringLiteral("DataPath")).toString();
    settings.DEDUCT_SALES = value(QStringLiteral("DeductSales")).toBool();
    settings.PROCESS_INVENTORY = value(QStringLiteral("ProcessInventory")).toBool();
    settings.SELECT_ITEMS = value(QStringLiteral("SelectedItemsOnly")).toBool();
    settings.SELECT_CHARACTER = value(QStringLiteral("SelectCharacter")).toString();
    settings.ITEM_VALIDATE = value(QStringLiteral("Item_Validate")).toString();
    settings.CUST_VALIDATE = value(QStringLiteral("Cust_Validate")).toString();
    settings.GROUP_SELECT = row.value(QStringLiteral("Select_Group")).toString();
    settings.GROUP_LEVELS = value(QStringLiteral("item_levels")).toInt();
    settings.WARNING_CUSTOMER = value(QStringLiteral("warning_customer")).toBool();
    settings.WARNING_ITEM = value(QStringLiteral("warning_item")).toBool();
    settings.PM_PATH = normalisedDataPath(settings.PM_PATH);
    return settings;
}

void StagingStore::saveSettings(const Settings& settings)
{
    // The table holds the one settings row, so the update needs no key.
    QStringList assignments;
    for (const QString& column : settingsColumns)
        assignments << column + QStringLiteral(" = ?");
    m_database.execute(QStringLiteral("update settings set ") +
                           assignments.join(QStringLiteral(", ")),
                       {settings.PM_PATH, settings.DEDUCT_SALES, settings.PROCESS_INVENTORY,
                        settings.SELECT_ITEMS, settings.SELECT_CHARACTER, settings.ITEM_VALIDATE,
                        settings.CUST_VALIDATE, settings.GROUP_SELECT, settings.GROUP_LEVELS,
                        settings.WARNING_CUSTOMER, settings.WARNING_ITEM});
}

bool StagingStore::hasSalesLines()
{
    return m_database.hasRows(QStringLiteral("Select * from Brimwell"));
}

bool StagingStore::hasCustomers()
{
    return m_database.hasRows(QStringLiteral("Select * from QB_Customers"));
}

bool StagingStore::hasInventory()
{
    return m_database.hasRows(QStringLiteral("Select * from QB_Inventory"));
}

void StagingStore::clearEntries(Operator& op)
{
    m_database.execute(QStringLiteral("Delete From Brimwell"));
    m_database.execute(QStringLiteral("Delete From QB_Inventory"));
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
