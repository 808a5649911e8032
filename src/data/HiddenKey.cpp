/*
 * Tells whether a staging table has its row key column, id, and adds the column where it is
 * missing. Where the dialect uses the row number as key, the declared schema decides, and adding
 * the key means building a new table, copying the rows and giving it the old name. Otherwise the
 * driver's auto-value flag decides, and one statement from the dialect adds the column. An id
 * column of another shape ends in a DatabaseError. addHiddenKey does not look for an existing id,
 * so hasHiddenKey has to be asked first.
 */
#include "data/HiddenKey.h"

#include "core/Errors.h"
#include "data/Database.h"

#include <QDir>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>

namespace halvane {

namespace {

// Holds what the rebuild needs to write a column's definition again, and what hasHiddenKey needs
// to judge an existing id.
struct Column {
    QString name;
    QString type;
    QString defaultValue; // the expression as the schema holds it; null for none
    bool notNull = false;
    int keyPosition = 0; // 1-based within the primary key, 0 outside it
};

const QString keyColumn = QStringLiteral("id");

// The columns as the table's definition declares them, with their types,
// defaults and key positions, which a record of the table does not give.
QList<Column> declaredColumns(Database& database, const QString& table)
{
    Statement query =
        database
            .prepare(QStringLiteral(
                         "select name, type, \"notnull\", dflt_value, pk from pragma_table_info(?) "
                         "order by cid"),
                     SqlFor::SqliteOnly)
            .run({table});
    QList<Column> columns;
    // The braces follow the order of Column's fields, not of the select, so dflt_value at index 3
    // comes before notnull at index 2.
    while (query.next())
        columns.append({query.value(0).toString(), query.value(1).toString(),
                        query.value(3).toString(), query.value(2).toInt() != 0,
                        query.value(4).toInt()});
    return columns;
}

// Table and column names are written into the schema statements; values never are.
QString identifier(const QString& name)
{
    // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier
    // early. The name is copied because replace changes the string it is called on.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// Leaves out any primary key mark, since the rebuilt table's key is id; keyedDefinitions carries
// the earlier key over as a constraint.
QString definition(const Column& column)
{
    QString text = identifier(column.name);
    if (!column.type.isEmpty())
        text += QLatin1Char(' ') + column.type;
    if (column.notNull)
        text += QLatin1String(" NOT NULL");
    // Null means no default was declared. The text is already an SQL expression, quotes included,
    // so it is written as it stands.
    if (!column.defaultValue.isNull())
        text += QLatin1String(" DEFAULT ") + column.defaultValue;
    return text;
}

// A table can have only one primary key, so the columns of an earlier one become a UNIQUE
// constraint, which still keeps duplicates out.
QStringList keyedDefinitions(const Dialect& dialect, const QList<Column>& columns)
{
    QStringList definitions{dialect.hiddenKeyDefinition()};
    QList<Column> earlierKey;
    for (const Column& column : columns) {
        definitions << definition(column);
        if (column.keyPosition > 0)
            earlierKey << column;
    }
    if (earlierKey.isEmpty())
        return definitions;
    // Key order can differ from declaration order. With b declared first at key position 2 and a
    // at position 1, the constraint reads UNIQUE ("a", "b").
    std::sort(earlierKey.begin(), earlierKey.end(),
              [](const Column& a, const Column& b) { return a.keyPosition < b.keyPosition; });
    QStringList names;
    for (const Column& column : earlierKey)
        names << identifier(column.name);
    // SQLite wants table constraints after all column definitions, so this goes last.
    definitions << QLatin1String("UNIQUE (") + names.join(QLatin1String(", ")) + QLatin1Char(')');
    return definitions;
}

// The table's name as the file spells it.
QString storedName(Database& database, const QString& table)
{
    // SQLite matches table names without regard to case, so the lookup does too. When nothing is
    // found, the caller's spelling is used.
    Statement query = database
                          .prepare(QStringLiteral("select name from sqlite_master where type = "
                                                  "'table' and name = ? collate nocase"),
                                   SqlFor::SqliteOnly)
                          .run({table});
    return query.next() ? query.value(0).toString() : table;
}

// The statements that make the table's own indexes and triggers.
QStringList companionStatements(Database& database, const QString& table)
{
    // Indexes that SQLite makes itself for UNIQUE and primary key constraints have null sql and
    // are skipped; the constraints of the new table make their own. Sorting by type puts indexes
    // before triggers.
    Statement query =
        database
            .prepare(QStringLiteral(
                         "select sql from sqlite_master where type in ('index', 'trigger') and "
                         "tbl_name = ? collate nocase and sql is not null order by type, rowid"),
                     SqlFor::SqliteOnly)
            .run({table});
    QStringList statements;
    while (query.next())
        statements << query.value(0).toString();
    return statements;
}

// Renaming the rebuilt table must leave views and triggers that name the
// table as they are written; the engine's newer rule would reject them while
// the table is briefly absent.
class LegacyRename {
public:
    explicit LegacyRename(Database& database) : m_database(database)
    {
        m_database.execute(QStringLiteral("pragma legacy_alter_table = on"), {},
                           SqlFor::SqliteOnly);
    }
    ~LegacyRename()
    {
        // A destructor that throws while another exception is in flight ends the program, so a
        // failure to switch the setting back is swallowed.
        try {
            m_database.execute(QStringLiteral("pragma legacy_alter_table = off"), {},
                               SqlFor::SqliteOnly);
        } catch (const DatabaseError&) {
        }
    }
    // A copy would switch the setting off when it is destroyed, while the first object still needs
    // it on.
    LegacyRename(const LegacyRename&) = delete;
    LegacyRename& operator=(const LegacyRename&) = delete;

private:
    Database& m_database;
};

[[noreturn]] void refuseKeyColumn(Database& database, const QString& table, const QString& column)
{
    throw DatabaseError(
        QStringLiteral("The table %1 of the staging file %2 has a column %3 that is not its hidden "
                       "row key. Halvane needs %4 there; rename that column and start Halvane "
                       "again.")
            .arg(table, QDir::toNativeSeparators(database.location()), column,
                 database.dialect().hiddenKeyDefinition()));
}

bool hasAutoNumberKey(Database& database, const QString& table)
{
    const std::optional<QSqlRecord> columns = database.columnsOf(table);
    // A table without a record is treated like one without the column: both give -1 and so false.
    const int id = columns ? columns->indexOf(keyColumn) : -1;
    if (id < 0)
        return false;
    if (!columns->field(id).isAutoValue())
        refuseKeyColumn(database, table, columns->fieldName(id));
    return true;
}

// Carries out the rebuild in a fixed order: read the old schema, create and fill the new table,
// drop the old one, rename, then restore indexes and triggers.
void rebuildWithKey(Database& database, const QString& table)
{
    // The stored spelling is used for the final rename, so the table keeps its name's case even
    // when the caller writes it differently.
    const QString name = storedName(database, table);
    const QList<Column> columns = declaredColumns(database, name);
    const QString rebuilt = identifier(QLatin1String("halvane_keyed_") + name);
    QStringList columnNames;
    for (const Column& column : columns)
        columnNames << identifier(column.name);
    const QString columnList = columnNames.join(QLatin1String(", "));
    // These must be read before the drop, because SQLite deletes a table's indexes and triggers
    // along with it.
    const QStringList companions = companionStatements(database, name);

    const LegacyRename legacyRename(database);
    database.execute(
        QStringLiteral("create table %1 (%2)")
            .arg(rebuilt, keyedDefinitions(database.dialect(), columns).join(QLatin1String(", "))),
        {}, SqlFor::SqliteOnly);
    // The id column is not among the names listed, so SQLite numbers the rows as they arrive, and
    // sorting by rowid makes the new keys follow the old row order.
    database.execute(QStringLiteral("insert into %1 (%2) select %2 from %3 order by rowid")
                         .arg(rebuilt, columnList, identifier(name)),
                     {}, SqlFor::SqliteOnly);
    database.execute(QStringLiteral("drop table %1").arg(identifier(name)), {}, SqlFor::SqliteOnly);
    database.execute(QStringLiteral("alter table %1 rename to %2").arg(rebuilt, identifier(name)),
                     {}, SqlFor::SqliteOnly);
    // The saved statements name the original table, so they can run only once the new one has
    // taken that name.
    for (const QString& statement : companions)
        database.execute(statement, {}, SqlFor::SqliteOnly);
}

} // namespace

// Builds the statement for both engines, differing only in the key definition. The table and
// column texts are inserted unquoted, and columns must not be empty because a comma always
// precedes it.
EngineStatement keyedTableCreation(const QString& table, const QString& columns)
{
    const auto creation = [&](const Dialect& dialect) {
        return QStringLiteral("create table %1 (%2, %3)")
            .arg(table, dialect.hiddenKeyDefinition(), columns);
    };
    return {creation(sqliteDialect()), creation(accessDialect())};
}

bool hasHiddenKey(Database& database, const QString& table)
{
    if (!database.dialect().keyIsRowNumber())
        return hasAutoNumberKey(database, table);
    const QList<Column> columns = declaredColumns(database, table);
    const auto id = std::find_if(columns.begin(), columns.end(), [](const Column& column) {
        return column.name.compare(keyColumn, Qt::CaseInsensitive) == 0;
    });
    // A missing id is the one case that gives false on this path; an id of the wrong shape is
    // refused below, since adding the key would clash with it.
    if (id == columns.end())
        return false;
    const auto keyColumns = std::count_if(columns.begin(), columns.end(), [](const Column& column) {
        return column.keyPosition > 0;
    });
    // In SQLite, a column stands for the row number only when it is the sole primary key column
    // and its type is exactly INTEGER. An id declared INT, or one sharing the key with another
    // column, is therefore refused.
    if (id->keyPosition == 1 && keyColumns == 1 &&
        id->type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
        return true;
    refuseKeyColumn(database, table, id->name);
}

void addHiddenKey(Database& database, const QString& table)
{
    // SQLite's alter table cannot add a primary key column, hence the rebuild.
    if (database.dialect().keyIsRowNumber())
        rebuildWithKey(database, table);
    else
        database.execute(database.dialect().hiddenKeyAddition(table));
}

} // namespace halvane
