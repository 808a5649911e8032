#include "bench/CommitReference.h"

#include "core/Errors.h"
#include "core/Session.h"
#include "data/Database.h"
#include "import/SalesLine.h"
#include "import/StagingBatch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace halvane::bench {

namespace {

// The columns Import Data writes, in the order lineValues() reads them.
const QStringList stagedColumns{
    QStringLiteral("Invoice_Date"),     QStringLiteral("Invoice_Ref"), QStringLiteral("C_Name"),
    QStringLiteral("Item_Description"), QStringLiteral("Quantity"),    QStringLiteral("Price"),
    QStringLiteral("Description_Ref"),  QStringLiteral("Full_Name"),   QStringLiteral("Item_Name")};

QString columnList()
{
    return stagedColumns.join(QStringLiteral(", "));
}

QList<QVariantList> stagedRows(Database& staging)
{
    Statement query =
        staging.prepare(QStringLiteral("select %1 from Brimwell order by id").arg(columnList()))
            .run();
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < stagedColumns.size(); ++i)
            row.append(query.value(i));
        rows.append(std::move(row));
    }
    return rows;
}

LineValues lineValues(const QVariantList& row)
{
    LineValues line;
    line.txnDate = QDate::fromString(row.at(0).toString(), Qt::ISODate);
    line.refNumber = row.at(1).toString();
    line.custName = row.at(2).toString();
    line.itemDesc = row.at(3).toString();
    line.itemQty = row.at(4).toDouble();
    line.itemRate = row.at(5).toDouble();
    line.descRef = row.at(6).toString();
    line.itemFullName = row.at(7).toString();
    line.itemName = row.at(8).toString();
    return line;
}

double secondsSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

void copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    QFile source(from);
    if (!source.copy(to))
        throw Failure(QStringLiteral("Cannot copy %1 to %2: %3")
                          .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to),
                               source.errorString()));
}

} // namespace

CommitComparison compareCommits(Database& staging, const QString& scratchFile, qint64 committedRows)
{
    const QList<QVariantList> rows = stagedRows(staging);
    QList<LineValues> lines;
    lines.reserve(rows.size());
    for (const QVariantList& row : rows)
        lines.append(lineValues(row));
    copyFile(staging.location(), scratchFile);
    CommitComparison result;
    {
        Database copy(scratchFile);
        copy.execute(QStringLiteral("delete from Brimwell"));
        QElapsedTimer timer;
        timer.start();
        StagingBatch batch(copy);
        for (const LineValues& line : lines)
            batch.addSalesLine(line);
        batch.finish();
        result.batchedSeconds = secondsSince(timer);
        result.batchedRows = rows.size();

        copy.execute(QStringLiteral("delete from Brimwell"));
        result.committedRows = qMin<qint64>(committedRows, rows.size());
        // No transaction: SQLite commits every insert on its own.
        const QStringList placeholders(stagedColumns.size(), QStringLiteral("?"));
        Statement insert = copy.prepare(QStringLiteral("insert into Brimwell (%1) values (%2)")
                                            .arg(columnList(), placeholders.join(u',')));
        timer.restart();
        for (qint64 i = 0; i < result.committedRows; ++i)
            insert.run(rows.at(i));
        result.committedSeconds = secondsSince(timer);
    }
    QFile::remove(scratchFile);
    return result;
}

} // namespace halvane::bench
