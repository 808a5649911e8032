#pragma once

#include "core/Operator.h"
#include "run/RunAnswers.h"

namespace halvane {

class RunLog;

// The operator of an unattended run: writes every message to the log,
// answers every question by its documented default and notes whether an
// error was shown.
class LogOperator : public Operator {
public:
    LogOperator(RunLog& log, const RunChoices& choices) : m_log(log), m_choices(choices) {}

    void inform(const QString& text, const QString& title, MessageIcon icon) override;
    void informFailure(const QString& text, const QString& title, const QString& cause) override;
    bool ask(const QString& text, const QString& title) override;
    void status(const QString&) override {}
    void progress(qint64, qint64) override {}
    std::optional<QString> askStartingNumber() override;

    bool errorShown() const { return m_errorShown; }
    // The later slices of an import keep what the earlier ones staged.
    void setClearBefore(bool clear) { m_choices.clearBefore = clear; }

private:
    RunLog& m_log;
    RunChoices m_choices;
    bool m_errorShown = false;
};

} // namespace halvane
