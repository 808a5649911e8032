/*
 * Words exports, moments, numbers and line counts for messages to the operator. The functions only
 * build text from their arguments, and exportMoment gives the others one date and time format.
 */
#include "export/ExportDescription.h"

#include "core/Dates.h"

#include <algorithm>

namespace halvane {

QString exportMoment(const QDateTime& when)
{
    return operatorDate(when.date()) + QStringLiteral(" at ") +
           when.time().toString(QStringLiteral("hh:mm"));
}

QString exportName(const JournalEntry& entry)
{
    // A kind that is neither Items nor Corrections reads as customers, so a new kind needs its own
    // case here.
    const QString kind = entry.kind == ExportKind::Items         ? QStringLiteral("items")
                         : entry.kind == ExportKind::Corrections ? QStringLiteral("corrections")
                                                                 : QStringLiteral("customers");
    return QStringLiteral("the export of %1 of %2").arg(kind, exportMoment(entry.exportedAt));
}

QString exportMoments(QList<QDateTime> moments)
{
    std::sort(moments.begin(), moments.end());
    QStringList shown;
    for (const QDateTime& moment : moments) {
        // Compared as shown, to the minute: exports at 09:12:05 and 09:12:40 appear once.
        const QString text = exportMoment(moment);
        if (!shown.contains(text))
            shown << text;
    }
    // Needs at least one moment, as an empty list has no last text to take.
    const QString last = shown.takeLast();
    return shown.isEmpty() ? last
                           : shown.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString numberRanges(QList<qint64> numbers)
{
    constexpr qsizetype runsNamed = 12;
    std::sort(numbers.begin(), numbers.end());
    QStringList runs;
    qsizetype i = 0;
    for (; i < numbers.size() && runs.size() < runsNamed; ++i) {
        const qint64 first = numbers[i];
        // Leaves i on the run's last number, and the outer loop then steps to the next run.
        while (i + 1 < numbers.size() && numbers[i + 1] == numbers[i] + 1)
            ++i;
        runs << (numbers[i] == first ? QString::number(first)
                                     : QStringLiteral("%1 to %2").arg(first).arg(numbers[i]));
    }
    // Here i is the first number not named, so this counts numbers, not runs.
    const qsizetype more = numbers.size() - i;
    return more > 0 ? runs.join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(more)
                    : runs.join(QStringLiteral(", "));
}

QString lineCount(qsizetype lines)
{
    return lines == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(lines);
}

} // namespace halvane
