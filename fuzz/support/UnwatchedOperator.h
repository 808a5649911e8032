#pragma once

#include "core/Operator.h"

namespace halvane::fuzz {

// An operator nobody watches: shows nothing, declines every question and
// cancels the starting-number prompt.
class UnwatchedOperator : public Operator {
public:
    void inform(const QString& text, const QString& title, MessageIcon icon) override;
    bool ask(const QString& text, const QString& title) override;
    void status(const QString& text) override;
    void progress(qint64 done, qint64 total) override;
    std::optional<QString> askStartingNumber() override;
};

} // namespace halvane::fuzz
