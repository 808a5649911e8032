#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace halvane {

enum class MessageIcon { None, Exclamation };

// How a command talks to the person at the keyboard. The main window answers
// with message boxes and its status line; tests answer from a script.
class Operator {
public:
    virtual ~Operator() = default;

    // An OK box.
    virtual void inform(const QString& text, const QString& title,
                        MessageIcon icon = MessageIcon::None) = 0;
    // An OK box for a failure whose cause the box leaves out (the title's
    // number stands for it); a log keeps the cause beside the text.
    virtual void informFailure(const QString& text, const QString& title, const QString& /*cause*/)
    {
        inform(text, title);
    }
    // A Yes/No box without an icon; true means Yes.
    virtual bool ask(const QString& text, const QString& title) = 0;
    // The same with No as the default button, for a question whose Yes is
    // hard to take back.
    virtual bool askNoByDefault(const QString& text, const QString& title)
    {
        return ask(text, title);
    }
    // The status line; shown at once (repaints are throttled by the window).
    virtual void status(const QString& text) = 0;
    // Progress of a long command beneath the status line; total 0 hides it.
    virtual void progress(qint64 done, qint64 total) = 0;
    // The starting customer number dialog; nullopt when the operator cancels.
    virtual std::optional<QString> askStartingNumber() = 0;
    // Runs exchange, which blocks until QuickBooks answers (seconds to minutes),
    // showing meanwhile that the program waits for QuickBooks. The window runs it
    // on a thread of its own and keeps painting while it takes no input; a
    // failure of exchange is thrown again here. Without a window it just runs.
    virtual void waitForQuickBooks(const std::function<void()>& exchange) { exchange(); }
};

} // namespace halvane
