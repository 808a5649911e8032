/*
 * Checks reading database rows into structs through a RowColumns list, which ties each column's
 * name to the member that takes its value. The fixture gives every test a new database file with
 * one table, people, and the tests fill it through add. Rows come back either as a list from
 * readRows or one at a time through forEachRow's callback. Two tests cover failure: a column the
 * table lacks and a damaged file must both surface as a DatabaseError.
 */
#include "FileFaults.h"
#include "core/Errors.h"
#include "data/Database.h"
#include "data/RowColumns.h"
#include "workspace/SchemaWriter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;

namespace {

struct Name {
    QString first;
    QString last;
};

// Declared in another order than the columns are listed, so that a reading by
// declaration order would land values in the wrong members.
struct Person {
    QVariant note;
    double weight;
    Name name;
    qint64 number;
};

// A column inside a nested struct is given by two steps: first_name goes through Person::name to
// Name::first. The order here is the order of the select's columns.
const RowColumns<Person> personColumns{
    {"number", &Person::number},
    {"first_name", &Person::name, &Name::first},
    {"last_name", &Person::name, &Name::last},
    {"weight", &Person::weight},
    {"note", &Person::note},
};

} // namespace

class RowColumnsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("rows.mdb"));
        workspace::createKelvoraDatabase(path);
        db = std::make_unique<Database>(path);
        // The id is left to the engine, since add does not give it. The tests that compare rows by
        // position order by it to get them back as they were added.
        db->execute(QStringLiteral("create table people (id integer primary key, number integer, "
                                   "first_name text, last_name text, weight real, note)"));
    }

    void add(const QVariantList& values)
    {
        db->execute(QStringLiteral("insert into people (number, first_name, last_name, weight, "
                                   "note) values (?, ?, ?, ?, ?)"),
                    values);
    }

    // Declared before db, so that it is destroyed after it: the database is closed before its
    // folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

TEST_F(RowColumnsTest, SelectsTheListedColumnsInListOrder)
{
    EXPECT_EQ(selectText(personColumns.names(), QStringLiteral("from people")),
              QStringLiteral("select number, first_name, last_name, weight, note from people"));
}

TEST_F(RowColumnsTest, EachColumnLandsInItsMemberReadAsTheMembersType)
{
    const QVariant null;
    // The note is text with leading zeros, which a reading as a number would turn into 42. The
    // last check of this test relies on it.
    add({7, QStringLiteral("Ann"), QStringLiteral("O'Neil"), 61.5, QStringLiteral("0042")});
    add({null, null, null, null, null});
    // Puts text into the weight column, which the double member must read as 0, and a number into
    // the note column, where the first row has text.
    add({12, QStringLiteral("Bo"), QString(), QStringLiteral("x"), 3});

    const QList<Person> people =
        readRows(*db, personColumns, QStringLiteral("from people order by id"));
    ASSERT_EQ(people.size(), 3);

    struct Expected {
        qint64 number;
        QString first;
        QString last;
        double weight;
    };
    // A null reads as 0 or empty text and a text as the number 0.
    const Expected expected[] = {
        {7, QStringLiteral("Ann"), QStringLiteral("O'Neil"), 61.5},
        {0, QString(), QString(), 0.0},
        {12, QStringLiteral("Bo"), QString(), 0.0},
    };
    // The QVariant member keeps the value as the engine gives it, with its
    // type (which differs between drivers for a column without one), null
    // included.
    Statement notes = db->prepare(QStringLiteral("select note from people order by id")).run();
    // Both selects order by id, so one step of notes per person keeps the two on the same row.
    for (qsizetype i = 0; i < people.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(people[i].number, expected[i].number);
        EXPECT_EQ(people[i].name.first, expected[i].first);
        EXPECT_EQ(people[i].name.last, expected[i].last);
        EXPECT_EQ(people[i].weight, expected[i].weight);
        ASSERT_TRUE(notes.next());
        EXPECT_EQ(people[i].note.isNull(), notes.value(0).isNull());
        EXPECT_EQ(people[i].note.typeId(), notes.value(0).typeId());
        EXPECT_EQ(people[i].note, notes.value(0));
    }
    EXPECT_TRUE(people[1].note.isNull());
    EXPECT_EQ(people[0].note.toString(), QStringLiteral("0042"));
}

TEST_F(RowColumnsTest, BindsValuesToTheRestOfTheSelect)
{
    for (int number : {1, 2, 3, 4})
        add({number, QStringLiteral("n%1").arg(number), QString(), 0.0, QVariant()});

    const QList<Person> people =
        readRows(*db, personColumns,
                 QStringLiteral("from people where number > ? order by number desc"), {2});
    // Of the numbers 1 to 4, those above the bound 2 are 3 and 4, and the descending order puts 4
    // first.
    ASSERT_EQ(people.size(), 2);
    EXPECT_EQ(people[0].name.first, QStringLiteral("n4"));
    EXPECT_EQ(people[1].name.first, QStringLiteral("n3"));
}

TEST_F(RowColumnsTest, AColumnTheTableLacksFailsAsADatabaseError)
{
    // The first column exists and the second does not, so the error has to name the one that is
    // lacking.
    const RowColumns<Name> columns{{"first_name", &Name::first}, {"middle_name", &Name::last}};
    try {
        readRows(*db, columns, QStringLiteral("from people"));
        FAIL() << "a missing column was read";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("middle_name")))
            << error.description().toStdString();
    }
}

TEST_F(RowColumnsTest, ARowTheEngineCannotReadFailsTheReadingInsteadOfEndingIt)
{
    // One transaction around the 3000 inserts spares a commit for each of them.
    db->execute(QStringLiteral("begin"));
    for (int number = 0; number < 3000; ++number)
        add({number, QStringLiteral("First %1").arg(number), QStringLiteral("Last"), 70.0,
             QVariant()});
    db->execute(QStringLiteral("commit"));
    // The path is taken while the database is still open, because the next line destroys the
    // object that knows it. Closing comes before the damage so that the file is complete and no
    // longer in use, and the new Database has to read the damaged file rather than anything the
    // old connection held in memory.
    const QString path = db->location();
    db.reset();
    halvane::testing::damageLastPage(path);
    db = std::make_unique<Database>(path);

    qint64 read = 0;
    EXPECT_THROW(forEachRow(*db, personColumns, QStringLiteral("from people order by id"),
                            [&read](Person&&) { ++read; }),
                 DatabaseError);
    // Through ODBC the driver meets the damage before the first row is given.
    EXPECT_LT(read, 3000);
}
