// The in-memory indexes must give what one query per staged line would give.
// The reference runs the lookups as per-line SQL on Kelvora's file, with an
// ucase function that upper-cases by the same Unicode rules.
#include "KelvoraFixture.h"
#include "validate/KelvoraIndex.h"
#include "validate/MatchKeys.h"

#include <QSqlDriver>
#include <sqlite3.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

void ucase(sqlite3_context* context, int, sqlite3_value** values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray upper =
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(values[0])))
            .toUpper()
            .toUtf8();
    sqlite3_result_text(context, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

void registerUcase(Database& database)
{
    const QVariant handle = database.connection().driver()->handle();
    ASSERT_STREQ(handle.typeName(), "sqlite3*");
    sqlite3* db = *static_cast<sqlite3* const*>(handle.data());
    ASSERT_EQ(sqlite3_create_function(db, "ucase", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      ucase, nullptr, nullptr),
              SQLITE_OK);
}

std::optional<qint64> firstNumber(Database& database, const QString& sql, const QVariant& key)
{
    Statement query = database.prepare(sql).run({key});
    if (!query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

} // namespace

using IndexEquivalenceTest = KelvoraFixture;

TEST_F(IndexEquivalenceTest, IndexesAnswerAsPerLineQueriesWould)
{
    // The reference's function is added to SQLite through its own driver; the
    // indexes themselves read Kelvora the same way through either.
    if (kelvora->connection().driverName() != QLatin1String("QSQLITE"))
        GTEST_SKIP() << "the reference needs SQLite's own driver";
    registerUcase(*kelvora);
    // Repeated keys in an order that differs from the numbers' order.
    const QList<std::tuple<qint64, QString, QString, QString, QVariant>> rows = {
        {40, "Corner's Deli", "555-0100", "Claw hammer", 1001},
        {10, "CORNER'S DELI", "555-0100", "CLAW HAMMER", 1001},
        {30, "Caf\u00e9 \u00c9lan", " 555-0101", "Stra\u00dfe sign", 2002},
        {20, "stra\u00dfe", "555-0102", "\u00e9clair tin", {}},
        {50, "Smith & Sons", {}, "Box of nails", 123},
        {60, {}, "555-0103", {}, 0},
        // UPCs that are no number, before the one that is 0.
        {5, "No UPC", "555-0104", "n/a tin", "N/A"},
        {6, "Blank UPC", "555-0105", "blank tin", ""},
    };
    for (const auto& [number, name, phone, description, upc] : rows) {
        kelvora->execute("insert into customer (c_number, c_name, c_phone) values (?, ?, ?)",
                         {number, name, phone});
        kelvora->execute(
            "insert into inventory (item_number, description, upc_number) values (?, ?, ?)",
            {number + 1000, description, upc});
    }
    const QStringList names{"corner's deli",
                            "CAF\u00c9 \u00c9LAN",
                            "Stra\u00dfe",
                            "STRASSE",
                            "smith & sons",
                            "nobody",
                            ""};
    const QStringList phones{"555-0100", " 555-0101", "555-0101", "555-0103", "5550100", ""};
    const QStringList descriptions{
        "claw HAMMER", "STRA\u00dfE SIGN", "\u00c9CLAIR TIN", "box of nails", "none", ""};
    const QList<double> numbersToFind{1040, 1010, 1050, 9999, 1001, 123, 2002, 0};

    const CustomerIndex byName(*kelvora, CustomerMatch::Name);
    for (const QString& name : names)
        EXPECT_EQ(
            byName.find(name),
            firstNumber(*kelvora,
                        "select c_number, c_name, c_phone from customer where ucase(c_name) = ?",
                        name.toUpper()))
            << name.toStdString();

    const CustomerIndex byPhone(*kelvora, CustomerMatch::Phone);
    for (const QString& phone : phones)
        EXPECT_EQ(byPhone.find(phone),
                  firstNumber(*kelvora,
                              "select c_number, c_name, c_phone from customer where c_phone = ?",
                              phone.trimmed()))
            << phone.toStdString();

    const ItemIndex byDescription(*kelvora, ItemMatch::Description);
    for (const QString& description : descriptions)
        EXPECT_EQ(byDescription.find(itemKey(ItemMatch::Description, {description, {}, {}})),
                  firstNumber(
                      *kelvora,
                      "select item_number, description from inventory where ucase(description) = ?",
                      description.toUpper()))
            << description.toStdString();

    const ItemIndex byNumber(*kelvora, ItemMatch::ItemNumber);
    const ItemIndex byUpc(*kelvora, ItemMatch::Upc);
    for (double number : numbersToFind) {
        EXPECT_EQ(
            byNumber.find({{}, number}),
            firstNumber(*kelvora,
                        "select item_number, description from inventory where item_number = ?",
                        qint64(number)))
            << number;
        EXPECT_EQ(byUpc.find({{}, number}),
                  firstNumber(*kelvora,
                              "select item_number, description from inventory where upc_number = ?",
                              number))
            << number;
    }
    // The data set must exercise repeated keys and misses; the engine returns
    // customers in c_number order, its key.
    EXPECT_EQ(byName.find("corner's deli"), 10);
    EXPECT_EQ(byUpc.find({{}, 1001.0}), 1010);
    EXPECT_EQ(byUpc.find({{}, 0.0}), 1060);
    EXPECT_EQ(byName.find("nobody"), std::nullopt);
}

TEST(MatchingModes, SettingsValuesSelectTheModesAsTheNumbersTheyAre)
{
    const std::pair<const char*, CustomerMatch> customerCases[] = {
        {"1", CustomerMatch::Phone},  {"1.0", CustomerMatch::Phone}, {" 1 ", CustomerMatch::Phone},
        {"0", CustomerMatch::Name},   {"2", CustomerMatch::Name},    {"0.6", CustomerMatch::Name},
        {"1.5", CustomerMatch::Name}, {"", CustomerMatch::Name},     {"x", CustomerMatch::Name},
    };
    for (const auto& [setting, mode] : customerCases)
        EXPECT_EQ(customerMatch(setting), mode) << setting;
    const std::pair<const char*, ItemMatch> itemCases[] = {
        {"0", ItemMatch::Description},
        {"-0", ItemMatch::Description},
        {"0.0", ItemMatch::Description},
        {"1", ItemMatch::ItemNumber},
        {"1.0", ItemMatch::ItemNumber},
        {"2", ItemMatch::Upc},
        {"7", ItemMatch::Upc},
        {"-1", ItemMatch::Upc},
        {"0.5", ItemMatch::Upc},
        {"0.4", ItemMatch::Upc},
        {"0.6", ItemMatch::Upc},
        {"1.4", ItemMatch::Upc},
        {"", ItemMatch::Upc},
        {"x", ItemMatch::Upc},
    };
    for (const auto& [setting, mode] : itemCases)
        EXPECT_EQ(itemMatch(setting), mode) << setting;
}

TEST(MatchingModes, ARememberedMatchNamesAModeOnlyByANumber)
{
    EXPECT_EQ(namedCustomerMatch("1"), CustomerMatch::Phone);
    EXPECT_EQ(namedCustomerMatch("0"), CustomerMatch::Name);
    EXPECT_EQ(namedItemMatch("0"), ItemMatch::Description);
    EXPECT_EQ(namedItemMatch("2"), ItemMatch::Upc);
    for (const char* noMode : {"", " ", "x", "UPC", "N/A"}) {
        EXPECT_EQ(namedCustomerMatch(noMode), std::nullopt) << noMode;
        EXPECT_EQ(namedItemMatch(noMode), std::nullopt) << noMode;
    }
}
