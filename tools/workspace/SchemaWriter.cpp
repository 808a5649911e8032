#include "workspace/SchemaWriter.h"

#include "core/Errors.h"
#include "data/Database.h"
#include "data/SqlScript.h"
#include "export/ServerSetUp.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

namespace halvane::workspace {

namespace {

QString schemaText(const QString& resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(
            QStringLiteral("The schema %1 is not built into this program.").arg(resource));
    return QString::fromUtf8(file.readAll());
}

// SQLite creates the file on first use; Database opens only existing files.
void createEmptySQLiteFile(const QString& path)
{
    if (QFileInfo::exists(path))
        throw Failure(QStringLiteral("%1 already exists.").arg(path));
    const QString name = QStringLiteral("halvane-create-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            throw Failure(QStringLiteral("Cannot create %1.").arg(path));
        db.exec(QStringLiteral("PRAGMA user_version = 1"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void applySchema(Database& database, const QString& resource)
{
    for (const QString& statement : sqlScriptStatements(schemaText(resource)))
        database.execute(statement);
}

} // namespace

void createStagingDatabase(const QString& path, const Settings& s)
{
    createEmptySQLiteFile(path);
    Database database(path);
    applySchema(database, QStringLiteral(":/schema/staging.sql"));
    database.execute(
        QStringLiteral("insert into settings (DataPath, DeductSales, ProcessInventory, "
                       "SelectedItemsOnly, SelectCharacter, Item_Validate, Cust_Validate, "
                       "Select_Group, item_levels, warning_customer, warning_item, "
                       "Stage_Group_Lines) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {s.PM_PATH, s.DEDUCT_SALES, s.PROCESS_INVENTORY, s.SELECT_ITEMS, s.SELECT_CHARACTER,
         s.ITEM_VALIDATE, s.CUST_VALIDATE,
         s.GROUP_SELECT.isEmpty() ? QVariant() : QVariant(s.GROUP_SELECT), s.GROUP_LEVELS,
         s.WARNING_CUSTOMER, s.WARNING_ITEM, s.STAGE_GROUP_LINES});
}

void createKelvoraOnServer(const QString& dataPath)
{
    Database database(dataPath);
    // Another Kelvora's tables are never replaced, nor added to.
    const QStringList present = database.connection().tables();
    for (const char* table : {"customer", "inventory", "item_tracking", "cust_sales_history"}) {
        if (present.contains(QLatin1String(table), Qt::CaseInsensitive))
            throw Failure(QStringLiteral("The database server %1 already holds a table %2. "
                                         "Kelvora's tables go only into an empty database: "
                                         "create one for them and name it in the connection "
                                         "string.")
                              .arg(database.location(), QLatin1String(table)));
    }
    ImmediateWriteTransaction transaction(database);
    applySchema(database, QStringLiteral(":/schema/kelvora-server.sql"));
    transaction.commit();
}

void setUpServerForHalvane(const QString& dataPath)
{
    Database server(dataPath);
    makeServerSetUp(server);
}

QStringList schemaStatements(const QString& resource)
{
    return sqlScriptStatements(schemaText(resource));
}

void createKelvoraDatabase(const QString& path)
{
    createEmptySQLiteFile(path);
    Database database(path);
    applySchema(database, QStringLiteral(":/schema/kelvora.sql"));
}

} // namespace halvane::workspace
