#pragma once

#include <QtGlobal>

class QThread;

namespace halvane {

class RunLog;

// While it lives, what Qt warns of on the run's own thread (a SQL driver's
// statement the server refused, as a conflict tried again or a probe) is
// written to the run's log rather than to standard error, which cron mails
// every evening as if the run had failed. Debug and informational messages,
// a fatal one and those of other threads go where they went before.
class QtWarningsLogged {
public:
    explicit QtWarningsLogged(RunLog& log);
    ~QtWarningsLogged();
    QtWarningsLogged(const QtWarningsLogged&) = delete;
    QtWarningsLogged& operator=(const QtWarningsLogged&) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    RunLog& m_log;
    QThread* m_thread;
    QtMessageHandler m_previous;
};

} // namespace halvane
