// Settings > OK with a Data Path naming the tests' server, which answers with
// Kelvora's tables and Halvane's set-up: the dialog says what it found there
// and keeps the Data Path without a question.
#include "ScriptedOperator.h"
#include "ServerDatabase.h"
#include "app/qbsettings.h"
#include "core/Session.h"
#include "workspace/SchemaWriter.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

TEST(ServerSettings, OkSaysWhatTheServerHoldsAndKeepsTheDataPath)
{
    ServerDatabase server;
    ASSERT_FALSE(server.connectionString().isEmpty()) << qPrintable(server.error());
    workspace::createKelvoraOnServer(server.dataPath());
    workspace::setUpServerForHalvane(server.dataPath());
    Session session;
    ScriptedOperator op;
    qbsettings dialog(session, op, nullptr);
    dialog.show();
    dialog.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(server.dataPath());
    dialog.findChild<QPushButton*>(QStringLiteral("Command2"))->click();

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(session.updatePath);
    EXPECT_EQ(session.settings.PM_PATH, server.dataPath());
    EXPECT_EQ(op.boxes(),
              QList<Box>{(Box{Box::Inform,
                              QStringLiteral("Halvane reached Kelvora's database on the server %1, "
                                             "and Kelvora's tables are there. Halvane's set-up "
                                             "is there.")
                                  .arg(server.dataPath().chopped(1)),
                              QStringLiteral("Data Path")})});
}

} // namespace
