#include "export/UnfinishedExports.h"

#include "core/Errors.h"
#include "core/Operator.h"
#include "data/StagingStore.h"
#include "export/ExportDescription.h"
#include "export/KelvoraComparison.h"

#include <QDir>

namespace halvane {

namespace {

const QString journalTitle = QStringLiteral("Export Journal");

// What became of the entry, for the operator.
QString settle(ExportJournal& journal, const JournalEntry& entry, bool inKelvora)
{
    const QString file = QDir::toNativeSeparators(entry.kelvoraFile);
    if (entry.state == ExportState::Pending) {
        const QString opening =
            QStringLiteral("Halvane stopped during %1 before it could record whether the export "
                           "reached Kelvora. ")
                .arg(exportName(entry));
        if (inKelvora) {
            journal.setState(entry.id, ExportState::Exported);
            return opening + QStringLiteral("Kelvora's file %1 holds what it wrote, so the "
                                            "export journal now lists it as exported.")
                                 .arg(file);
        }
        journal.remove(entry.id);
        return opening + QStringLiteral("Kelvora's file %1 does not hold what it would have "
                                        "written, so it did not take place; the export journal "
                                        "no longer lists it. Export again if it is still wanted.")
                             .arg(file);
    }
    const QString opening = QStringLiteral("Halvane stopped while undoing %1, before it could "
                                           "record whether the undo reached Kelvora. ")
                                .arg(exportName(entry));
    if (inKelvora) {
        journal.setState(entry.id, ExportState::Exported);
        return opening + QStringLiteral("Kelvora's file %1 still holds what the export wrote, so "
                                        "the export journal lists it as exported; use Undo Last "
                                        "Export again if it should still be undone.")
                             .arg(file);
    }
    journal.setState(entry.id, ExportState::Undone);
    return opening + QStringLiteral("Kelvora's file %1 no longer holds what the export wrote, so "
                                    "the export journal now lists it as undone.")
                         .arg(file);
}

} // namespace

bool settleUnfinishedExports(StagingStore& staging, Operator& op)
{
    ExportJournal journal(staging.database());
    bool allSettled = true;
    for (const JournalEntry& entry : journal.unsettled()) {
        bool inKelvora = false;
        try {
            Database kelvora(entry.kelvoraFile);
            kelvora.requireIntact();
            inKelvora = exportInKelvora(kelvora, entry);
        } catch (const DatabaseError& error) {
            op.inform(QStringLiteral("Whether %1 reached Kelvora is not recorded, and Kelvora's "
                                     "file %2 could not be read to find out (%3). Halvane looks "
                                     "again before the next export or undo and at its next start.")
                          .arg(exportName(entry), QDir::toNativeSeparators(entry.kelvoraFile),
                               error.description()),
                      journalTitle);
            allSettled = false;
            continue;
        }
        op.inform(settle(journal, entry, inKelvora), journalTitle);
    }
    return allSettled;
}

} // namespace halvane
