#pragma once

#include "bench/BenchFigures.h"
#include "bench/TimedProcessor.h"
#include "core/CommandContext.h"
#include "core/Session.h"
#include "data/StagingStore.h"

#include <functional>
#include <memory>

namespace halvane::bench {

class QuietOperator;

// Makes the workspace in dir, or with keep reuses the one there.
WorkspaceFigures prepareWorkspace(const QString& dir, bool keep,
                                  const workspace::WorkspaceOptions& options);

// A workspace opened as the program opens it, in its working directory, with
// what an earlier run left behind removed: the exchange log, Kelvora's sales
// tracking and the export journal. Runs the commands as the menu does and times
// them, each in the workspace's folder, so that two workspaces can take turns.
class BenchWorkspace {
public:
    BenchWorkspace(const QString& dir, QString fromDate, QString toDate);

    Session& session() { return m_session; }
    Database& staging() { return m_staging->database(); }
    QString kelvoraFile() const;

    CommandFigures importData(QuietOperator& op);
    CommandFigures getInventoryOnHand(QuietOperator& op);
    CommandFigures validateItems(QuietOperator& op);
    CommandFigures exportItems(QuietOperator& op);
    // After the export: the same dates, every line sent compared with QuickBooks.
    CommandFigures checkQuickBooksChanges(QuietOperator& op);

private:
    using Command = std::function<void(CommandContext&)>;
    void workHere() const;
    CommandFigures timed(const QString& name, QuietOperator& op, const Command& command);

    QString m_dir;
    QString m_fromDate;
    QString m_toDate;
    Session m_session;
    std::unique_ptr<StagingStore> m_staging;
    std::shared_ptr<QuickBooksFigures> m_quickBooks = std::make_shared<QuickBooksFigures>();
    RequestProcessorFactory m_processors;
};

} // namespace halvane::bench
