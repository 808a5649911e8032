#pragma once

#include "ProgramRun.h"

#include <QDate>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QTemporaryDir;

namespace halvane::testing {

// The exit status of a run that finished but left something for a person, as
// every run on a generated workspace that validates does: some of its lines
// stay unmatched.
inline constexpr int finishedNeedingAttention = 3;

// This process's environment without any display or Qt platform named, and
// without a login session's runtime folder, as cron starts a program.
QProcessEnvironment withoutDisplay();

// halvane-run as a process of its own, without any display in its environment.
ProgramRun runProcess(const QStringList& arguments);
// The same program run in this process.
ProgramRun runInProcess(const QStringList& arguments);

// The last day the generated workspaces sell on, and the arguments importing it.
QDate saleDay();
QStringList saleDayArguments();

// A generated workspace in dir/name, selling up to saleDay(); returns its path.
// With stageGroupLines the kit sold that day is staged line by line, so that
// importing the day leaves nothing for a person.
QString makeWorkspace(const QTemporaryDir& dir, const QString& name, bool stageGroupLines = false);

} // namespace halvane::testing
