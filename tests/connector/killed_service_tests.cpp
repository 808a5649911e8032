#include "RunSupport.h"
#include "connector/ConnectorProgram.h"
#include "connector/WebConnectorStandIn.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

// The password goes in through the input stream, not as an argument. Output and errors share one
// string, which is shown if the command fails.
void setPassword(const QString& workspace, QString password)
{
    QString said;
    QTextStream in(&password);
    QTextStream out(&said);
    ConnectorProgram program;
    ASSERT_EQ(program.start({"--workspace", workspace, "--set-password", "--user", "office"}, in,
                            out, out),
              0)
        << said.toStdString();
}

} // namespace

TEST(KilledService, ASessionKilledMidwayLeavesTheWorkspaceToTheNextRun)
{
    QTemporaryDir dir;
    const QString workspace = makeWorkspace(dir, QStringLiteral("ws"));
    setPassword(workspace, QStringLiteral("pw\n"));
    const QStringList steps = saleDayArguments() + QStringList{"import", "validate"};

    QProcess service;
    service.setProcessEnvironment(withoutDisplay());
    service.start(QStringLiteral(HALVANE_CONNECTOR_PROGRAM),
                  QStringList{"--workspace", workspace, "--listen", "127.0.0.1:0", "--"} + steps);
    const quint16 port = listeningPort(service);
    ASSERT_NE(port, 0);

    QNetworkAccessManager network;
    WebConnectorStandIn webConnector(
        overNetwork(network, QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port))));
    const QStringList session = webConnector.authenticate("office", "pw");
    // An empty second string means the sign-in was accepted; the first identifies the session in
    // later calls.
    ASSERT_EQ(session.value(1), QString());
    // The run now holds the workspace, waiting for QuickBooks' first answer.
    ASSERT_TRUE(webConnector.sendRequestXml(session.value(0)).contains("QBXML"));
    // A killed process gets no chance to clean up after itself, so whatever it held is left as it
    // was.
    service.kill();
    ASSERT_TRUE(service.waitForFinished(30000));

    const ProgramRun run =
        runInProcess(QStringList{QStringLiteral("--workspace"), workspace} + steps);
    EXPECT_EQ(run.exitCode, finishedNeedingAttention) << run.out.toStdString();
}
