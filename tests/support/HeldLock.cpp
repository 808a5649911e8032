#include "HeldLock.h"

#include <stdexcept>

namespace halvane::testing {

HeldLock::HeldLock(const QString& file, Kind kind)
{
    m_holder.start(
        QStringLiteral(HALVANE_LOCK_HOLDER),
        {file, kind == Exclusive ? QStringLiteral("exclusive") : QStringLiteral("shared")});
    if (!m_holder.waitForReadyRead(10000) || m_holder.readLine().trimmed() != "held")
        throw std::runtime_error("the lock holder could not lock " + file.toStdString() + ": " +
                                 m_holder.readAllStandardError().toStdString());
}

HeldLock::~HeldLock()
{
    m_holder.closeWriteChannel();
    if (!m_holder.waitForFinished(10000))
        m_holder.kill();
}

} // namespace halvane::testing
