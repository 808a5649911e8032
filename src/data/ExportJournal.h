#pragma once

#include "core/Errors.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace halvane {

class Database;
class Statement;

// How the journal writes a moment (Exported_At and the rest): local time.
inline const QString journalTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// One item_tracking row an export wrote, with the QuickBooks line it came from.
struct JournalTrackingRow {
    QVariant kelvoraRow; // the row's key in item_tracking
    QString txnId;
    QString txnLineId;
    qint64 itemNumber = 0;
    qint64 customerNumber = 0;
    QVariant invoiceDate;
    qint64 invoiceNumber = 0;
    double quantity = 0;
    // The line as QuickBooks had it when it went, which a later look at
    // QuickBooks compares with: its company (where Kelvora is on a server),
    // item and customer full names, and the sale's reference. Empty where a
    // row is recorded without them, as an older journal kept its rows.
    QString qbCompany{};
    QString qbItem{};
    QString qbCustomer{};
    QString invoiceRef{};
};

} // namespace halvane

Q_DECLARE_TYPEINFO(halvane::JournalTrackingRow, Q_RELOCATABLE_TYPE);

namespace halvane {

// One Kelvora item's on-hand quantity before and after an export.
struct JournalOnHand {
    qint64 itemNumber = 0;
    QVariant before;
    QVariant after;
    // What a deduction took off, which undo gives back; null where the export
    // replaced the value, which undo puts back as it was.
    QVariant deducted;
};

struct JournalCustomer {
    QVariant kelvoraRow;
    qint64 number = 0;
    QVariant name;
    QVariant address;
    QVariant city;
    QVariant state;
    QVariant zip;
};

struct JournalHistoryRow {
    QVariant kelvoraRow;
    qint64 customerNumber = 0;
    qint64 category = 0;
};

// Corrections send what makes Kelvora agree with QuickBooks after sales went
// and were changed there: rows of the differences on lines sent before.
enum class ExportKind { Items, Customers, Corrections };

// How the journal names kind.
QString journalKindName(ExportKind kind);

// How far an export got: Pending and Undoing are written before Kelvora's
// commit and replaced once it is known, so a crash leaves them behind only
// where Kelvora must be looked at. Unknown is a state Halvane does not write
// (another program's, a damaged file): it stays as it is until the operator
// settles it.
enum class ExportState { Pending, Exported, Undoing, Undone, Unknown };

// What one export wrote into Kelvora.
struct JournalEntry {
    qint64 id = 0;
    ExportKind kind = ExportKind::Items;
    QDateTime exportedAt;
    QString kelvoraFile;
    ExportState state = ExportState::Pending;
    QString storedState; // as the journal holds it, which names an Unknown state
    // When a look at Kelvora, or the operator, settled the entry after its
    // export or undo stopped; null where the export recorded its own outcome.
    QDateTime settledAt;
    // The export's key in the server's record of exported lines; empty where
    // Kelvora is a file.
    QString exportKey;
    QList<JournalTrackingRow> tracking;
    QList<JournalOnHand> onHand;
    QList<JournalCustomer> customers;
    QList<JournalHistoryRow> history;
};

// A journal update found no entry to change: someone else settled or removed it.
class JournalEntryGone : public Failure {
public:
    using Failure::Failure;
};

// The export journal in the staging file. Every change is committed before
// it returns, so that it stands before Kelvora's commit is tried.
class ExportJournal {
public:
    explicit ExportJournal(Database& staging) : m_staging(staging) {}

    // Stores entry as pending and returns its id.
    qint64 addPending(const JournalEntry& entry);
    // These three fail with JournalEntryGone when the journal holds no entry id.
    void setState(qint64 id, ExportState state);
    // Records the state of an entry whose export or undo stopped before it could.
    void settle(qint64 id, ExportState state);
    // Removes an entry whose export did not land.
    void remove(qint64 id);
    // The entry's state as stored now; nullopt when it is gone.
    std::optional<ExportState> stateOf(qint64 id);

    // Entries whose outcome in Kelvora is not known, oldest first.
    QList<JournalEntry> unsettled();
    // Entries whose state is Unknown, oldest first.
    QList<JournalEntry> unreadable();
    // The newest export that has not been undone.
    std::optional<JournalEntry> lastExported();
    // The newest export of kind, whatever its state.
    std::optional<JournalEntry> newest(ExportKind kind);
    // For each QuickBooks line already exported and not undone, when it went.
    // An export not yet settled counts: its lines may be in Kelvora.
    QHash<QString, QList<QDateTime>> exportedLines();
    // For each QuickBooks line staged after the staged line lastStaged that an
    // export not undone sent, the version the newest row names, its quantity
    // what Kelvora holds after the corrections sent since; an export not yet
    // settled counts, as above.
    QHash<QString, JournalTrackingRow> lastSentOfLinesStagedAfter(const QVariant& lastStaged);

private:
    JournalEntry read(qint64 id);
    void update(qint64 id, ExportState state, bool settled);

    Database& m_staging;
};

// For each TxnLineID the rows give (the line, then its export's moment as the
// journal writes it), the moments it went.
QHash<QString, QList<QDateTime>> linesAndMoments(Statement& rows);

} // namespace halvane
