#include "export/RepeatedLines.h"

#include "core/Errors.h"
#include "core/Operator.h"
#include "export/ExportDescription.h"

namespace halvane {

namespace {

// QuickBooks lines the journal lists, each once, and when they went.
struct JournalledLines {
    QSet<QString> ids;
    QList<QDateTime> moments;
};

// The lines' QuickBooks lines that the journal lists, leaving out those approved.
JournalledLines journalledAmong(const QList<JournalTrackingRow>& lines,
                                const QHash<QString, QList<QDateTime>>& journalled,
                                const QSet<QString>& approved = {})
{
    JournalledLines found;
    for (const JournalTrackingRow& line : lines) {
        const QString& id = line.txnLineId;
        if (id.isEmpty() || approved.contains(id) || found.ids.contains(id))
            continue;
        const auto entry = journalled.constFind(id);
        if (entry == journalled.constEnd())
            continue;
        found.ids.insert(id);
        found.moments << *entry;
    }
    return found;
}

// The repeats among the lines about to be exported, each QuickBooks line counted once.
struct Repeats {
    qsizetype copies = 0;     // staged lines whose QuickBooks line is staged before them
    JournalledLines exported; // QuickBooks lines already in Kelvora
};

Repeats findRepeats(const QList<JournalTrackingRow>& lines,
                    const QHash<QString, QList<QDateTime>>& journalled)
{
    Repeats repeats{0, journalledAmong(lines, journalled)};
    QSet<QString> seen;
    for (const JournalTrackingRow& line : lines) {
        if (line.txnLineId.isEmpty())
            continue;
        const qsizetype before = seen.size();
        seen.insert(line.txnLineId);
        if (seen.size() == before)
            ++repeats.copies;
    }
    return repeats;
}

// " (sent from FRONT, C:\Halvane)", or " (2 of them sent from ...)" where this
// workstation sent the others: the other workstations that sent the exported
// lines; empty when none did.
QString sentFromOthers(const QSet<QString>& exported, const QHash<QString, QString>& sentFrom)
{
    QStringList workstations;
    qsizetype lines = 0;
    for (const QString& id : exported) {
        const auto workstation = sentFrom.constFind(id);
        if (workstation == sentFrom.constEnd())
            continue;
        ++lines;
        if (!workstations.contains(*workstation))
            workstations << *workstation;
    }
    if (lines == 0)
        return {};
    workstations.sort();
    const QString from = QStringLiteral("sent from ") + workstations.join(QStringLiteral("; "));
    if (lines == exported.size())
        return QStringLiteral(" (%1)").arg(from);
    return QStringLiteral(" (%1 of them %2)").arg(lines).arg(from);
}

QString repeatsQuestion(const Repeats& repeats, qsizetype lines,
                        const QHash<QString, QString>& sentFrom)
{
    const qsizetype exported = repeats.exported.ids.size();
    const QString moments = exported == 0 ? QString()
                                          : exportMoments(repeats.exported.moments) +
                                                sentFromOthers(repeats.exported.ids, sentFrom);
    if (repeats.copies == 0)
        return QStringLiteral("%1 of the %2 lines to export already went to Kelvora, on %3.\r\n\r\n"
                              "Export %5 again ?\r\n\r\nYes exports all %2 lines; No leaves %6 "
                              "out and exports the other %4.")
            .arg(exported)
            .arg(lines)
            .arg(moments)
            .arg(lines - exported)
            .arg(exported == 1 ? QStringLiteral("it") : QStringLiteral("them"),
                 exported == 1 ? QStringLiteral("it") : QStringLiteral("those %1").arg(exported));
    const qsizetype distinct = lines - repeats.copies;
    const QString copies =
        QStringLiteral("%1 of the %2 lines to export %3 a QuickBooks line "
                       "staged before %4, as when the same dates are "
                       "imported twice")
            .arg(repeats.copies)
            .arg(lines)
            .arg(repeats.copies == 1 ? QStringLiteral("repeats") : QStringLiteral("repeat"),
                 repeats.copies == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    if (exported == 0)
        return copies + QStringLiteral(".\r\n\r\nExport them again ?\r\n\r\nYes exports all %1 "
                                       "lines; No exports each QuickBooks line once: %2.")
                            .arg(lines)
                            .arg(lineCount(distinct));
    return copies + QStringLiteral(", and %1 of the %2 QuickBooks lines already went to Kelvora, "
                                   "on %3.\r\n\r\nExport them again ?\r\n\r\nYes exports all %4 "
                                   "lines; No exports each QuickBooks line once and leaves out "
                                   "those already exported: %5.")
                        .arg(exported)
                        .arg(distinct)
                        .arg(moments)
                        .arg(lines)
                        .arg(lineCount(distinct - exported));
}

} // namespace

RepeatedLinesChoice leaveOutRepeatedLines(QList<JournalTrackingRow>& lines, ExportJournal& journal,
                                          Operator& op,
                                          const QHash<QString, QList<QDateTime>>& exportedElsewhere,
                                          const QHash<QString, QString>& sentFrom)
{
    QHash<QString, QList<QDateTime>> exported = journal.exportedLines();
    for (auto line = exportedElsewhere.cbegin(); line != exportedElsewhere.cend(); ++line)
        exported[line.key()] << line.value();
    Repeats repeats = findRepeats(lines, exported);
    RepeatedLinesChoice choice;
    if (repeats.copies == 0 && repeats.exported.ids.isEmpty())
        return choice;
    if (op.askNoByDefault(repeatsQuestion(repeats, lines.size(), sentFrom),
                          QStringLiteral("Export Data"))) {
        choice.sentAgain = std::move(repeats.exported.ids);
        return choice;
    }
    // Kept in place, in their order: a million lines are not held twice.
    QSet<QString> kept;
    qsizetype keptLines = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& id = lines.at(i).txnLineId;
        if (!id.isEmpty()) {
            if (repeats.exported.ids.contains(id)) {
                ++choice.alreadyExported;
                continue;
            }
            if (kept.contains(id)) {
                ++choice.stagedTwice;
                continue;
            }
            kept.insert(id);
        }
        if (keptLines != i)
            lines[keptLines] = std::move(lines[i]);
        ++keptLines;
    }
    lines.resize(keptLines);
    return choice;
}

void refuseLinesSentMeanwhile(const QList<JournalTrackingRow>& lines, ExportJournal& journal,
                              const RepeatedLinesChoice& choice)
{
    if (lines.isEmpty())
        return;
    const JournalledLines sentMeanwhile =
        journalledAmong(lines, journal.exportedLines(), choice.sentAgain);
    if (sentMeanwhile.ids.isEmpty())
        return;
    throw Failure(
        QStringLiteral("Another export sent %1 of this export to Kelvora while it was "
                       "being prepared (the export of %2). Nothing was written to "
                       "Kelvora. Export again: Halvane then asks whether to send the "
                       "lines already exported.")
            .arg(lineCount(sentMeanwhile.ids.size()), exportMoments(sentMeanwhile.moments)));
}

} // namespace halvane
