/*
 * Turns the differences a comparison found into journal rows that, added to what Kelvora holds,
 * bring it to what QuickBooks has now. planCorrections goes through the findings once and either
 * skips a difference, counts it for a person, or adds one or two rows made from copies of the row
 * that was sent. versionNow makes the row for the present state and gives none where a number it
 * needs is lacking. Each corrected line also leaves a version hash in the plan, so rows and
 * versions are sent together.
 */
#include "reconcile/Corrections.h"

#include "export/ExportItems.h"

#include <QCryptographicHash>

namespace halvane {

namespace {

bool anyOf(const LineChange& change, std::initializer_list<LineChangeKind> kinds)
{
    for (const LineChangeKind kind : kinds) {
        if (change.kinds.contains(kind))
            return true;
    }
    return false;
}

// The line as QuickBooks has it after the change, which two workstations
// checking the same QuickBooks name alike: a correction to it is sent once.
QString versionOf(const LineChange& change)
{
    // The separator keeps neighbouring fields apart: without it "12" before "3" would hash like
    // "1" before "23". Seventeen digits tell any two different doubles apart. A line QuickBooks no
    // longer has goes in with an empty item and quantity 0.
    const QStringList parts{change.modified.toString(Qt::ISODate),
                            change.txnId,
                            change.txnLineId,
                            change.now ? change.now->item : QString(),
                            change.customer,
                            change.date.toString(Qt::ISODate),
                            change.reference,
                            QString::number(change.now ? change.now->quantity : 0, 'g', 17)};
    return QString::fromLatin1(
        QCryptographicHash::hash(parts.join(QChar(0x1f)).toUtf8(), QCryptographicHash::Sha1)
            .toHex());
}

// The version the line goes to: what went, with what QuickBooks has now; none
// where its new item or customer has no Kelvora number.
std::optional<JournalTrackingRow> versionNow(const LineChange& change,
                                             const KelvoraNumbers& numbers)
{
    // Both sent and now must be set, which planCorrections sees to before it calls. Starting from
    // the sent row keeps every field that did not change.
    JournalTrackingRow now = *change.sent;
    now.kelvoraRow = QVariant();
    now.quantity = change.now->quantity;
    if (change.kinds.contains(LineChangeKind::Item)) {
        const std::optional<qint64> item = numbers.item(*change.now);
        if (!item)
            return std::nullopt;
        now.itemNumber = *item;
        now.qbItem = change.now->item;
    }
    if (change.kinds.contains(LineChangeKind::Customer)) {
        const std::optional<qint64> customer = numbers.customer(change.customer);
        if (!customer)
            return std::nullopt;
        now.customerNumber = *customer;
        now.qbCustomer = change.customer;
    }
    if (anyOf(change, {LineChangeKind::Date, LineChangeKind::MovedOutOfRange}))
        now.invoiceDate = change.date;
    if (change.kinds.contains(LineChangeKind::Reference)) {
        now.invoiceRef = change.reference;
        now.invoiceNumber = invoiceNumber(change.reference);
    }
    return now;
}

} // namespace

CorrectionPlan planCorrections(const ChangeFindings& findings, const QString& company,
                               const KelvoraNumbers& numbers)
{
    CorrectionPlan plan;
    plan.send.company = company;
    for (const LineChange& change : findings.changes) {
        // Tested first: an added line without a sent row would otherwise be counted for a person
        // below.
        if (change.kinds.contains(LineChangeKind::LineAdded))
            continue;
        if (change.kinds.contains(LineChangeKind::SaleNotFound) || !change.sent) {
            ++plan.needAPerson;
            continue;
        }
        JournalTrackingRow takenBack = *change.sent;
        takenBack.kelvoraRow = QVariant();
        QList<JournalTrackingRow> rows;
        // The line is gone from QuickBooks, so one row takes back all that went: 5 sent gives -5.
        if (!change.now) {
            takenBack.quantity = -change.sent->quantity;
            rows << takenBack;
        } else {
            std::optional<JournalTrackingRow> now = versionNow(change, numbers);
            if (!now) {
                ++plan.needAPerson;
                continue;
            }
            // A change in what the row is booked on needs two rows: 5 sent of one item, now 3 of
            // another, gives -5 on the old and 3 on the new.
            if (anyOf(change, {LineChangeKind::Item, LineChangeKind::Customer, LineChangeKind::Date,
                               LineChangeKind::MovedOutOfRange, LineChangeKind::Reference})) {
                takenBack.quantity = -change.sent->quantity;
                rows << takenBack << *now;
            } else {
                // versionNow filled in the whole present quantity. Only the difference may go
                // here, or what Kelvora already holds would count twice.
                now->quantity = change.difference();
                rows << *now;
            }
        }
        // Counts the difference once, even where it took two rows.
        ++plan.lines;
        plan.send.rows << rows;
        plan.send.versions.insert(change.txnLineId, versionOf(change));
    }
    return plan;
}

} // namespace halvane
