#include "bench/BenchOptions.h"

#include "core/Dates.h"
#include "core/Errors.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>
#include <limits>

namespace halvane::bench {

namespace {

// About 300,000 sales lines: 60,000 invoices of 5 lines and 6,000 credit memos of 1 to 3.
workspace::WorkspaceOptions defaultSizes()
{
    workspace::WorkspaceOptions options;
    options.customers = 2000;
    options.items = 4000;
    options.sales.invoices = 60000;
    options.sales.linesPerInvoice = 5;
    options.today = QDate::currentDate();
    options.force = true; // the folder is the bench's own
    return options;
}

const QString everythingFrom = QStringLiteral("01/01/1900");
const QString everythingTo = QStringLiteral("12/31/9999");
constexpr qint64 defaultReferenceLines = 10000;
constexpr qint64 defaultCommitRows = 1000;
// Each workstation's invoices with --server: about 10,000 lines.
constexpr int serverInvoices = 2000;
// The evening with --connector: about 100,000 lines over the sales' four weeks.
constexpr int connectorInvoices = 20000;
constexpr int connectorSliceDays = 7;
constexpr int salesWeeks = 4;

qint64 positiveNumber(const QCommandLineParser& parser, const QString& option)
{
    bool ok = false;
    const qint64 value = parser.value(option).toLongLong(&ok);
    if (!ok || value < 1)
        throw Failure(QStringLiteral("--%1 takes a whole number of at least 1, not \"%2\".")
                          .arg(option, parser.value(option)));
    return value;
}

int positiveInt(const QCommandLineParser& parser, const QString& option)
{
    const qint64 value = positiveNumber(parser, option);
    if (value > std::numeric_limits<int>::max())
        throw Failure(QStringLiteral("--%1 is too large (%2).").arg(option).arg(value));
    return int(value);
}

QString operatorDateOption(const QCommandLineParser& parser, const QString& option)
{
    const QString text = parser.value(option);
    if (!parseOperatorDate(text))
        throw Failure(
            QStringLiteral("--%1 takes a date such as 01/31/2024, not \"%2\".").arg(option, text));
    return text;
}

QCommandLineOption numberOption(const char* name, const QString& description, qint64 value)
{
    return QCommandLineOption(QString::fromLatin1(name),
                              description + QStringLiteral(" Default: %1.").arg(value),
                              QStringLiteral("N"), QString::number(value));
}

} // namespace

std::optional<BenchOptions> benchOptions(const QStringList& arguments)
{
    const workspace::WorkspaceOptions defaults = defaultSizes();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times Import Data, Get Inventory On Hand, Validate items, Export Items to Kelvora and "
        "Check QuickBooks Changes on "
        "a large generated workspace, and measures in the same run what the in-memory match "
        "indexes, the one staging transaction per command and the throttled status line save, "
        "and what 10,000 remembered matches cost Validate items. "
        "DIR is the bench's own folder: its workspace files are made anew (kept with --keep), "
        "its staging and Kelvora databases are written, and its QuickBooks exchange log is "
        "replaced."));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("DIR"),
                                 QStringLiteral("The workspace folder, made when missing."));
    const QCommandLineOption keep(
        QStringLiteral("keep"),
        QStringLiteral("Reuse the workspace already in DIR (made when there is none); the size "
                       "options then only apply to a new one."));
    parser.addOptions({
        keep,
        numberOption("customers", QStringLiteral("QuickBooks and Kelvora customers."),
                     defaults.customers),
        numberOption("items", QStringLiteral("QuickBooks and Kelvora inventory items."),
                     defaults.items),
        numberOption("invoices",
                     QStringLiteral("Invoices; credit memos are a tenth of them, of 1 to 3 lines."),
                     defaults.sales.invoices),
        numberOption("lines-per-invoice", QStringLiteral("Average lines of an invoice."),
                     defaults.sales.linesPerInvoice),
        numberOption("seed", QStringLiteral("Seed of the sample data."), defaults.seed),
        QCommandLineOption(
            QStringLiteral("from"),
            QStringLiteral("First date of Import Data. Default: %1.").arg(everythingFrom),
            QStringLiteral("mm/dd/yyyy"), everythingFrom),
        QCommandLineOption(
            QStringLiteral("to"),
            QStringLiteral("Last date of Import Data. Default: %1.").arg(everythingTo),
            QStringLiteral("mm/dd/yyyy"), everythingTo),
        numberOption("reference-lines",
                     QStringLiteral("Staged lines matched by the one-query-per-line reference; "
                                    "its time is scaled to all lines."),
                     defaultReferenceLines),
        numberOption("commit-rows",
                     QStringLiteral("Rows written by the one-commit-per-row reference; its time "
                                    "is scaled to all lines."),
                     defaultCommitRows),
        QCommandLineOption(
            QStringLiteral("scale"),
            QStringLiteral("Also run the commands on a workspace of a tenth of the invoices (in "
                           "DIR/scale-tenth) and print each command's time per line at the full "
                           "size over that at the tenth.")),
        QCommandLineOption(
            QStringLiteral("no-edit-lists"),
            QStringLiteral("Skip printing the seven edit lists, which take long at a million "
                           "lines.")),
        QCommandLineOption(
            QStringLiteral("first-pages"),
            QStringLiteral("Of the seven edit lists, time only how long each takes to show its "
                           "first page in the preview.")),
        QCommandLineOption(
            QStringLiteral("server"),
            QStringLiteral("Time only Export Items by 1, 2, 4 and 8 workstations at once (each a "
                           "halvane-run process with a workspace of its own in DIR) into one "
                           "Kelvora on the database server the ODBC connection string reaches, "
                           "or the file holding one, beside one workstation on Kelvora's SQLite "
                           "file. Each count gets a database of its own, made through the "
                           "connection's database and dropped again. --invoices is each "
                           "workstation's; default %1.")
                .arg(serverInvoices),
            QStringLiteral("CONNECTION")),
        QCommandLineOption(
            QStringLiteral("connector"),
            QStringLiteral(
                "Time only an evening (import, inventory, validate, the edit list "
                "All Items (Detail) to PDF, export) through halvane-connector, driven over "
                "loopback HTTP by the Web Connector's calls, beside the same evening "
                "through halvane-run, on two workspaces of the same company in DIR. "
                "--invoices default %1; --from and --to default to the sales' four "
                "weeks.")
                .arg(connectorInvoices)),
        numberOption("slice-days",
                     QStringLiteral("With --connector, the service imports the dates so many "
                                    "days at a time."),
                     connectorSliceDays),
        QCommandLineOption(QStringLiteral("json"),
                           QStringLiteral("Also write the figures to FILE as JSON."),
                           QStringLiteral("FILE")),
    });

    if (!parser.parse(arguments))
        throw Failure(parser.errorText());
    if (parser.isSet(help)) {
        QTextStream(stdout) << parser.helpText();
        return std::nullopt;
    }
    if (parser.positionalArguments().size() != 1)
        throw Failure(QStringLiteral("give one workspace folder: halvane-bench DIR [options]"));

    BenchOptions options;
    options.dir = QDir(parser.positionalArguments().constFirst()).absolutePath();
    options.keep = parser.isSet(keep);
    options.workspace = defaults;
    options.workspace.customers = positiveInt(parser, QStringLiteral("customers"));
    options.workspace.items = positiveInt(parser, QStringLiteral("items"));
    options.workspace.sales.invoices = positiveInt(parser, QStringLiteral("invoices"));
    options.server = parser.value(QStringLiteral("server"));
    if (!options.server.isEmpty() && !parser.isSet(QStringLiteral("invoices")))
        options.workspace.sales.invoices = serverInvoices;
    options.connector = parser.isSet(QStringLiteral("connector"));
    if (options.connector && !parser.isSet(QStringLiteral("invoices")))
        options.workspace.sales.invoices = connectorInvoices;
    options.sliceDays = positiveInt(parser, QStringLiteral("slice-days"));
    options.workspace.sales.linesPerInvoice =
        positiveInt(parser, QStringLiteral("lines-per-invoice"));
    bool seedOk = false;
    options.workspace.seed = parser.value(QStringLiteral("seed")).toUInt(&seedOk);
    if (!seedOk)
        throw Failure(
            QStringLiteral("--seed takes a whole number from 0 to 4294967295, not \"%1\".")
                .arg(parser.value(QStringLiteral("seed"))));
    options.fromDate = operatorDateOption(parser, QStringLiteral("from"));
    options.toDate = operatorDateOption(parser, QStringLiteral("to"));
    // Sliced from 1900 on, the evening would be mostly empty slices.
    const QString operatorFormat = QStringLiteral("MM/dd/yyyy");
    if (options.connector && !parser.isSet(QStringLiteral("from")))
        options.fromDate =
            options.workspace.today.addDays(-7 * salesWeeks).toString(operatorFormat);
    if (options.connector && !parser.isSet(QStringLiteral("to")))
        options.toDate = options.workspace.today.toString(operatorFormat);
    options.referenceLines = positiveNumber(parser, QStringLiteral("reference-lines"));
    options.commitRows = positiveNumber(parser, QStringLiteral("commit-rows"));
    options.scale = parser.isSet(QStringLiteral("scale"));
    if (parser.isSet(QStringLiteral("no-edit-lists")))
        options.editLists = EditListRun::None;
    else if (parser.isSet(QStringLiteral("first-pages")))
        options.editLists = EditListRun::FirstPage;
    if (parser.isSet(QStringLiteral("json")))
        options.jsonFile = QDir::current().absoluteFilePath(parser.value(QStringLiteral("json")));
    workspace::checkOptions(options.workspace);
    return options;
}

} // namespace halvane::bench
