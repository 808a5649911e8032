/*
 * Puts export times and journal entries into the wording the operator reads, with every time going
 * through exportMoment so that all of them show the same minute format.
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
    const QString kind =
        entry.kind == ExportKind::Items ? QStringLiteral("items") : QStringLiteral("customers");
    return QStringLiteral("the export of %1 of %2").arg(kind, exportMoment(entry.exportedAt));
}

// The list is taken by value so it can be sorted here, and must hold at least one moment because
// takeLast needs an entry.
QString exportMoments(QList<QDateTime> moments)
{
    std::sort(moments.begin(), moments.end());
    QStringList shown;
    for (const QDateTime& moment : moments) {
        const QString text = exportMoment(moment);
        // Compared as text: 09:12:05 and 09:12:40 both read 09:12 and appear once.
        if (!shown.contains(text))
            shown << text;
    }
    const QString last = shown.takeLast();
    return shown.isEmpty() ? last
                           : shown.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString lineCount(qsizetype lines)
{
    return lines == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(lines);
}

} // namespace halvane
