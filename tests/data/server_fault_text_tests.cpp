// A database server's faults, told apart by what PostgreSQL's ODBC driver and
// unixODBC's driver manager really say (Qt 6.4 appends no SQLSTATE), and the
// messages that name the server and say what to do.
#include "data/EngineFault.h"

#include <QSqlError>
#include <gtest/gtest.h>

using namespace halvane;

namespace {

// The expected messages spell this name out, so a change here has to be made in them as well.
const QString server = QStringLiteral("odbc:DSN=Kelvora");

// One fault as Qt would report it, and what must be made of it. The database text comes before the
// driver text here, the reverse of the order QSqlError's constructor takes them in.
struct FaultCase {
    const char* what;
    const char* databaseText;
    const char* driverText;
    DatabaseFault fault;
    const char* message; // the start of the message
};

// Qt's own words for the step that failed. They do not tell the fault: under the connect text
// alone, the cases below expect NoDataSource, LoginRefused and Unreachable, so the database text
// has to decide.
const char* const connect = "QODBC: Unable to connect";
const char* const execute = "QODBC: Unable to execute statement";

// Similar words can mean different faults: a role that does not exist is a refused login, a
// relation that does not exist is a missing table, and a relation that already exists is neither.
// The failed SAVEPOINT says nothing of a connection, yet counts as a lost one. The driver
// manager's bracketed prefixes are left out of the message, as the first case shows: its
// parentheses open directly with "Data source name not found".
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

// The errors are built without a native error code, so the fault has to come from the texts.
TEST(ServerFaultText, EachFaultIsToldApartAndNamesTheServer)
{
    for (const FaultCase& c : serverFaults) {
        SCOPED_TRACE(c.what);
        const QSqlError error(QString::fromUtf8(c.driverText), QString::fromUtf8(c.databaseText),
                              QSqlError::StatementError);
        const DatabaseError failure = engineFailure(error, Engine::Server, server);
        EXPECT_EQ(failure.fault(), c.fault);
        // Only the start is compared, so a case may stop before the advice that follows, as "no
        // driver" does before the server's name.
        EXPECT_TRUE(failure.description().startsWith(QString::fromUtf8(c.message)))
            << qPrintable(failure.description());
        // The driver's closing line, such as "Error while executing the query", must not reach the
        // user. The comparison of the start would miss it, because the expected text ends before
        // the place where it would stand.
        EXPECT_FALSE(failure.description().contains(QStringLiteral("Error while")))
            << qPrintable(failure.description());
    }
}

// As the newer Qt on Windows gives a server's fault: the SQLSTATE after the
// text, which tells the fault whatever language the server speaks; here the
// words alone would not.
TEST(ServerFaultText, TheSqlStateANewerQtAddsTellsTheFault)
{
    // The state is what follows the last comma of the database text: 40001 and 40P01 give
    // Conflict, 23505 and 23000 give RefusedRow, and 08S01 gives Unreachable. It is cut from what
    // is shown: in the conflict cases the closing parenthesis comes straight after the server's
    // sentence, with no ", 40001" before it. The prefixes in brackets go too, so the SQL Server
    // messages begin with the server's own words.
    const FaultCase cases[] = {
        {"serialization failure",
         "FEHLER:  konnte Zugriff nicht serialisieren wegen Lese-/Schreib-Abhängigkeiten zwischen "
         "Transaktionen, 40001",
         execute, DatabaseFault::Conflict,
         "The database server odbc:DSN=Kelvora stopped the change because another workstation was "
         "changing the same rows (FEHLER:  konnte Zugriff nicht serialisieren wegen "
         "Lese-/Schreib-Abhängigkeiten zwischen Transaktionen). Nothing of it was kept; try "
         "again."},
        {"deadlock", "FEHLER:  Verklemmung (Deadlock) entdeckt, 40P01", execute,
         DatabaseFault::Conflict,
         "The database server odbc:DSN=Kelvora stopped the change because another workstation was "
         "changing the same rows (FEHLER:  Verklemmung (Deadlock) entdeckt). Nothing of it was "
         "kept; try again."},
        {"a line another workstation recorded",
         "FEHLER:  doppelter Schlüsselwert verletzt Unique-Constraint »exported_lines_pkey«, "
         "23505",
         execute, DatabaseFault::RefusedRow,
         "The database server odbc:DSN=Kelvora reported: FEHLER:  doppelter Schlüsselwert "
         "verletzt Unique-Constraint »exported_lines_pkey«"},
        {"connection lost",
         "[Microsoft][ODBC Driver 18 for SQL Server]TCP-Anbieter: "
         "Kommunikationsverbindungsfehler, 08S01",
         execute, DatabaseFault::Unreachable,
         "The database server odbc:DSN=Kelvora cannot be reached, or the connection to it was "
         "lost (TCP-Anbieter: Kommunikationsverbindungsfehler). Nothing it had not saved was "
         "kept."},
        {"a constraint of SQL Server",
         "[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]Verletzung der PRIMARY "
         "KEY-Einschränkung 'PK_exported_lines'. Ein doppelter Schlüssel kann in das "
         "halvane.exported_lines-Objekt nicht eingefügt werden., 23000",
         execute, DatabaseFault::RefusedRow,
         "The database server odbc:DSN=Kelvora reported: Verletzung der PRIMARY "
         "KEY-Einschränkung 'PK_exported_lines'."},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case has the same native code, so that number cannot be what tells them apart. The
        // texts are read as UTF-8 because they hold umlauts and angle quotes.
        const QSqlError error(QString::fromUtf8(c.driverText), QString::fromUtf8(c.databaseText),
                              QSqlError::StatementError, QStringLiteral("1"));
        const DatabaseError failure = engineFailure(error, Engine::Server, server);
        EXPECT_EQ(failure.fault(), c.fault);
        EXPECT_TRUE(failure.description().startsWith(QString::fromUtf8(c.message)))
            << qPrintable(failure.description());
    }
}

// A right the login lacks, as PostgreSQL says it (the object only) and as SQL
// Server says it (the right and the object, error 229, 230 or 262), in any
// language: the right, the object, and the administrator's guide's section with the grants.
TEST(ServerFaultText, AMissingRightNamesItAndWhereTheGrantsAre)
{
    // Here the native code differs between cases, since SQL Server's error number is part of what
    // tells a missing right. The lacks text is the right and object the message must name, and
    // section is the heading it must point to.
    struct Case {
        const char* databaseText;
        const char* nativeCode;
        const char* lacks;
        const char* section;
    };
    // The two headings the message can send the reader to: one for the grants on Kelvora's own
    // tables, the other for those on Halvane's schema and its making.
    const char* const kelvora = "Kelvora on a database server";
    const char* const setUp = "Halvane's set-up on the server";
    // PostgreSQL names only the object, so the right follows from its kind and name: a sequence
    // needs USAGE, item_tracking needs UPDATE among its rights, and exported_lines does not. A
    // database can lack either of two rights: CREATE for the plain refusal, CONNECT where the
    // connection itself failed. SQL Server names the right, and its schema helps to show the
    // section: dbo goes with Kelvora, halvane with the set-up. Where the language hides the
    // details, the fault is still MissingRight, but the message says only "a right Halvane needs"
    // and points to Kelvora's section.
    const Case cases[] = {
        {"ERROR: permission denied for sequence item_tracking_id_seq;\nError while executing the "
         "query",
         "1", "USAGE on the sequence item_tracking_id_seq", kelvora},
        {"ERROR: permission denied for table item_tracking", "1",
         "SELECT, INSERT, UPDATE and DELETE on the table item_tracking", kelvora},
        {"ERROR: permission denied for table exported_lines", "1",
         "SELECT, INSERT and DELETE on the table exported_lines", setUp},
        {"ERROR: permission denied for schema halvane", "1", "USAGE on the schema halvane", setUp},
        {"ERROR: permission denied for database office", "1", "CREATE on the database office",
         setUp},
        {"connection to server at \"db1\", port 5432 failed: FATAL:  permission denied for "
         "database \"kelvora\"\nDETAIL:  User does not have CONNECT privilege.\n",
         "101", "CONNECT on the database kelvora", kelvora},
        // Newer Qt gives the SQLSTATE, which tells it in any language.
        {"ERROR: Zugriff verweigert für Tabelle customer, 42501", "1", "a right Halvane needs",
         kelvora},
        {"[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]The INSERT permission was denied "
         "on the object 'item_tracking', database 'kelvora', schema 'dbo'.",
         "229", "INSERT on the object item_tracking", kelvora},
        {"[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]The SELECT permission was denied "
         "on the column 'txn_line_id' of the object 'exported_lines', database 'kelvora', schema "
         "'halvane'.",
         "230", "SELECT on the column txn_line_id of the object exported_lines", setUp},
        {"[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]CREATE SCHEMA permission denied "
         "in database 'kelvora'.",
         "262", "CREATE SCHEMA in the database kelvora", setUp},
        {"[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]Die INSERT-Berechtigung wurde für "
         "das item_tracking-Objekt, kelvora-Datenbank, dbo-Schema, verweigert.",
         "229", "a right Halvane needs", kelvora},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.databaseText);
        // The driver text is the same for every case, even for the one whose connection failed, so
        // telling CONNECT from CREATE rests on the database text.
        const QSqlError error(QString::fromUtf8(execute), QString::fromUtf8(c.databaseText),
                              QSqlError::StatementError, QString::fromUtf8(c.nativeCode));
        const DatabaseError failure = engineFailure(error, Engine::Server, server);
        EXPECT_EQ(failure.fault(), DatabaseFault::MissingRight);
        const QString shown = failure.description();
        // The opening parenthesis after the right is part of the comparison, so a message that
        // names more than the expected object fails.
        EXPECT_TRUE(shown.startsWith(QStringLiteral("The login on the database server "
                                                    "odbc:DSN=Kelvora lacks %1 (")
                                         .arg(QString::fromUtf8(c.lacks))))
            << qPrintable(shown);
        // With the start checked above, this fixes both ends of the message and leaves only the
        // server's own words between the parentheses open.
        EXPECT_TRUE(shown.endsWith(QStringLiteral("). Ask whoever looks after the server to grant "
                                                  "it, showing them the section \"%1\" of "
                                                  "Halvane's administrator's guide "
                                                  "(docs/administrator.md), which gives the "
                                                  "statements to run.")
                                       .arg(QString::fromUtf8(c.section))))
            << qPrintable(shown);
        // Looks into the part that the two comparisons leave open: the sequence case carries the
        // driver's closing line, which must have been dropped.
        EXPECT_FALSE(shown.contains(QStringLiteral("Error while"))) << qPrintable(shown);
    }
    // Another driver's error number 229 is no right of SQL Server's.
    const QSqlError other(QString::fromUtf8(execute), QStringLiteral("ERROR: something else"),
                          QSqlError::StatementError, QStringLiteral("229"));
    // The same number gives MissingRight in the SQL Server cases above, even in German, so the
    // number must not decide without a sign of which driver it came from.
    EXPECT_EQ(engineFailure(other, Engine::Server, server).fault(), DatabaseFault::Other);
}

// Takes the path for a failed connection, serverConnectFailure, instead of engineFailure. The
// server answered here, but the database asked for does not exist, which is neither a refused
// login nor a missing data source.
TEST(ServerFaultText, AConnectionRefusedForAnotherReasonSaysWhatToCheck)
{
    // The text ends in a line break, as the driver gives it. The expected message closes its
    // parenthesis directly after "does not exist", so the break has to be trimmed.
    const QSqlError error(QString::fromUtf8(connect),
                          QStringLiteral("connection to server at \"127.0.0.1\", port 47808 "
                                         "failed: FATAL:  database \"nosuchdb\" does not exist\n"),
                          QSqlError::ConnectionError);
    const DatabaseError failure = serverConnectFailure(error, server);
    // The fault is the same as for a server that does not answer, so code that goes by the fault
    // treats both alike. Only the description tells the user to check the Data Path and the data
    // source.
    EXPECT_EQ(failure.fault(), DatabaseFault::Unreachable);
    // The whole message is compared, not just its start, so a change to any word of the advice has
    // to be made here too.
    EXPECT_EQ(failure.description(),
              QStringLiteral("Halvane could not connect to the database server odbc:DSN=Kelvora "
                             "(connection to server at \"127.0.0.1\", port 47808 failed: FATAL:  "
                             "database \"nosuchdb\" does not exist). Check the Data Path in Tasks "
                             "> Settings and the ODBC data source it names, then try again."));
}

} // namespace
