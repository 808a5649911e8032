#pragma once

#include "ScriptedOperator.h"

#include <functional>

namespace halvane::testing {

// A scripted operator that lets something happen while a question of it is
// open, as another program or the person might while the box waits.
class InterruptingOperator : public ScriptedOperator {
public:
    // Called with the question's text before it is answered.
    std::function<void(const QString& question)> whileAsking;

    bool ask(const QString& text, const QString& title) override
    {
        interrupt(text);
        return ScriptedOperator::ask(text, title);
    }
    bool askNoByDefault(const QString& text, const QString& title) override
    {
        interrupt(text);
        return ScriptedOperator::askNoByDefault(text, title);
    }

private:
    void interrupt(const QString& question)
    {
        if (whileAsking)
            whileAsking(question);
    }
};

} // namespace halvane::testing
