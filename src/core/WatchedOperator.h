#pragma once

#include "core/CommandOutcome.h"
#include "core/Operator.h"

namespace halvane {

// Passes everything on to the operator it wraps and notes the boxes a person
// has to read: the first error, and how many warnings, those about a name
// longer than 30 characters left out.
class WatchedOperator : public Operator {
public:
    explicit WatchedOperator(Operator& inner) : m_inner(inner) {}

    void inform(const QString& text, const QString& title, MessageIcon icon) override;
    void informFailure(const QString& text, const QString& title, const QString& cause) override;
    bool ask(const QString& text, const QString& title) override;
    bool askNoByDefault(const QString& text, const QString& title) override;
    void status(const QString& text) override;
    void progress(qint64 done, qint64 total) override;
    std::optional<QString> askStartingNumber() override;
    void waitForQuickBooks(const std::function<void()>& exchange) override;

    // Gives outcome the error and the warnings seen so far, and starts afresh.
    void addTo(CommandOutcome& outcome);

private:
    void note(const QString& text, const QString& title, MessageIcon icon);

    Operator& m_inner;
    QString m_error;
    qsizetype m_warnings = 0;
};

// "Error", "Error from QuickBooks", "Print Error: 3": the command did not do
// what was asked.
bool isErrorTitle(const QString& title);

} // namespace halvane
