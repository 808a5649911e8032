// The key of a row an insert added, where the table's key is a column the
// insert itself gives: which parameter gives it.
#include "data/InsertedColumns.h"

#include <gtest/gtest.h>

using halvane::InsertedColumns;

namespace {

TEST(InsertedColumnsTest, FindsTheParameterThatGivesAColumn)
{
    struct Case {
        const char* sql;
        const char* table;
        const char* column;
        std::optional<int> parameter;
    };
    const Case cases[] = {
        {"insert into customer (c_number, c_name) values (?, ?)", "customer", "c_number", 0},
        {"insert into customer (c_name, c_number) values (?, ?)", "customer", "C_NUMBER", 1},
        // A literal takes no parameter, and gives its column none.
        {"insert into inventory (item_number, inventory_onhand, upc_number) values (?, 0, ?)",
         "inventory", "upc_number", 1},
        {"insert into inventory (item_number, inventory_onhand) values (?, 0)", "inventory",
         "inventory_onhand", std::nullopt},
        {"INSERT INTO \"Customer\" (\"C_Number\") VALUES (?)", "Customer", "c_number", 0},
        {"insert into [customer] ([c_number]) values (?);", "customer", "c_number", 0},
        {"insert into customer (c_name) values (?)", "customer", "c_number", std::nullopt},
        // A value with a comma of its own leaves the columns unread, not read wrong.
        {"insert into customer (c_name, c_number) values (coalesce(?, ''), ?)", "customer",
         "c_number", std::nullopt},
        {"insert into customer values (?, ?)", "customer", "c_number", std::nullopt},
        {"update customer set c_number = ?", "", "c_number", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const InsertedColumns insert{QString::fromLatin1(c.sql)};
        EXPECT_EQ(insert.table(), QString::fromLatin1(c.table));
        EXPECT_EQ(insert.parameterOf(QString::fromLatin1(c.column)), c.parameter);
    }
}

} // namespace
