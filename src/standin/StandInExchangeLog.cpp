#include "standin/StandInExchangeLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace halvane {

void StandInExchangeLog::append(const QString& heading, const QByteArray& text,
                                const ProcessorNotice& notice)
{
    const QString reason = write(heading, text);
    if (!reason.isEmpty() && !m_failing && notice) {
        notice(QStringLiteral("Could not write the QuickBooks exchange log %1: %2. Going on "
                              "without it.")
                   .arg(QDir::toNativeSeparators(m_path), reason));
    }
    m_failing = !reason.isEmpty();
}

QString StandInExchangeLog::write(const QString& heading, const QByteArray& text) const
{
    QFile log(m_path);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return log.errorString();
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs);
    QByteArray entry = QStringLiteral("---- %1 %2\n").arg(stamp, heading).toUtf8();
    // A whole year's response runs to hundreds of megabytes; its opening shows
    // support what was answered without the log outgrowing the disk.
    constexpr qsizetype longestEntry = 256 * 1024;
    const QByteArray logged = text.left(longestEntry);
    entry += logged;
    if (!logged.endsWith('\n'))
        entry += '\n';
    if (text.size() > logged.size()) {
        entry += QStringLiteral("---- (%1 more bytes not logged)\n")
                     .arg(text.size() - logged.size())
                     .toUtf8();
    }
    if (log.write(entry) != entry.size() || !log.flush())
        return log.errorString();
    return QString();
}

} // namespace halvane
