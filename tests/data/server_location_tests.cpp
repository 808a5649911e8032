// A Data Path that names a database server: what it opens, how messages show
// it, whether it gives a password, and the driver options it may not give.
#include "data/Database.h"
#include "data/ServerLocation.h"

#include <gtest/gtest.h>

using namespace halvane;

namespace {

TEST(ServerLocation, ReadsTheDataPathsAnOfficeWrites)
{
    struct Case {
        const char* dataPath;
        bool server;
        const char* connection; // what it opens, for a server
        const char* shown;      // in messages and the journal
        bool password;
    };
    const Case cases[] = {
        {"odbc:Kelvora", true, "DSN=Kelvora", "odbc:DSN=Kelvora", false},
        {"  ODBC:  Kelvora  ", true, "DSN=Kelvora", "odbc:DSN=Kelvora", false},
        {"odbc:DSN=Kelvora", true, "DSN=Kelvora", "odbc:DSN=Kelvora", false},
        {"odbc:Kelvora;Database=demo", true, "DSN=Kelvora;Database=demo",
         "odbc:DSN=Kelvora;Database=demo", false},
        {"odbc:Driver={ODBC Driver 18 for SQL Server};Server=OFFICE\\SQLEXPRESS;"
         "Database=kelvora;Trusted_Connection=yes;",
         true,
         "Driver={ODBC Driver 18 for SQL Server};Server=OFFICE\\SQLEXPRESS;Database=kelvora;"
         "Trusted_Connection=yes;",
         "odbc:Driver={ODBC Driver 18 for SQL Server};Server=OFFICE\\SQLEXPRESS;"
         "Database=kelvora;Trusted_Connection=yes",
         false},
        {"odbc:DSN=Kelvora;PWD=s3cret", true, "DSN=Kelvora;PWD=s3cret", "odbc:DSN=Kelvora;PWD=***",
         true},
        {"odbc:DSN=Kelvora; password = s3cret ;Uid=clerk", true,
         "DSN=Kelvora; password = s3cret ;Uid=clerk", "odbc:DSN=Kelvora;password=***;Uid=clerk",
         true},
        // A braced value may hold ';' and '}' doubled: none of it is read as a key.
        {"odbc:DSN=Kelvora;Pwd={a;b}}PWD=c};Uid=clerk", true,
         "DSN=Kelvora;Pwd={a;b}}PWD=c};Uid=clerk", "odbc:DSN=Kelvora;Pwd=***;Uid=clerk", true},
        {"odbc:Driver={x;PWD=y};Server=db1", true, "Driver={x;PWD=y};Server=db1",
         "odbc:Driver={x;PWD=y};Server=db1", false},
        {"odbc:DSN=Kelvora;PWDX=1;MyPassword=2", true, "DSN=Kelvora;PWDX=1;MyPassword=2",
         "odbc:DSN=Kelvora;PWDX=1;MyPassword=2", false},
        // PostgreSQL's driver hands pqopt on to its client library, password and all.
        {"odbc:DSN=Kelvora;pqopt={password=s3cret sslmode=require}", true,
         "DSN=Kelvora;pqopt={password=s3cret sslmode=require}", "odbc:DSN=Kelvora;pqopt=***", true},
        // SQL Server's driver: a key store's secret, a client key file's password.
        {"odbc:DSN=Kelvora;KeystoreAuthentication=KeyVaultClientSecret;KeystoreSecret=s3cret", true,
         "DSN=Kelvora;KeystoreAuthentication=KeyVaultClientSecret;KeystoreSecret=s3cret",
         "odbc:DSN=Kelvora;KeystoreAuthentication=KeyVaultClientSecret;KeystoreSecret=***", true},
        {"odbc:DSN=Kelvora;ClientCertificate=file:c.pem;ClientKey=file:c.key,s3cret", true,
         "DSN=Kelvora;ClientCertificate=file:c.pem;ClientKey=file:c.key,s3cret",
         "odbc:DSN=Kelvora;ClientCertificate=file:c.pem;ClientKey=***", true},
        {"odbc:DSN=Kelvora;ClientKey=file:c.key", true, "DSN=Kelvora;ClientKey=file:c.key",
         "odbc:DSN=Kelvora;ClientKey=file:c.key", false},
        {"odbc:DSN=Kelvora;pqopt={sslmode=require}", true, "DSN=Kelvora;pqopt={sslmode=require}",
         "odbc:DSN=Kelvora;pqopt={sslmode=require}", false},
        {"C:\\DATA\\", false, nullptr, nullptr, false},
        {"odbc", false, nullptr, nullptr, false},
        {"data/odbc:Kelvora", false, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataPath);
        const QString dataPath = QString::fromUtf8(c.dataPath);
        EXPECT_EQ(namesServer(dataPath), c.server);
        if (!c.server)
            continue;
        const QString connection = serverConnectionString(dataPath);
        EXPECT_EQ(connection, QString::fromUtf8(c.connection));
        EXPECT_EQ(shownServer(dataPath), QString::fromUtf8(c.shown));
        EXPECT_EQ(holdsPassword(connection), c.password);
        EXPECT_FALSE(shownServer(dataPath).contains(QStringLiteral("s3cret")));
        // The journal opens again what messages show.
        EXPECT_EQ(shownLocation(shownServer(dataPath)), shownServer(dataPath));
    }
}

// The options that would make the driver run SQL, or the driver manager load
// a library or read or write a file, at every connection.
TEST(ServerLocation, RefusesTheOptionsThatRunSqlOrLoadALibrary)
{
    struct Case {
        const char* dataPath;
        const char* refused; // the start of what the refusal says, or nullptr
    };
    const Case cases[] = {
        {"odbc:DSN=Kelvora;ConnSettings={create table pwned(x int)}", "gives ConnSettings, SQL"},
        {"odbc:DSN=Kelvora; connsettings = set search_path to x", "gives connsettings, SQL"},
        {"odbc:DSN=Kelvora;A6=create table pwned(x int)", "gives A6, SQL"},
        {"odbc:Driver={/tmp/any.so};Server=db1", "gives Driver={/tmp/any.so}, a library file"},
        {"odbc:Driver=psqlodbcw.so;Server=db1", "gives Driver=psqlodbcw.so, a library file"},
        {"odbc:Driver={libmsodbcsql-18.3.so.2.1};Server=db1", "gives Driver={libmsodbcsql"},
        {"odbc:Driver=C:\\Tools\\any.DLL;Server=db1", "gives Driver=C:\\Tools\\any.DLL"},
        {"odbc:Driver={PostgreSQL Unicode};Setup=..\\setup;Server=db1", "gives Setup="},
        {"odbc:FILEDSN=kelvora;Server=db1", "gives FILEDSN, a file"},
        {"odbc:C:\\Office\\Kelvora.DSN", "names a file data source (.dsn)"},
        {"odbc:DSN=Kelvora;SAVEFILE=kelvora", "gives SAVEFILE, a file"},
        {"odbc:DSN=Kelvora;DMConnAttr=[106]=/tmp/any.so", "gives DMConnAttr, attributes"},
        {"odbc:DSN=Kelvora;DMEnvAttr=x", "gives DMEnvAttr"},
        {"odbc:DSN=Kelvora;DMStmtAttr=x", "gives DMStmtAttr"},
        // What a Data Path may hold.
        {"odbc:Kelvora", nullptr},
        {"odbc:Driver={PostgreSQL Unicode};Server=db1;Port=5432;Database=kelvora;Uid=clerk;"
         "sslmode=require;pqopt={sslrootcert=root.crt}",
         nullptr},
        {"odbc:Driver={ODBC Driver 18 for SQL Server};Server=OFFICE\\SQLEXPRESS;"
         "Database=kelvora;Trusted_Connection=yes;TrustServerCertificate=yes;App=Halvane",
         nullptr},
        // Only a whole key counts; a braced value is no key.
        {"odbc:DSN=Kelvora;MyConnSettings=1;Database={x;ConnSettings=y}", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataPath);
        const QString refused =
            refusedOption(serverConnectionString(QString::fromUtf8(c.dataPath)));
        if (!c.refused) {
            EXPECT_EQ(refused, QString()) << qPrintable(refused);
            continue;
        }
        EXPECT_TRUE(refused.startsWith(QString::fromUtf8(c.refused))) << qPrintable(refused);
        // Every command opens Kelvora's database this way, and stops before
        // the driver is asked for anything.
        try {
            Database kelvora(QString::fromUtf8(c.dataPath));
            ADD_FAILURE() << "opened";
        } catch (const DatabaseError& failure) {
            const QString shown = failure.description();
            EXPECT_TRUE(
                shown.startsWith(QStringLiteral("The Data Path %1 %2.")
                                     .arg(shownServer(QString::fromUtf8(c.dataPath)), refused)))
                << qPrintable(shown);
            EXPECT_TRUE(shown.endsWith(QStringLiteral("Then correct the Data Path in Tasks > "
                                                      "Settings.")))
                << qPrintable(shown);
        }
    }
}

} // namespace
