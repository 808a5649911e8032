#pragma once

#include "ScriptedOperator.h"
#include "core/CommandContext.h"
#include "core/Session.h"
#include "data/StagingStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace halvane::testing {

// Every row of a select on database, each as its values rendered as text.
QList<QStringList> rowsOf(Database& database, const QString& sql);

// A fresh staging database in a temporary folder, opened as at start-up, with a
// scripted operator and a context for commands. QuickBooks is unreachable
// unless a test sets ctx.newRequestProcessor.
class StagingFixture : public ::testing::Test {
protected:
    void SetUp() override;
    QString path(const QString& name) const { return dir.filePath(name); }
    // Runs sql on the staging file with bound values.
    void exec(const QString& sql, const QVariantList& values = {});
    int count(const QString& table);
    // Every row of a select, each as its values rendered as text.
    QList<QStringList> rows(const QString& sql);

    QTemporaryDir dir;
    Session session;
    ScriptedOperator op;
    std::unique_ptr<StagingStore> staging;
    std::unique_ptr<CommandContext> ctx;
};

} // namespace halvane::testing
