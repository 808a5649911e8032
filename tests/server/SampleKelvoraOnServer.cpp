/*
 * Seeds a Kelvora database for each test and runs the command-line program inside the test
 * process, keeping its text for assertions.
 */
#include "SampleKelvoraOnServer.h"

#include "run/RunProgram.h"
#include "workspace/SchemaWriter.h"

#include <QTextStream>

namespace halvane::testing {

void SampleKelvoraOnServer::SetUp()
{
    // Failing here leaves SetUp early, and GoogleTest then skips the test body, which would find
    // kelvora null.
    ASSERT_FALSE(server.connectionString().isEmpty()) << qPrintable(server.error());
    workspace::createKelvoraOnServer(server.dataPath());
    kelvora = std::make_unique<Database>(server.dataPath());
    kelvora->execute(
        QStringLiteral("insert into customer (c_number, c_name) values (7, 'Corner Deli')"));
    // Stock checks count down from this 100: four exported lines of 2 leave 92.
    kelvora->execute(QStringLiteral("insert into inventory (item_number, description, "
                                    "inventory_onhand) values (500, 'claw hammer', 100)"));
}

int SampleKelvoraOnServer::run(const QStringList& arguments)
{
    QString text;
    QTextStream out(&text), err(&text);
    const int status = runProgram(arguments, out, err);
    out.flush();
    // Replaces the previous run's text.
    output = text;
    return status;
}

void SampleKelvoraOnServer::setUpServer(const QString& workspace)
{
    // A non-zero status ends only this helper, not the calling test.
    ASSERT_EQ(run({QStringLiteral("--workspace"), workspace, QStringLiteral("setup-server")}), 0)
        << qPrintable(output);
}

} // namespace halvane::testing
