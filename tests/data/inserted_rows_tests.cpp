/*
 * Checks how the keys a server gave to inserted rows are matched back to the rows as they were
 * sent. Each case holds the sent rows and the inserted rows, often in different orders, and
 * keysInSentOrder must return one key per sent row. Sent values and stored values differ in type,
 * so the column types go along with both lists, and the test converts each sent row itself before
 * comparing. It looks the values up by key rather than expecting fixed keys, because rows that are
 * alike may take each other's.
 */
#include "data/InsertedRows.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlField>
#include <gtest/gtest.h>

using namespace halvane;

namespace {

// Rows of (item, quantity, date) as sent, and the rows a server gave back,
// each with its key.
struct KeysCase {
    const char* name;
    QList<QVariantList> sent;
    QList<InsertedRow> inserted;
};

// The id comes first here but is not among the values of a row: those hold the item, quantity and
// date, in the order of the three fields after it.
QSqlRecord storedAs()
{
    QSqlRecord record;
    record.append(QSqlField(QStringLiteral("id"), QMetaType(QMetaType::LongLong)));
    record.append(QSqlField(QStringLiteral("item_number"), QMetaType(QMetaType::Int)));
    record.append(QSqlField(QStringLiteral("quantity_shipped"), QMetaType(QMetaType::Double)));
    record.append(QSqlField(QStringLiteral("invoice_date"), QMetaType(QMetaType::QDateTime)));
    return record;
}

const QDateTime march2 = QDateTime(QDate(2026, 3, 2), QTime(0, 0));
const QDateTime march3 = QDateTime(QDate(2026, 3, 3), QTime(0, 0));

// The item is a qint64 and the date is text, while insertedRow holds an int and a QDateTime, so a
// matching has to convert by the types in storedAs.
QVariantList sentRow(qint64 item, double quantity, const char* date)
{
    return {item, quantity, QString::fromLatin1(date)};
}

InsertedRow insertedRow(qint64 key, int item, double quantity, const QDateTime& date)
{
    return {key, {item, quantity, date}};
}

class KeysInSentOrderTest : public ::testing::TestWithParam<KeysCase> {};

// A sent row as the server stores it.
QVariantList stored(const QVariantList& sent)
{
    // A null date stays an empty QVariant. Converted with toDateTime it would become a QVariant
    // holding an invalid QDateTime, which does not equal the null in the inserted row of the
    // NoDate case.
    return {sent.at(0).toInt(), sent.at(1).toDouble(),
            sent.at(2).isNull() ? QVariant() : QVariant(sent.at(2).toDateTime())};
}

// Every key goes to one sent row, to one whose values its inserted row holds.
TEST_P(KeysInSentOrderTest, EachSentRowGetsTheKeyOfARowWithItsValues)
{
    const KeysCase& c = GetParam();
    const QList<QVariant> keys = keysInSentOrder(c.sent, c.inserted, storedAs());
    // Stops the test on a wrong count, since the loop below uses each key's index to read the sent
    // rows.
    ASSERT_EQ(keys.size(), c.sent.size());
    QHash<qint64, QVariantList> insertedByKey;
    for (const InsertedRow& row : c.inserted)
        insertedByKey.insert(row.key.toLongLong(), row.values);
    QSet<qint64> given;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const qint64 key = keys.at(i).toLongLong();
        // Comparing values alone would not notice one key used for two sent rows that are alike:
        // in TwoAlikeAndOneNot, key 50 given to both rows of quantity 2 would pass it.
        EXPECT_FALSE(given.contains(key)) << "key " << key << " given twice";
        given.insert(key);
        // A key that no inserted row has yields an empty list, which equals no sent row, so an
        // invented key fails here too.
        EXPECT_EQ(insertedByKey.value(key), stored(c.sent.at(i)))
            << "sent row " << i << " got the key " << key;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeysInSentOrderTest,
    ::testing::Values(KeysCase{"InSentOrder",
                               {sentRow(500, 1, "2026-03-02"), sentRow(501, 2, "2026-03-02")},
                               {insertedRow(10, 500, 1, march2), insertedRow(11, 501, 2, march2)}},
                      KeysCase{"BackwardsAndShuffled",
                               {sentRow(502, 1, "2026-03-02"), sentRow(500, 1, "2026-03-02"),
                                sentRow(501, 1, "2026-03-02")},
                               {insertedRow(23, 501, 1, march2), insertedRow(21, 502, 1, march2),
                                insertedRow(22, 500, 1, march2)}},
                      // The date is sent as staged text and comes back as a timestamp.
                      KeysCase{"DifferingOnlyInTheDate",
                               {sentRow(500, 1, "2026-03-03"), sentRow(500, 1, "2026-03-02")},
                               {insertedRow(31, 500, 1, march2), insertedRow(30, 500, 1, march3)}},
                      KeysCase{
                          "DifferingOnlyInTheLastColumn",
                          {sentRow(500, 2.5, "2026-03-02"), sentRow(500, 0.5, "2026-03-02")},
                          {insertedRow(41, 500, 0.5, march2), insertedRow(40, 500, 2.5, march2)}},
                      // Alike in every column, either key will do for either row; the
                      // other row still gets its own.
                      KeysCase{"TwoAlikeAndOneNot",
                               {sentRow(500, 2, "2026-03-02"), sentRow(500, 3, "2026-03-02"),
                                sentRow(500, 2, "2026-03-02")},
                               {insertedRow(51, 500, 3, march2), insertedRow(52, 500, 2, march2),
                                insertedRow(50, 500, 2, march2)}},
                      KeysCase{"NoDate",
                               {{qint64(500), 1.0, QVariant()}, sentRow(500, 1, "2026-03-02")},
                               {insertedRow(61, 500, 1, march2), {60, {500, 1.0, QVariant()}}}}),
    [](const ::testing::TestParamInfo<KeysCase>& info) { return info.param.name; });

} // namespace
