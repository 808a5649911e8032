// A database server's faults, told apart by what PostgreSQL's ODBC driver and
// unixODBC's driver manager really say (Qt 6.4 appends no SQLSTATE), and the
// messages that name the server and say what to do.
#include "data/EngineFault.h"

#include <QSqlError>
#include <gtest/gtest.h>

using namespace halvane;

namespace {

// Given to both functions as the server's name and repeated in the expected messages, so a change
// here needs the same change there.
const QString server = QStringLiteral("odbc:DSN=Kelvora");

// One fault as the two texts of a QSqlError, with the kind and the message they must lead to; what
// only labels the case in a failure report.
struct FaultCase {
    const char* what;
    const char* databaseText;
    const char* driverText;
    DatabaseFault fault;
    const char* message; // the start of the message
};

// Neither driver text settles the fault by itself: the connect text occurs with NoDataSource,
// LoginRefused and Unreachable, the execute text with Unreachable, MissingTable and Other.
const char* const connect = "QODBC: Unable to connect";
const char* const execute = "QODBC: Unable to execute statement";

// Several cases share words on purpose. "does not exist" is a refused login when said of a role
// but a missing table when said of a relation, and FATAL opens both a refused login and a
// connection the administrator ended. The first case also shows the bracketed prefixes being
// dropped: "[unixODBC][Driver Manager]Data source name not found" appears in the message from
// "Data source" on.
const FaultCase serverFaults[] = {
    {"no data source",
     "[unixODBC][Driver Manager]Data source name not found and no default driver specified",
     connect, DatabaseFault::NoDataSource,
     "No ODBC data source or driver answers to odbc:DSN=Kelvora (Data source name not found and "
     "no default driver specified). Set up the data source"},
    {"no driver", "[unixODBC][Driver Manager]Can't open lib 'No Such Driver' : file not found",
     connect, DatabaseFault::NoDataSource, "No ODBC data source or driver answers to"},
    {"unknown login",
     "connection to server at \"127.0.0.1\", port 47808 failed: FATAL:  role \"nobody\" does not "
     "exist\n",
     connect, DatabaseFault::LoginRefused,
     "The database server odbc:DSN=Kelvora refused the login"},
    {"wrong password",
     "connection to server at \"db1\", port 5432 failed: FATAL:  password authentication failed "
     "for user \"clerk\"\n",
     connect, DatabaseFault::LoginRefused,
     "The database server odbc:DSN=Kelvora refused the login"},
    {"server not running",
     "connection to server at \"127.0.0.1\", port 1 failed: Connection refused\n\tIs the server "
     "running on that host and accepting TCP/IP connections?\n",
     connect, DatabaseFault::Unreachable,
     "The database server odbc:DSN=Kelvora cannot be reached, or the connection to it was lost"},
    {"connection ended at the commit", "FATAL: terminating connection due to administrator command",
     "QODBC: Unable to commit transaction", DatabaseFault::Unreachable,
     "The database server odbc:DSN=Kelvora cannot be reached"},
    {"connection ended between writes", "internal SAVEPOINT failed ", execute,
     DatabaseFault::Unreachable, "The database server odbc:DSN=Kelvora cannot be reached"},
    {"no such table",
     "ERROR: relation \"customer\" does not exist;\nError while preparing parameters ", execute,
     DatabaseFault::MissingTable,
     "The database server odbc:DSN=Kelvora reported: ERROR: relation \"customer\" does not exist"},
    {"anything else",
     "ERROR: relation \"customer\" already exists;\nError while executing the query", execute,
     DatabaseFault::Other,
     "The database server odbc:DSN=Kelvora reported: ERROR: relation \"customer\" already exists"},
};

TEST(ServerFaultText, EachFaultIsToldApartAndNamesTheServer)
{
    for (const FaultCase& c : serverFaults) {
        SCOPED_TRACE(c.what);
        // QSqlError takes the driver text first, the reverse of the order in FaultCase. The type
        // is StatementError even for the failed connections, so the expected kinds have to come
        // from the texts.
        const QSqlError error(QString::fromUtf8(c.driverText), QString::fromUtf8(c.databaseText),
                              QSqlError::StatementError);
        const DatabaseError failure = engineFailure(error, Engine::Server, server);
        EXPECT_EQ(failure.fault(), c.fault);
        // Only the start is compared, which leaves the advice that follows free to be reworded.
        EXPECT_TRUE(failure.description().startsWith(QString::fromUtf8(c.message)))
            << qPrintable(failure.description());
        // The driver adds a second line such as "Error while preparing parameters"; it tells the
        // user nothing and must not reach the message.
        EXPECT_FALSE(failure.description().contains(QStringLiteral("Error while")))
            << qPrintable(failure.description());
    }
}

TEST(ServerFaultText, AConnectionRefusedForAnotherReasonSaysWhatToCheck)
{
    // This text has both FATAL and "does not exist", as the unknown role has, yet it concerns
    // neither a login nor a table.
    const QSqlError error(QString::fromUtf8(connect),
                          QStringLiteral("connection to server at \"127.0.0.1\", port 47808 "
                                         "failed: FATAL:  database \"nosuchdb\" does not exist\n"),
                          QSqlError::ConnectionError);
    const DatabaseError failure = serverConnectFailure(error, server);
    // A failed connection with no closer reason counts as Unreachable here, whereas the unmatched
    // statement error in the table above is Other.
    EXPECT_EQ(failure.fault(), DatabaseFault::Unreachable);
    // The whole message is compared, so it also shows the server text losing its final line break:
    // "does not exist" is followed directly by the closing bracket.
    EXPECT_EQ(failure.description(),
              QStringLiteral("Halvane could not connect to the database server odbc:DSN=Kelvora "
                             "(connection to server at \"127.0.0.1\", port 47808 failed: FATAL:  "
                             "database \"nosuchdb\" does not exist). Check the Data Path in Tasks "
                             "> Settings and the ODBC data source it names, then try again."));
}

} // namespace
