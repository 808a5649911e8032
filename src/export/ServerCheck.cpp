/*
 * Probes the database server a Data Path names and words the result for the operator. The probe
 * goes in stages: connecting, looking for Kelvora's tables, then looking for Halvane's set-up. A
 * DatabaseError ends it where it stands and leaves the later fields at their defaults, so
 * findings() tests the stages in the same order.
 */
#include "export/ServerCheck.h"

#include "core/Errors.h"
#include "data/Database.h"
#include "data/KelvoraStore.h"
#include "export/ServerSetUp.h"

namespace halvane {

namespace {

// The tables of Kelvora's that the commands read and write.
const QStringList kelvoraTables{QStringLiteral("customer"), QStringLiteral("cust_sales_history"),
                                QStringLiteral("inventory"), QStringLiteral("item_tracking")};

const QString setUpCommand = QStringLiteral("halvane-run --workspace FOLDER setup-server");

QString setUpFound(bool setUp)
{
    return setUp ? QStringLiteral("Halvane's set-up is there.")
                 : QStringLiteral("Halvane's set-up is not there yet: until it is made, once "
                                  "for the server (%1, from a workspace whose Data Path names "
                                  "it), Export Items and Undo Last Export stop before writing.")
                       .arg(setUpCommand);
}

} // namespace

QString ServerCheck::findings() const
{
    // Needs a ServerCheck that checkServer filled: when the connection fails it sets fault before
    // returning, which is what makes the dereference valid.
    if (!reached)
        return *fault;
    // Comes before the tables are reported, since a probe cut short leaves missingTables partial
    // and setUp false without having asked.
    if (fault)
        return QStringLiteral("Halvane reached %1, but could not look at what it holds: %2")
            .arg(kelvora, *fault);
    if (!missingTables.isEmpty())
        return QStringLiteral("Halvane reached %1, but %2 there: the Data Path may name another "
                              "database, or Kelvora's tables are still to be made in it. %3")
            .arg(kelvora,
                 missingTables.size() == 1
                     ? QStringLiteral("Kelvora's table %1 is not").arg(missingTables.first())
                     : QStringLiteral("Kelvora's tables %1 are not")
                           .arg(missingTables.join(QStringLiteral(", "))),
                 setUpFound(setUp));
    return QStringLiteral("Halvane reached %1, and Kelvora's tables are there. %2")
        .arg(kelvora, setUpFound(setUp));
}

ServerCheck checkServer(const QString& dataPath)
{
    ServerCheck check;
    // Held in an optional so that the connection can be opened inside the first try and still be
    // there for the second.
    std::optional<Database> server;
    try {
        server.emplace(dataPath);
    } catch (const DatabaseError& error) {
        check.fault = error.description();
        return check;
    }
    check.reached = true;
    check.kelvora = kelvoraNamed(server->location());
    try {
        for (const QString& table : kelvoraTables) {
            if (!server->columnsOf(table))
                check.missingTables << table;
        }
        // Asked even when tables are missing, because findings() then reports both.
        check.setUp = hasServerSetUp(*server);
    } catch (const DatabaseError& error) {
        check.fault = error.description();
    }
    return check;
}

} // namespace halvane
