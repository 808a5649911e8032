#include "export/ExportCustomers.h"

#include "core/CommandContext.h"
#include "core/CommandOutcome.h"
#include "core/Errors.h"
#include "core/Numbers.h"
#include "core/Operator.h"
#include "core/Session.h"
#include "core/Text.h"
#include "data/KelvoraStore.h"
#include "data/RowColumns.h"
#include "data/StagingStore.h"
#include "export/ConflictRetry.h"
#include "export/CustomersSettledAsSent.h"
#include "export/JournalledCommit.h"
#include "export/UnfinishedExports.h"

#include <QSet>
#include <algorithm>
#include <limits>

namespace halvane {

namespace {

const RowColumns<StagedCustomer> customerColumns{
    {"c_name", &StagedCustomer::name}, {"c_address", &StagedCustomer::address},
    {"c_city", &StagedCustomer::city}, {"c_state", &StagedCustomer::state},
    {"c_zip", &StagedCustomer::zip},
};

QSet<qint64> numbersInUse(Database& kelvora)
{
    QSet<qint64> used;
    Statement query = kelvora.prepare(QStringLiteral("select c_number from customer")).run();
    while (query.next())
        used.insert(query.value(0).toLongLong());
    return used;
}

// The free numbers above start, one per customer, shown as they are tried.
QList<qint32> newCustomerNumbers(qint32 start, qsizetype count, const QSet<qint64>& used,
                                 Operator& op)
{
    QList<qint32> numbers;
    qint64 candidate = start;
    while (numbers.size() < count) {
        ++candidate;
        if (candidate > std::numeric_limits<qint32>::max())
            throw Failure(
                QStringLiteral(
                    "No customer numbers are left above %1: Kelvora's customer numbers end at "
                    "%2. Nothing was exported; start from a lower number.")
                    .arg(start)
                    .arg(std::numeric_limits<qint32>::max()));
        op.status(QStringLiteral("Customer: ") + QString::number(candidate));
        if (!used.contains(candidate))
            numbers.append(qint32(candidate));
    }
    return numbers;
}

// How many of the customers Kelvora has already, by the name rule Validate
// matches by and View Customers shades by.
qsizetype customersKelvoraHas(Database& kelvora, const QList<StagedCustomer>& customers)
{
    QSet<QString> names;
    Statement query = kelvora.prepare(QStringLiteral("select c_name from customer")).run();
    while (query.next()) {
        if (!query.value(0).isNull())
            names.insert(customerNameKey(query.value(0).toString()));
    }
    return std::count_if(customers.cbegin(), customers.cend(), [&](const StagedCustomer& c) {
        return names.contains(customerNameKey(c.name.toString()));
    });
}

// "OK to export customers to Kelvora ?"; when Kelvora has some of them
// already it says how many, and No is its default.
bool askToExport(Operator& op, qsizetype customers, qsizetype known)
{
    const QString question = QStringLiteral("OK to export customers to Kelvora ?");
    const QString title = QStringLiteral("Export Customer Data");
    if (known == 0)
        return op.ask(question, title);
    return op.askNoByDefault(
        question +
            QStringLiteral("\r\n\r\n%1 of the %2 to export %3 already in Kelvora by name (shaded "
                           "in View Customers). Yes adds %4 again under %5; No exports "
                           "nothing, so that you can delete %4 in View Customers first.")
                .arg(known)
                .arg(counted(customers, QStringLiteral("customer"), QStringLiteral("customers")))
                .arg(known == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                     known == 1 ? QStringLiteral("it") : QStringLiteral("them"),
                     known == 1 ? QStringLiteral("a new number") : QStringLiteral("new numbers")),
        title);
}

// Why a starting number outside the 32-bit range is refused: the end of the
// range it lies beyond.
QString startingNumberOutOfRange(const QString& typed)
{
    const QString shown = typed.trimmed();
    if (localeNumber(typed).value_or(0) < 0)
        return QStringLiteral("The starting customer number %1 is too small: Kelvora's customer "
                              "numbers begin at %2. Nothing was exported.")
            .arg(shown, QString::number(std::numeric_limits<qint32>::min()));
    return QStringLiteral("The starting customer number %1 is too large: Kelvora's customer "
                          "numbers end at %2. Nothing was exported.")
        .arg(shown, QString::number(std::numeric_limits<qint32>::max()));
}

// "3 customers written, numbers 1001 to 1004."
QString customersWrittenSummary(const QList<qint32>& numbers)
{
    const QString written =
        counted(numbers.size(), QStringLiteral("customer"), QStringLiteral("customers")) +
        QStringLiteral(" written");
    if (numbers.isEmpty())
        return written + QLatin1Char('.');
    const auto [lowest, highest] = std::minmax_element(numbers.cbegin(), numbers.cend());
    if (*lowest == *highest)
        return written + QStringLiteral(", number %1.").arg(*lowest);
    return written + QStringLiteral(", numbers %1 to %2.").arg(*lowest).arg(*highest);
}

} // namespace

std::optional<qint32> startingCustomerNumber(const QString& typed)
{
    const auto number = localeNumber(typed);
    if (!number)
        return 1000;
    return toInt32HalfEven(*number);
}

void exportCustomers(CommandContext& ctx)
{
    Operator& op = ctx.op;
    requireSettledExports(ctx.staging, op);
    // Customers an export settled after a crash already wrote are asked about
    // first; Kelvora's customers are then read before the question, which
    // says how many of the others to export Kelvora has already.
    QList<StagedCustomer> customers = readRows(ctx.staging.database(), customerColumns,
                                               QStringLiteral("from qb_customers order by id"));
    ExportJournal journal(ctx.staging.database());
    if (leaveOutCustomersSettledAsSent(customers, journal, op, ctx.outcome) > 0 &&
        customers.isEmpty()) {
        ctx.outcome.summary = customersWrittenSummary({});
        op.inform(QStringLiteral("End of Customer Export"), QStringLiteral("Customer Export"));
        return;
    }
    KelvoraStore kelvora(ctx.session.settings.PM_PATH);
    Database& target = kelvora.database();
    target.requireIntact();
    target.requireColumns(QStringLiteral("customer"),
                          {QStringLiteral("c_number"), QStringLiteral("c_name"),
                           QStringLiteral("c_address"), QStringLiteral("c_city"),
                           QStringLiteral("c_state"), QStringLiteral("c_zip")});
    const qsizetype known = customersKelvoraHas(target, customers);
    if (!askToExport(op, customers.size(), known))
        return;
    target.requireColumns(QStringLiteral("cust_sales_history"),
                          {QStringLiteral("C_Number"), QStringLiteral("Sales_Category")});

    const std::optional<QString> typed = op.askStartingNumber();
    if (!typed)
        return;
    const std::optional<qint32> start = startingCustomerNumber(*typed);
    if (!start)
        throw Failure(startingNumberOutOfRange(*typed));
    ctx.session.cStart = *start;

    QList<qint32> numbers;
    retryOnConflict([&] {
        ImmediateWriteTransaction transaction(target);
        // The numbers in use hold until the commit: another workstation
        // giving numbers waits for it.
        target.lockTables({QStringLiteral("customer")});
        numbers = newCustomerNumbers(*start, customers.size(), numbersInUse(target), op);
        JournalEntry entry = newExportEntry(ExportKind::Customers, target.location());
        for (qsizetype i = 0; i < customers.size(); ++i) {
            const StagedCustomer& customer = customers[i];
            entry.customers << JournalCustomer{QVariant(),       numbers[i],    customer.name,
                                               customer.address, customer.city, customer.state,
                                               customer.zip};
            for (int category = 1; category <= 12; ++category)
                entry.history << JournalHistoryRow{QVariant(), numbers[i], category};
        }
        // Many rows a statement where the engine takes them, as the twelve below.
        target.insertRowsGivingKeys(
            QStringLiteral("customer"),
            {QStringLiteral("c_number"), QStringLiteral("c_name"), QStringLiteral("c_address"),
             QStringLiteral("c_city"), QStringLiteral("c_state"), QStringLiteral("c_zip")},
            entry.customers.size(),
            [&](qsizetype i) {
                const JournalCustomer& row = entry.customers.at(i);
                return QVariantList{row.number, row.name,  row.address,
                                    row.city,   row.state, row.zip};
            },
            [&](qsizetype i, const QVariant& key) { entry.customers[i].kelvoraRow = key; });
        // Each customer's twelve rows.
        target.insertRowsGivingKeys(
            QStringLiteral("cust_sales_history"),
            {QStringLiteral("C_Number"), QStringLiteral("Sales_Category")}, entry.history.size(),
            [&](qsizetype i) {
                const JournalHistoryRow& row = entry.history.at(i);
                return QVariantList{row.customerNumber, row.category};
            },
            [&](qsizetype i, const QVariant& key) { entry.history[i].kelvoraRow = key; });
        commitExport(transaction, journal, entry);
    });
    ctx.outcome.summary = customersWrittenSummary(numbers);
    if (known != 0)
        ctx.outcome.needsAttention(
            counted(known, QStringLiteral("customer"), QStringLiteral("customers")) +
            QStringLiteral(" that Kelvora had already by name added again"));
    op.inform(QStringLiteral("End of Customer Export"), QStringLiteral("Customer Export"));
}

} // namespace halvane
