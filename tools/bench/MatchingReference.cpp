#include "bench/MatchingReference.h"

#include "data/Database.h"

#include <QElapsedTimer>
#include <QList>
#include <utility>

namespace halvane::bench {

namespace {

bool found(Statement& lookup, const QString& key)
{
    lookup.run({key});
    const bool any = lookup.next();
    lookup.finish();
    return any;
}

} // namespace

ReferenceMatching matchByQueryPerLine(Database& staging, const QString& kelvoraFile, qint64 lines)
{
    QList<std::pair<QString, QString>> keys; // customer name, item description
    Statement staged = staging
                           .prepare(QStringLiteral(
                               "select C_Name, Item_Description from Brimwell order by id limit ?"))
                           .run({lines});
    while (staged.next())
        keys.append({staged.value(0).toString(), staged.value(1).toString()});
    staged.finish();

    ReferenceMatching result;
    result.lines = keys.size();
    QElapsedTimer timer;
    timer.start();
    Database kelvora(kelvoraFile);
    Statement customer = kelvora.prepare(
        QStringLiteral("select c_number from customer where upper(c_name) = upper(?)"));
    Statement item = kelvora.prepare(
        QStringLiteral("select item_number from inventory where upper(description) = upper(?)"));
    for (const auto& [customerName, description] : keys) {
        result.customersFound += found(customer, customerName) ? 1 : 0;
        result.itemsFound += found(item, description) ? 1 : 0;
    }
    result.seconds = double(timer.nsecsElapsed()) / 1e9;
    return result;
}

} // namespace halvane::bench
