// What the settings dialog learns of a server Data Path before keeping it,
// asked of the tests' server as its database fills: not reached, reached
// without Kelvora's tables, with them, with Halvane's set-up beside them.
#include "ServerDatabase.h"
#include "data/Database.h"
#include "export/ServerCheck.h"
#include "export/ServerSetUp.h"
#include "workspace/SchemaWriter.h"

#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

// A Qt message handler is a plain function pointer and can capture nothing, so what it hears is
// kept here, where the test can clear and read it.
QStringList qtWarnings;

void recordQtWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Debug and info messages are dropped; warnings and anything graver count as something the
    // driver had to say.
    if (type != QtDebugMsg && type != QtInfoMsg)
        qtWarnings << text;
}

// The cases build on one another: all share one server database, and each case's before step
// changes what the earlier ones left. Reordering them, or running one alone, changes what the
// check finds.
TEST(ServerCheck, SaysWhetherTheServerAnswersAndWhatItsDatabaseHolds)
{
    ServerDatabase server;
    ASSERT_FALSE(server.connectionString().isEmpty()) << qPrintable(server.error());
    const QString kelvora =
        QStringLiteral("Kelvora's database on the server ") + server.dataPath().chopped(1);
    const QString noSetUp = QStringLiteral(
        "Halvane's set-up is not there yet: until it is made, once for the server (halvane-run "
        "--workspace FOLDER setup-server, from a workspace whose Data Path names it), Export "
        "Items and Undo Last Export stop before writing.");
    // Only missing tables or an unreachable server make a Data Path unusable; a missing set-up is
    // reported but leaves it usable, as the third case shows. The last case drops one table of
    // four, so the finding must name inventory alone. Passing both texts in one call to arg keeps
    // a percent sign in the first from being read as a marker.
    const struct {
        const char* what;
        QString dataPath;
        std::function<void()> before;
        bool usable;
        QString findings;
    } cases[] = {
        {"nothing listens at the port",
         QStringLiteral("odbc:") + server.with(QStringLiteral("Port"), QStringLiteral("1")), [] {},
         false,
         QStringLiteral("The database server odbc:") +
             server.with(QStringLiteral("Port"), QStringLiteral("1")).chopped(1) +
             QStringLiteral(" cannot be reached, or the connection to it was lost")},
        {"an empty database", server.dataPath(), [] {}, false,
         QStringLiteral("Halvane reached %1, but Kelvora's tables customer, cust_sales_history, "
                        "inventory, item_tracking are not there: the Data Path may name another "
                        "database, or Kelvora's tables are still to be made in it. %2")
             .arg(kelvora, noSetUp)},
        {"Kelvora's tables", server.dataPath(),
         [&] { workspace::createKelvoraOnServer(server.dataPath()); }, true,
         QStringLiteral("Halvane reached %1, and Kelvora's tables are there. %2")
             .arg(kelvora, noSetUp)},
        {"Halvane's set-up beside them", server.dataPath(),
         [&] { workspace::setUpServerForHalvane(server.dataPath()); }, true,
         QStringLiteral("Halvane reached %1, and Kelvora's tables are there. Halvane's set-up is "
                        "there.")
             .arg(kelvora)},
        {"one of Kelvora's tables gone", server.dataPath(),
         [&] { Database(server.dataPath()).execute(QStringLiteral("drop table inventory")); },
         false,
         QStringLiteral("Halvane reached %1, but Kelvora's table inventory is not there: ")
             .arg(kelvora)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        const ServerCheck check = checkServer(c.dataPath);
        EXPECT_EQ(check.usable(), c.usable);
        // Only the beginning is compared, so a case may stop before text it doesn't pin down, such
        // as whatever follows the lost connection message or the name of the dropped table.
        EXPECT_TRUE(check.findings().startsWith(c.findings)) << qPrintable(check.findings());
    }
}

// The probe asks the catalog: a server without the set-up refuses no
// statement, so the driver has nothing to warn of on standard error.
TEST(ServerCheck, AsksWhetherTheSetUpIsThereWithoutAStatementFailing)
{
    ServerDatabase server;
    ASSERT_FALSE(server.connectionString().isEmpty()) << qPrintable(server.error());
    const struct {
        const char* what;
        std::function<void()> before;
        bool setUp;
    } cases[] = {
        {"an empty database", [] {}, false},
        {"Kelvora's tables", [&] { workspace::createKelvoraOnServer(server.dataPath()); }, false},
        {"Halvane's set-up beside them",
         [&] { workspace::setUpServerForHalvane(server.dataPath()); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        // Opened after the case's step, and before the handler goes in, so that only warnings
        // raised while asking about the set-up are counted.
        Database database(server.dataPath());
        qtWarnings.clear();
        const QtMessageHandler before = qInstallMessageHandler(recordQtWarning);
        const bool found = hasServerSetUp(database);
        // The former handler goes back before the expectations run, so later messages are no
        // longer collected here.
        qInstallMessageHandler(before);
        EXPECT_EQ(found, c.setUp);
        EXPECT_TRUE(qtWarnings.isEmpty()) << qPrintable(qtWarnings.join(u'\n'));
    }
}

} // namespace
