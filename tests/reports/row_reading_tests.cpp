#include "DatabaseSeams.h"
#include "ReportFixture.h"
#include "data/Database.h"
#include "data/StagingSchema.h"
#include "reports/ReportError.h"
#include "reports/ReportQuery.h"
#include "reports/RowChannel.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <stdexcept>
#include <thread>

using namespace halvane;
using namespace halvane::testing;

namespace {

// Whether a statement that reads one value's rows at a time was prepared while it lives.
class ReadByValueProbe {
public:
    ReadByValueProbe()
        : m_recording([this](const QString& sql, bool) {
              if (sql.contains(QStringLiteral(" is ? collate binary")))
                  m_seen = true;
          })
    {
    }
    ReadByValueProbe(const ReadByValueProbe&) = delete;
    ReadByValueProbe& operator=(const ReadByValueProbe&) = delete;

    bool seen() const { return m_seen; }

private:
    bool m_seen = false;
    StatementRecording m_recording;
};

class RowReadingTest : public ReportFixture {
public:
    using ReportFixture::exec;

protected:
    // Lines whose customers and items differ only in case, accents, spacing
    // or by being empty or missing, several of them on the same day and
    // invoice, so that the order of rows the list holds equal shows too.
    void SetUp() override
    {
        ReportFixture::SetUp();
        const QVariant names[] = {QVariant(),
                                  QString(QLatin1String("")),
                                  QStringLiteral("acme"),
                                  QStringLiteral("Acme"),
                                  QStringLiteral("ACME"),
                                  QStringLiteral("Éclair"),
                                  QStringLiteral("Eclair"),
                                  QStringLiteral("E\u0301clair"),
                                  QStringLiteral("zinc works"),
                                  QStringLiteral("Zinc  works"),
                                  QStringLiteral("10"),
                                  QStringLiteral("9")};
        const qsizetype count = std::size(names);
        exec(QStringLiteral("begin"));
        for (int i = 0; i < 90; ++i)
            exec(QStringLiteral("insert into Brimwell (Invoice_Date, Invoice_Ref, C_Name, "
                                "Full_Name, Item_Number, Quantity) values (?, ?, ?, ?, ?, ?)"),
                 {QStringLiteral("2026-03-0%1").arg(i % 3 + 1), QStringLiteral("INV-%1").arg(i % 4),
                  names[(i * 5) % count], names[(i * 7) % count], i % 3, i});
        exec(QStringLiteral("commit"));
    }

    ReportDefinition listOf(const QString& group, const QString& sort)
    {
        QString text = QStringLiteral("title: T\ndatabase: brimwell.mdb\ntable: Brimwell\n"
                                      "column: Quantity | Line | 5 | right | number 0\n");
        if (!group.isEmpty())
            text += QStringLiteral("group: %1 | Group\n").arg(group);
        if (!sort.isEmpty())
            text += QStringLiteral("sort: %1\n").arg(sort);
        return parseReportDefinition(text);
    }
};

// Takes as many rows as it wants, and says when it has had enough.
struct StoppingSink final : RowSink {
    explicit StoppingSink(int wanted) : wantedRows(wanted) {}
    bool take(QVariantList) override { return ++taken < wantedRows; }
    bool wanted() const override { return taken < wantedRows; }
    int wantedRows;
    int taken = 0;
};

} // namespace

TEST_F(RowReadingTest, ReadingOneValueAtATimeGivesTheOrderOfReadingTheTableWhole)
{
    struct Case {
        const char* group;
        const char* sort;
        const char* formula;
    };
    const Case cases[] = {
        {"C_Name", "Invoice_Date, Invoice_Ref, Full_Name", ""},
        {"Full_Name", "Invoice_Date, Invoice_Ref, C_Name", "{Brimwell.Item_Number} = 0"},
        {"Full_Name", "Full_Name desc, Invoice_Ref", "{Brimwell.Item_Number} <> 0"},
        {"", "C_Name desc", ""},
        {"C_Name", "", "{Brimwell.Quantity} > 40"},
    };
    const QLocale locales[] = {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c()};
    for (const QLocale& locale : locales) {
        QLocale::setDefault(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 / %2 / %3 / %4")
                             .arg(locale.name(), c.group, c.sort, c.formula)
                             .toStdString());
            const ReportDefinition list = listOf(c.group, c.sort);
            const auto formula = parseSelectionFormula(c.formula);

            ReadByValueProbe indexed;
            const ReportTable byValue = selectReportRows(list, formula);
            EXPECT_TRUE(indexed.seen());

            exec(QStringLiteral("drop index Brimwell_C_Name"));
            exec(QStringLiteral("drop index Brimwell_Full_Name"));
            ReadByValueProbe unindexed;
            const ReportTable whole = selectReportRows(list, formula);
            EXPECT_FALSE(unindexed.seen());
            indexStagedLines(staging->database());

            EXPECT_FALSE(whole.rows.isEmpty());
            EXPECT_EQ(byValue.rows, whole.rows);
        }
    }
}

TEST_F(RowReadingTest, TheReadingStopsWhenNoMoreRowsAreWanted)
{
    exec(QStringLiteral("delete from Brimwell"));
    exec(QStringLiteral("begin"));
    for (int i = 0; i < 3000; ++i)
        exec(QStringLiteral("insert into Brimwell (C_Name, Quantity) values (?, ?)"),
             {QStringLiteral("Customer %1").arg(i % 97), i});
    exec(QStringLiteral("commit"));
    struct Case {
        const char* sort; // C_Name is indexed, Quantity is not
        int wanted;
    };
    const Case cases[] = {{"C_Name", 0}, {"C_Name", 5}, {"Quantity", 0}, {"Quantity", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, %2 rows").arg(c.sort).arg(c.wanted).toStdString());
        StoppingSink sink(c.wanted);
        readReportRows(listOf(QString(), c.sort), std::nullopt, sink);
        EXPECT_EQ(sink.taken, c.wanted);
    }
}

TEST_F(RowReadingTest, AChangeCommittedWhileTheListIsReadFailsTheReading)
{
    // The first row taken, the operator's other program stages a line.
    struct WritingSink final : RowSink {
        RowReadingTest& test;
        int taken = 0;
        explicit WritingSink(RowReadingTest& test) : test(test) {}
        bool take(QVariantList) override
        {
            if (++taken == 1)
                test.exec(QStringLiteral("insert into Brimwell (C_Name) values ('Late')"));
            return true;
        }
    } sink(*this);
    try {
        readReportRows(listOf(QStringLiteral("C_Name"), QString()), std::nullopt, sink);
        FAIL() << "the list was read whole, " << sink.taken << " rows";
    } catch (const ReportError& error) {
        EXPECT_EQ(error.number(), ReportErrorNumber::DataUnreadable);
    }
    EXPECT_LT(sink.taken, 90);
}

TEST_F(RowReadingTest, TheListsOwnConnectionSyncsEveryCommitAsTheProgramsDo)
{
    // At the first row, the synchronous setting of every connection open on
    // the staging file: the program's own and the one the list reads through.
    struct SettingsSink final : RowSink {
        QList<qint64> synchronous;
        bool take(QVariantList) override
        {
            for (const QString& name : QSqlDatabase::connectionNames()) {
                const QSqlDatabase db = QSqlDatabase::database(name, false);
                if (!db.isOpen() || !db.databaseName().contains(QLatin1String("brimwell.mdb")))
                    continue;
                QSqlQuery pragma(db);
                synchronous << (pragma.exec(QStringLiteral("PRAGMA synchronous")) && pragma.next()
                                    ? pragma.value(0).toLongLong()
                                    : -1);
            }
            return false;
        }
    } sink;
    readReportRows(listOf(QStringLiteral("C_Name"), QString()), std::nullopt, sink);
    constexpr qint64 extra = 3;
    EXPECT_EQ(sink.synchronous, (QList<qint64>{extra, extra}));
}

TEST(RowChannel, GivesTheRowsInOrderThenTheFailureAtEveryLook)
{
    RowChannel channel;
    std::thread reading([&] {
        for (int i = 0; i < 1000; ++i)
            ASSERT_TRUE(channel.take({i}));
        channel.end(std::make_exception_ptr(std::runtime_error("disk")));
    });
    QVariantList row;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(channel.next(row));
        EXPECT_EQ(row.first().toInt(), i);
    }
    reading.join();
    EXPECT_TRUE(channel.ready());
    EXPECT_THROW(channel.next(row), std::runtime_error);
    EXPECT_THROW(channel.next(row), std::runtime_error);
}

TEST(RowChannel, ATakerThatLeavesFreesAReadingWaitingForRoom)
{
    RowChannel channel;
    int given = 0;
    std::thread reading([&] {
        while (channel.take({given}))
            ++given;
        channel.end();
    });
    QVariantList row;
    ASSERT_TRUE(channel.next(row));
    channel.leave();
    reading.join();
    EXPECT_FALSE(channel.wanted());
    // The reading waited for room long before it could have filled memory.
    EXPECT_LT(given, 100000);
}
