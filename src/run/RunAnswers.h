#pragma once

#include <QString>
#include <optional>

namespace halvane {

// What the command line chose for the questions that have a choice.
struct RunChoices {
    bool clearBefore = false;             // --clear
    bool clearAfter = false;              // --clear-after
    bool clearExported = false;           // --clear-exported
    bool sendCorrections = false;         // --send-corrections
    std::optional<qint32> startingNumber; // --start
};

struct RunAnswer {
    bool yes = false;
    QString reason; // why, for the log
};

// The answer an unattended run gives to a question the window would ask.
// A question without a default here is answered No, the safe side of every
// question the commands ask.
RunAnswer answerQuestion(const QString& text, const QString& title, const RunChoices& choices);

// The questions and their defaults, for --help.
QString questionDefaultsHelp();

} // namespace halvane
