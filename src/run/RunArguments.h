#pragma once

#include "commands/Command.h"
#include "core/Errors.h"
#include "export/UnfinishedExports.h"
#include "run/RunAnswers.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace halvane {

struct RunStep {
    StepKind kind;
    QString word;            // as given on the command line
    const Command* command;  // what the step runs
    const Command* editList; // the list an edit-list step prints (its command); null otherwise
    QString pdf;             // where an edit list is written
    std::optional<FoundInKelvora> found; // what settle-export records
};

struct RunOptions {
    QString workspace; // absolute
    QDate from;
    QDate to;
    RunChoices choices;
    QString logFile;    // absolute; empty: standard output only
    bool quiet = false; // standard output only when the run ends other than with status 0
    QList<RunStep> steps;
};

enum class RunAction { Run, Help, Version };

struct RunArguments {
    RunAction action = RunAction::Run;
    RunOptions options;
};

// A command line that cannot be run; the text says what to change.
class UsageError : public Failure {
public:
    using Failure::Failure;
};

// Reads the arguments after the program name. Relative paths are taken from
// the current folder, dates default to today. Fails with UsageError.
RunArguments parseRunArguments(const QStringList& arguments, const QDate& today);

// "went" or "not-sent", as settle-export takes it.
QString findingWord(FoundInKelvora found);

// The synopsis shown after a usage error.
QString usageText();
// Steps, options and the defaults of every question.
QString helpText();

} // namespace halvane
