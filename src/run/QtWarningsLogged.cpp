/*
 * Sends Qt's messages through one static handler, which finds the living object by a file-wide
 * pointer, so only one such object may live at a time.
 */
#include "run/QtWarningsLogged.h"

#include "run/RunLog.h"

#include <QThread>

namespace halvane {

namespace {

QtWarningsLogged* current = nullptr;

} // namespace

QtWarningsLogged::QtWarningsLogged(RunLog& log)
    : m_log(log), m_thread(QThread::currentThread()), m_previous(qInstallMessageHandler(handle))
{
    current = this;
}

QtWarningsLogged::~QtWarningsLogged()
{
    qInstallMessageHandler(m_previous);
    current = nullptr;
}

void QtWarningsLogged::handle(QtMsgType type, const QMessageLogContext& context,
                              const QString& text)
{
    // A message that comes after the handler is installed but before current is set belongs to no
    // log yet and is dropped.
    if (!current)
        return;
    const bool warning = type == QtWarningMsg || type == QtCriticalMsg;
    if (warning && QThread::currentThread() == current->m_thread)
        current->m_log.write(QStringLiteral("Qt"), text);
    else
        current->m_previous(type, context, text);
}

} // namespace halvane
