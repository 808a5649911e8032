/*
 * Sorts rows of mixed values with SortedRows and checks what comes back, what is left on disk and
 * what the operator is told when the disk refuses. Rows go in through add and come out through
 * next. The budget given at construction decides whether they stay in memory or go to scratch
 * files, so the tests choose a small one to force files. Limits on open files and on file size,
 * each held for a scope, bring about the failures.
 */
#include "FileFaults.h"
#include "LocaleScope.h"
#include "ScratchFolder.h"
#include "core/ListOrder.h"
#include "reports/ReportError.h"
#include "reports/SortedRows.h"

#include <QDate>
#include <QDir>
#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

// Rows by their first value in list order; the second numbers them as they were taken.
bool byFirstValue(const QVariantList& a, const QVariantList& b)
{
    // Built at the first comparison, by when the test's LocaleScope is in place.
    static const ListOrder order;
    return order.compare(a.first(), b.first()) < 0;
}

// 600 rows whose keys repeat, with values of every kind a database gives
// back, so that equal keys, the order between kinds and the values that come
// back from a scratch file all show.
QList<QVariantList> mixedRows()
{
    // Stepping by 7 through these 8 keys visits them all, 75 rows each. The typed null and the
    // empty string have the same text but are different values: the first is null, the second is
    // not.
    const QVariantList keys{QStringLiteral("Éclair"),
                            QStringLiteral("acme"),
                            QVariant(QMetaType::fromType<QString>()),
                            QStringLiteral("Acme"),
                            qlonglong(12),
                            2.5,
                            QStringLiteral("zinc works"),
                            QString()};
    QList<QVariantList> rows;
    for (int i = 0; i < 600; ++i)
        rows << QVariantList{keys.at((i * 7) % keys.size()), i, QStringLiteral("line %1").arg(i),
                             QDate(2026, 3, 1 + i % 28)};
    return rows;
}

// A value as it must come back: its kind, whether it is null, and its text.
QString described(const QVariant& value)
{
    // The kind is written out because the text alone would let a number change its type unseen: 12
    // reads "qlonglong set 12", but as a double it would read "double set 12".
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromLatin1(value.metaType().name()), value.isNull() ? "null" : "set",
             value.toString());
}

// Rows one to a line, for a failure that shows where they part.
std::string described(const QList<QVariantList>& rows)
{
    QStringList texts;
    for (const QVariantList& row : rows) {
        QStringList values;
        for (const QVariant& value : row)
            values << described(value);
        texts << values.join(QLatin1String(" | "));
    }
    return texts.join(QLatin1Char('\n')).toStdString();
}

const QList<SortColumn> byFirstColumn{{0, false}};

} // namespace

TEST(SortedRows, GivesRowsBackInOrderEqualRowsAsTakenInMemoryOrThroughScratchFiles)
{
    const LocaleScope locale(usEnglish());
    // Far fewer files than batches, as under a login's limit: 600 batches
    // cannot all be open at once.
    const OpenFileLimit fewFiles(OpenFileLimit::reachedNow() + 48);
    QList<QVariantList> expected = mixedRows();
    // The sort is stable, so rows with equal keys stay in the order mixedRows made them, which is
    // the order SortedRows is held to.
    std::stable_sort(expected.begin(), expected.end(), byFirstValue);
    struct Case {
        const char* name;
        qint64 budget;
        bool scratchFiles;
    };
    const Case cases[] = {
        {"in memory", SortedRows::defaultBudget, false},
        {"batches of a few rows", 2000, true},
        {"a batch for every row", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case and outlives the sorter below, so that files left over once the
        // sorter is gone can be seen.
        const ScratchFolder scratch;
        QList<QVariantList> sorted;
        {
            SortedRows rows(byFirstColumn, c.budget);
            for (const QVariantList& row : mixedRows())
                rows.add(row);
            // Looked at before the first next, when the rows have only been added.
            EXPECT_EQ(!scratch.files().isEmpty(), c.scratchFiles);
            for (QVariantList row; rows.next(row);)
                sorted << row;
            // Asked once more after the end, next must still say that there is nothing. The spare
            // row it is given is taken off again.
            EXPECT_FALSE(rows.next(sorted.emplaceBack()));
            sorted.removeLast();
        }
        EXPECT_EQ(described(sorted), described(expected));
        EXPECT_TRUE(scratch.files().isEmpty()) << scratch.files().join(' ').toStdString();
    }
}

TEST(SortedRows, NoRowsGiveNothingBack)
{
    SortedRows rows(byFirstColumn, 1);
    QVariantList row;
    EXPECT_FALSE(rows.next(row));
}

TEST(SortedRows, ATemporaryFolderThatCannotTakeTheRowsFailsWithItsNumber)
{
    const ScratchFolder scratch;
    const QString folder = QDir::toNativeSeparators(QDir::tempPath());
    // Batches of a few hundred rows, each more than the folder can take.
    SortedRows rows(byFirstColumn, 40000);
    try {
        // Holds only inside the try block: it is lifted while the exception unwinds, before the
        // checks in the handler run.
        const FileSizeLimit nearlyFull(4096);
        for (const QVariantList& row : mixedRows())
            rows.add(row);
        FAIL() << "the rows were written";
    } catch (const ReportError& error) {
        EXPECT_EQ(error.number(), ReportErrorNumber::ScratchFailed);
        const QString reason = qt_error_string(EFBIG);
        // The rest of the file's path comes between the two parts and is not known here, so only
        // the start and the end are compared.
        EXPECT_TRUE(error.description().startsWith(
            QStringLiteral("The report's temporary file %1").arg(folder)))
            << error.description().toStdString();
        EXPECT_TRUE(error.description().endsWith(
            QStringLiteral(" cannot be written (%1). Free some space in that folder and print "
                           "the list again.")
                .arg(reason)))
            << error.description().toStdString();
        EXPECT_EQ(error.advice().toStdString(),
                  QStringLiteral("The temporary folder %1 could not hold the list while it was "
                                 "sorted and paged (%2). Free some space in that folder and print "
                                 "the list again.")
                      .arg(folder, reason)
                      .toStdString());
    }
}

TEST(SortedRows, NoMoreOpenFilesIsNamedAsSuchNotAsAFullFolder)
{
    const ScratchFolder scratch;
    const QString folder = QDir::toNativeSeparators(QDir::tempPath());
    SortedRows rows(byFirstColumn, 1);
    try {
        // The limit is set to what is open now, and a budget of 1 sends the first row to a file at
        // once, so the very first add fails.
        const OpenFileLimit noMore(OpenFileLimit::reachedNow());
        rows.add(mixedRows().first());
        FAIL() << "a scratch file was made";
    } catch (const ReportError& error) {
        EXPECT_EQ(error.number(), ReportErrorNumber::ScratchFailed);
        // The error number is the same as for a full folder; only the text tells the operator that
        // the remedy is another one.
        const QString remedy = QStringLiteral(
            "The system lets no more files be open at once: close other programs, or raise the "
            "limit of open files (ulimit -n), and print the list again.");
        EXPECT_EQ(error.description().toStdString(),
                  QStringLiteral("The report's temporary file in %1 cannot be made (%2). %3")
                      .arg(folder, qt_error_string(EMFILE), remedy)
                      .toStdString());
        EXPECT_EQ(error.advice().toStdString(),
                  QStringLiteral("The temporary folder %1 could not hold the list while it was "
                                 "sorted and paged (%2). %3")
                      .arg(folder, qt_error_string(EMFILE), remedy)
                      .toStdString());
    }
    EXPECT_TRUE(scratch.files().isEmpty()) << scratch.files().join(' ').toStdString();
}
