// A Data Path that names a database server: what it opens, how messages show
// it, and whether it gives a password.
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

} // namespace
