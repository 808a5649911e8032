// Kelvora's tables on a database server, reached through Qt's ODBC driver as an
// office's SQL Server is: the schema Halvane expects, and values that must come
// back as they went in through bound parameters.
#include "core/Errors.h"
#include "data/Database.h"
#include "workspace/SchemaWriter.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

// The setup test (kelvora-server start) writes the connection string here.
QString connectionString()
{
    const QString path = qEnvironmentVariable("HALVANE_TEST_SERVER_FILE");
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

class KelvoraServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString connection = connectionString();
        ASSERT_FALSE(connection.isEmpty())
            << "No connection string in HALVANE_TEST_SERVER_FILE (\""
            << qPrintable(qEnvironmentVariable("HALVANE_TEST_SERVER_FILE"))
            << "\"): start a server with tests/server/kelvora-server start FOLDER and point "
               "HALVANE_TEST_SERVER_FILE at FOLDER/connection.";
        db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db.setDatabaseName(connection);
        ASSERT_TRUE(db.open()) << qPrintable(db.lastError().text());
        // The server is the run's own: each test starts from an empty database.
        run(QStringLiteral("drop schema public cascade"));
        run(QStringLiteral("create schema public"));
        for (const QString& statement :
             halvane::workspace::schemaStatements(QStringLiteral(":/schema/kelvora-server.sql")))
            run(statement);
    }

    void TearDown() override
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

    QSqlQuery run(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        EXPECT_TRUE(query.prepare(sql))
            << qPrintable(sql) << ": " << qPrintable(query.lastError().text());
        for (const QVariant& value : values)
            query.addBindValue(value);
        EXPECT_TRUE(query.exec()) << qPrintable(sql) << ": "
                                  << qPrintable(query.lastError().text());
        return query;
    }

    // The one row a select finds, its columns in order.
    QVariantList onlyRow(const QString& sql, const QVariantList& values)
    {
        QSqlQuery query = run(sql, values);
        QVariantList row;
        if (!query.next()) {
            ADD_FAILURE() << "No row: " << qPrintable(sql);
            return row;
        }
        for (int column = 0; column < query.record().count(); ++column)
            row << query.value(column);
        EXPECT_FALSE(query.next()) << "More than one row: " << qPrintable(sql);
        return row;
    }

    const QString name = QUuid::createUuid().toString();
    QSqlDatabase db;
};

struct TableColumns {
    const char* table;
    QStringList columns;
};

// Every column Validate, Export Items, Export Customers and Undo read or write.
const TableColumns kelvoraTables[] = {
    {"customer", {"c_number", "c_name", "c_phone", "c_address", "c_city", "c_state", "c_zip"}},
    {"inventory", {"item_number", "description", "upc_number", "inventory_onhand"}},
    {"item_tracking",
     {"item_number", "c_number", "invoice_date", "invoice_number", "quantity_shipped"}},
    {"cust_sales_history", {"C_Number", "Sales_Category"}},
};

TEST_F(KelvoraServerTest, HoldsEveryTableAndColumnHalvaneUses)
{
    const QStringList tables = db.tables();
    for (const TableColumns& expected : kelvoraTables) {
        const QString table = QString::fromLatin1(expected.table);
        SCOPED_TRACE(expected.table);
        ASSERT_TRUE(tables.contains(table, Qt::CaseInsensitive)) << qPrintable(tables.join(", "));
        const QSqlRecord record = db.record(table);
        for (const QString& column : expected.columns)
            EXPECT_TRUE(record.contains(column)) << qPrintable(column);
    }
}

TEST_F(KelvoraServerTest, CustomerComesBackAsBound)
{
    const qint32 largest = std::numeric_limits<qint32>::max();
    const QString city = QStringLiteral("Tokyo 東京");
    run(QStringLiteral("insert into customer (c_number, c_name, c_phone, c_address, c_city, "
                       "c_state, c_zip) values (?, ?, ?, ?, ?, ?, ?)"),
        {largest, QStringLiteral("Ōsaka Trading Co."), QStringLiteral("555-0100"),
         QStringLiteral("1-2 Marunouchi"), city, QStringLiteral("東京都"),
         QStringLiteral("100-0005")});

    const QVariantList row = onlyRow(
        QStringLiteral("select c_number, c_name, c_city, c_state from customer where c_number = ?"),
        {largest});
    ASSERT_EQ(row.size(), 4);
    EXPECT_EQ(row[0].toLongLong(), largest);
    EXPECT_EQ(row[1].toString(), QStringLiteral("Ōsaka Trading Co."));
    EXPECT_EQ(row[2].toString(), city);
    EXPECT_EQ(row[3].toString(), QStringLiteral("東京都"));
}

TEST_F(KelvoraServerTest, FractionalOnHandIsDeductedAndSalesLineGetsARowKey)
{
    const double upc = 12345678901.0; // twelve-digit UPCs pass 32 bits
    run(QStringLiteral("insert into inventory (item_number, description, upc_number, "
                       "inventory_onhand) values (?, ?, ?, ?)"),
        {qint32(1001), QStringLiteral("Green tea 緑茶 500 g"), upc, 12.75});
    run(QStringLiteral(
            "update inventory set inventory_onhand = inventory_onhand - ? where item_number = ?"),
        {2.5, qint32(1001)});
    const QVariantList item =
        onlyRow(QStringLiteral("select description, upc_number, inventory_onhand from inventory "
                               "where item_number = ?"),
                {qint32(1001)});
    ASSERT_EQ(item.size(), 3);
    EXPECT_EQ(item[0].toString(), QStringLiteral("Green tea 緑茶 500 g"));
    EXPECT_EQ(item[1].toDouble(), upc);
    EXPECT_EQ(item[2].toDouble(), 10.25);

    // The row key is given by the server, as Access gives an AutoNumber.
    for (const qint32 invoice : {qint32(7001), qint32(7002)})
        run(QStringLiteral("insert into item_tracking (item_number, c_number, invoice_number, "
                           "quantity_shipped) values (?, ?, ?, ?)"),
            {qint32(1001), qint32(42), invoice, 2.5});
    const QVariantList keys =
        onlyRow(QStringLiteral("select count(distinct id), min(id), sum(quantity_shipped) "
                               "from item_tracking where item_number = ?"),
                {qint32(1001)});
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys[0].toInt(), 2);
    EXPECT_GT(keys[1].toInt(), 0);
    EXPECT_EQ(keys[2].toDouble(), 5.0);
}

// Halvane's own Database on the server: the keys an insert reports, and the
// values at the ends of Kelvora's 32-bit columns.
class ServerDatabaseTest : public KelvoraServerTest {
protected:
    void SetUp() override
    {
        KelvoraServerTest::SetUp();
        kelvora.emplace(QStringLiteral("odbc:") + connectionString());
    }
    void TearDown() override
    {
        kelvora.reset();
        KelvoraServerTest::TearDown();
    }

    std::optional<halvane::Database> kelvora;
};

TEST_F(ServerDatabaseTest, AnInsertGivesTheIdentityColumnsKeyOrThePrimaryKeyItWrote)
{
    struct Insert {
        const char* table;
        QStringList columns;
        QVariantList values;
        const char* keyColumn;  // the table's identity column, or its primary key
        qint64 primaryKey = -1; // the key the insert itself gave, where no identity
    };
    const QStringList tracking{QStringLiteral("item_number"), QStringLiteral("quantity_shipped")};
    // Each insert into customer comes right after one that gave an identity,
    // which a query for the last identity would answer wrongly.
    const Insert inserts[] = {
        {"item_tracking", tracking, {qint64(500), 2.5}, "id"},
        {"customer",
         {QStringLiteral("c_number"), QStringLiteral("c_name")},
         {qint64(1001), QStringLiteral("Smith & Sons")},
         "c_number",
         1001},
        {"cust_sales_history",
         {QStringLiteral("C_Number"), QStringLiteral("Sales_Category")},
         {qint64(1001), qint64(1)},
         "id"},
        {"item_tracking", tracking, {qint64(501), 1.0}, "id"},
        {"customer",
         {QStringLiteral("c_name"), QStringLiteral("c_number")},
         {QStringLiteral("Corner Deli"), qint64(1002)},
         "c_number",
         1002},
    };
    for (const Insert& insert : inserts) {
        const QString table = QString::fromLatin1(insert.table);
        SCOPED_TRACE(insert.table);
        halvane::Statement statement = kelvora->prepareInsert(table, insert.columns);
        statement.run(insert.values);
        const QVariant key = statement.insertedRowKey();
        EXPECT_EQ(kelvora->rowKeyColumn(table),
                  kelvora->connection().driver()->escapeIdentifier(
                      QString::fromLatin1(insert.keyColumn), QSqlDriver::FieldName));
        ASSERT_FALSE(key.isNull());
        EXPECT_EQ(key.toLongLong(),
                  insert.primaryKey >= 0
                      ? insert.primaryKey
                      : kelvora->count(QStringLiteral("select max(id) from %1").arg(table)));
    }
}

// An audit trigger that numbers rows of its own table moves the session's
// last identity there; the insert's key is still its own row's.
TEST_F(ServerDatabaseTest, ATriggerInsertingIntoAnotherIdentityTableLeavesTheKeyTheInserts)
{
    run(QStringLiteral("create table tracking_audit (id integer generated by default as identity "
                       "(start with 900000) primary key, tracking_id integer)"));
    run(QStringLiteral("create function audit_tracking() returns trigger language plpgsql as "
                       "$$ begin insert into tracking_audit (tracking_id) values (new.id); "
                       "return new; end $$"));
    run(QStringLiteral("create trigger tracking_audited after insert on item_tracking for each "
                       "row execute function audit_tracking()"));
    halvane::Statement insert =
        kelvora->prepareInsert(QStringLiteral("item_tracking"),
                               {QStringLiteral("item_number"), QStringLiteral("quantity_shipped")});
    for (const qint64 item : {qint64(500), qint64(501)}) {
        SCOPED_TRACE(item);
        insert.run({item, 1.0});
        const QVariant key = insert.insertedRowKey();
        EXPECT_EQ(
            key.toLongLong(),
            kelvora->count(QStringLiteral("select id from item_tracking where item_number = ?"),
                           {item}));
        EXPECT_EQ(
            kelvora->count(
                QStringLiteral("select count(*) from tracking_audit where tracking_id = ?"), {key}),
            1);
    }
}

// Rows go many to a statement, as many as the server takes: a full
// statement's worth, one more, and none.
TEST_F(ServerDatabaseTest, RowsInsertedManyToAStatementAllArriveAsBound)
{
    run(QStringLiteral("create table numbered (n integer, name varchar(20))"));
    const int perStatement = kelvora->dialect().rowsPerInsert(2);
    for (const int rows : {perStatement, perStatement + 1, 0}) {
        SCOPED_TRACE(rows);
        run(QStringLiteral("delete from numbered"));
        QList<QVariantList> values;
        for (int n = 1; n <= rows; ++n)
            values << QVariantList{n, QStringLiteral("row %1").arg(n)};
        kelvora->insertRows(QStringLiteral("numbered"),
                            {QStringLiteral("n"), QStringLiteral("name")}, values);
        EXPECT_EQ(kelvora->count(QStringLiteral("select count(*) from numbered where name = "
                                                "'row ' || cast(n as varchar(20))")),
                  rows);
        EXPECT_EQ(kelvora->count(QStringLiteral("select coalesce(sum(n), 0) from numbered")),
                  qint64(rows) * (rows + 1) / 2);
    }
}

TEST_F(ServerDatabaseTest, AStatementOnlySqliteAcceptsIsRefusedUnsent)
{
    run(QStringLiteral("insert into customer (c_number, c_name) values (7, 'Corner Deli')"));
    QString refusal;
    try {
        kelvora->execute(QStringLiteral("delete from customer"), {}, halvane::SqlFor::SqliteOnly);
    } catch (const halvane::DatabaseError& error) {
        refusal = error.description();
    }
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("Halvane tried a statement only SQLite accepts")))
        << qPrintable(refusal);
    EXPECT_EQ(kelvora->count(QStringLiteral("select count(*) from customer")), 1);
}

TEST_F(ServerDatabaseTest, ValuesAtTheEndsOf32BitsComeBackAsBound)
{
    const qint64 values[] = {std::numeric_limits<qint32>::min(), -1, 0,
                             std::numeric_limits<qint32>::max()};
    for (const qint64 value : values) {
        SCOPED_TRACE(value);
        kelvora->execute(QStringLiteral("insert into item_tracking (item_number, c_number, "
                                        "invoice_number) values (?, ?, ?)"),
                         {value, value, value});
        halvane::Statement row =
            kelvora
                ->prepare(QStringLiteral("select c_number, invoice_number from item_tracking where "
                                         "item_number = ?"))
                .run({value});
        ASSERT_TRUE(row.next());
        EXPECT_EQ(row.value(0).toLongLong(), value);
        EXPECT_EQ(row.value(1).toLongLong(), value);
        EXPECT_FALSE(row.next());
    }
    // One past the end is refused, not cut to 32 bits.
    for (const qint64 beyond : {qint64(std::numeric_limits<qint32>::max()) + 1,
                                qint64(std::numeric_limits<qint32>::min()) - 1})
        EXPECT_THROW(kelvora->execute(QStringLiteral("insert into customer (c_number) values (?)"),
                                      {beyond}),
                     halvane::DatabaseError)
            << beyond;
    EXPECT_EQ(kelvora->count(QStringLiteral("select count(*) from customer")), 0);
}

} // namespace
