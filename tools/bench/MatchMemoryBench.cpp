#include "bench/MatchMemoryBench.h"

#include "bench/BenchWorkspace.h"
#include "data/MatchTable.h"
#include "validate/UnmatchedKeys.h"

namespace halvane::bench {

namespace {

const QString benchMark = QStringLiteral("halvane-bench");

void addMatches(Database& staging, const Settings& settings, qint64 count)
{
    const UnmatchedLists unmatched = unmatchedKeys(staging, settings);
    const auto largest = [&](const QString& column) {
        Statement query =
            staging.prepare(QStringLiteral("select max(%1) from Brimwell").arg(column)).run();
        return query.next() ? query.value(0).toLongLong() : 0;
    };
    const qint64 customer = largest(QStringLiteral("C_Number"));
    const qint64 item = largest(QStringLiteral("Item_Number"));
    BatchCommittedOnUnwind transaction(staging);
    qint64 added = 0;
    auto add = [&](MatchKind kind, const QString& text, qint64 number) {
        storeMatch(staging,
                   {0, kind,
                    kind == MatchKind::Customer ? settings.CUST_VALIDATE : settings.ITEM_VALIDATE,
                    text, number, benchMark});
        ++added;
    };
    for (const UnmatchedKey& key : unmatched.customers)
        add(MatchKind::Customer, key.stagedText, customer);
    for (const UnmatchedKey& key : unmatched.items)
        add(MatchKind::Item, key.stagedText, item);
    while (added < count)
        add(added % 2 ? MatchKind::Item : MatchKind::Customer,
            QStringLiteral("No such name %1").arg(added), added % 2 ? item : customer);
    transaction.finish();
}

} // namespace

MatchMemoryFigures compareMatchMemory(BenchWorkspace& bench, QuietOperator& op, qint64 matches)
{
    Database& staging = bench.staging();
    MatchMemoryFigures figures;
    figures.matches = matches;
    figures.withoutSeconds = bench.validateItems(op).seconds;
    addMatches(staging, bench.session().settings, matches);
    const CommandFigures with = bench.validateItems(op);
    figures.withSeconds = with.seconds;
    figures.lines = with.lines;
    staging.execute(QStringLiteral("delete from QB_Match where made_at = ?"), {benchMark});
    return figures;
}

} // namespace halvane::bench
