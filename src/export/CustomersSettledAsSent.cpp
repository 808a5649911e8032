/*
 * Finds staged customers that an earlier export already wrote and lets the operator leave them
 * out. The values of each journalled customer become a key to the numbers it was given, and each
 * staged customer with the same key uses up one of them. The list is changed only when the
 * operator answers No, and the outcome then says how many went.
 */
#include "export/CustomersSettledAsSent.h"

#include "core/CommandOutcome.h"
#include "core/Operator.h"
#include "data/ExportJournal.h"
#include "export/ExportDescription.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace halvane {

namespace {

// The five values as one key; a null is told from an empty text.
QString customerKey(const QVariantList& values)
{
    // Null gives a bare "-" while the text "-" gives "=-", so the two stay apart. The zero
    // character between the parts keeps "AB", "C" from reading the same as "A", "BC".
    QStringList parts;
    for (const QVariant& value : values)
        parts << (value.isNull() ? QStringLiteral("-") : QStringLiteral("=") + value.toString());
    return parts.join(QChar(0));
}

} // namespace

qsizetype leaveOutCustomersSettledAsSent(QList<StagedCustomer>& customers, ExportJournal& journal,
                                         Operator& op, CommandOutcome& outcome)
{
    const std::optional<JournalEntry> last = journal.newest(ExportKind::Customers);
    if (!last || last->state != ExportState::Exported || !last->settledAt.isValid())
        return 0;
    // The numbers it gave each customer's values, in the order it gave them.
    QHash<QString, QList<qint64>> written;
    for (const JournalCustomer& customer : last->customers)
        written[customerKey(
            {customer.name, customer.address, customer.city, customer.state, customer.zip})]
            << customer.number;
    QList<qsizetype> again;
    QList<qint64> numbers;
    for (qsizetype i = 0; i < customers.size(); ++i) {
        const StagedCustomer& customer = customers[i];
        auto numbersOf = written.find(customerKey(
            {customer.name, customer.address, customer.city, customer.state, customer.zip}));
        if (numbersOf == written.end() || numbersOf->isEmpty())
            continue;
        again << i;
        // Each match uses up one number. If the export wrote the same values as 101 and 102 and
        // three such customers are staged, the first two match and the third stays as new.
        numbers << numbersOf->takeFirst();
    }
    if (again.isEmpty())
        return 0;

    const QString name = exportName(*last);
    // Yes leaves the list whole, and the 0 returned says that nobody was left out.
    if (op.askNoByDefault(
            QStringLiteral("Halvane stopped during %1 before it could record whether it reached "
                           "Kelvora, and the export journal has since settled it as exported: "
                           "Kelvora holds the customers it wrote. %2 of the %3 staged customers "
                           "are among them (Kelvora's numbers %4).\r\n\r\nOK to write them to "
                           "Kelvora again, under new customer numbers ?")
                .arg(name, QString::number(again.size()), QString::number(customers.size()),
                     numberRanges(numbers)),
            QStringLiteral("Export Customer Data")))
        return 0;
    // Goes from the back, so that a removal does not shift the positions still to come: of 1 and
    // 3, 3 goes first.
    std::for_each(again.rbegin(), again.rend(), [&](qsizetype i) { customers.removeAt(i); });
    outcome.needsAttention(
        QStringLiteral("%1 left out: %2, settled as exported after Halvane stopped during it, "
                       "wrote them")
            .arg(counted(again.size(), QStringLiteral("staged customer"),
                         QStringLiteral("staged customers")),
                 name));
    return again.size();
}

} // namespace halvane
