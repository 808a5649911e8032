#pragma once

#include "core/Operator.h"

class QWidget;

namespace halvane {

class StatusLine;

// The Operator of the running program: message boxes over the main window and
// its status line, with the bar running while QuickBooks works.
class MessageBoxOperator : public Operator {
public:
    MessageBoxOperator(QWidget* window, StatusLine& statusLine);

    void inform(const QString& text, const QString& title, MessageIcon icon) override;
    bool ask(const QString& text, const QString& title) override;
    bool askNoByDefault(const QString& text, const QString& title) override;
    void status(const QString& text) override;
    void progress(qint64 done, qint64 total) override;
    std::optional<QString> askStartingNumber() override;
    void waitForQuickBooks(const std::function<void()>& exchange) override;

private:
    QWidget* m_window;
    StatusLine& m_statusLine;
};

} // namespace halvane
