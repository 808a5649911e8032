#pragma once

#include "ServerDatabase.h"
#include "data/Database.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace halvane::testing {

// Kelvora's tables on the tests' server, holding customer 7 (Corner Deli)
// and item 500 (a claw hammer, 100 on hand), and halvane-run run in this
// process against workspaces whose Data Path names it.
class SampleKelvoraOnServer : public ::testing::Test {
protected:
    void SetUp() override;

    // halvane-run with these arguments; its exit status, its output in output.
    int run(const QStringList& arguments);
    // setup-server from the workspace, which must succeed.
    void setUpServer(const QString& workspace);

    ServerDatabase server;
    std::unique_ptr<Database> kelvora;
    QString output;
};

} // namespace halvane::testing
