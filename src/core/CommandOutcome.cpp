#include "core/CommandOutcome.h"

namespace halvane {

QString CommandOutcome::ending() const
{
    if (failed())
        return QStringLiteral("failed: ") + failure;
    if (needsAttention())
        return QStringLiteral("needs attention: ") + attention.join(QStringLiteral("; "));
    return QStringLiteral("completed");
}

QString counted(qint64 count, const QString& one, const QString& many)
{
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

} // namespace halvane
