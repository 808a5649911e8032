// halvane-workspace DIR [options]: makes a workspace for demos, tests and
// benchmarks, or with --empty a workstation's own. See --help.
#include "core/Errors.h"
#include "data/ServerLocation.h"
#include "workspace/SampleCompany.h"
#include "workspace/Workspace.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

using namespace halvane;
using namespace halvane::workspace;

namespace {

const char* const emptyDescription =
    "\nWith --empty --data-path PATH, a workstation's workspace for an office's own data:\n"
    "  brimwell.mdb        staging database, nothing staged; settings: DataPath PATH (stored\n"
    "                      as Tasks > Settings stores it), the rest as in a sample workspace\n"
    "                      below\n"
    "and nothing else: no QuickBooks company, no Kelvora, no report files (the installed ones\n"
    "are read). PATH names the workstation's Kelvora: the folder of its torvex.mdb, or\n"
    "odbc:DATA-SOURCE or odbc:CONNECTION-STRING for Kelvora on a server, without a password.\n"
    "A folder that already holds brimwell.mdb is refused, and nothing is written.\n";

QString sampleDescription(const WorkspaceOptions& defaults)
{
    const SampleMisses misses = sampleMisses();
    QString text;
    QTextStream out(&text);
    out << "\nA sample workspace (without --empty):\n"
           "  brimwell.mdb        staging database; settings: DataPath kelvora, customers matched\n"
           "                      by name, items by description, selected items only off, no\n"
           "                      group selection, both long-name warnings on\n"
           "  kelvora/torvex.mdb  Kelvora's customers and inventory; no sales tracking yet\n"
           "                      (with --kelvora-odbc: on the server, DataPath odbc:CONNECTION)\n"
           "  company.qbxml       the QuickBooks company that the stand-in request processor\n"
           "                      answers from: customers, inventory items, invoices, credit "
           "memos\n"
           "  report definition files built into this program\n"
           "\nThe QuickBooks company holds a fixed set of customers and items besides made-up "
           "ones\n"
           "(at least "
        << minimumCustomers() << " customers and " << minimumItems()
        << " items): names with apostrophes, ampersands,\n"
           "quotation marks and accents, names and descriptions longer than 30 characters, a job,\n"
           "customers without a billing address, items three levels deep, quantities on hand of\n"
           "zero and below, descriptions ending in *. Invoices and credit memos (one for every "
           "ten\n"
           "invoices) are dated over the four weeks up to and including --today, oldest first,\n"
           "each day's last ones on --today. The first invoice holds an item group\n"
           "(InvoiceLineGroupRet, a kit of three items) and ends with a zero-quantity line; every\n"
           "twentieth invoice after it and the last one hold the kit too, and the last credit\n"
           "memo returns one (CreditMemoLineGroupRet). Invoice references are\n"
           "numbers from 1001, every tenth from the second written INV-nnnn; credit memos are\n"
           "numbered from 5001. Invoices have --lines-per-invoice lines on average (the total is\n"
           "exact), not counting the group's lines.\n"
           "\nWith the generated settings every customer and item has a Kelvora counterpart whose\n"
           "name or description equals what Halvane stages (trimmed, first 30 characters, * kept)\n"
           "apart from letter case, except these, which deliberately do not match:\n"
           "  customers (QuickBooks full names):\n";
    for (const QString& name : misses.customers) {
        out << "    " << name
            << (misses.customersWithoutRow.contains(name)
                    ? "  (not in Kelvora)\n"
                    : "  (in Kelvora under another name, with this phone number)\n");
    }
    out << "  items (QuickBooks sales descriptions, none in Kelvora):\n";
    for (const QString& description : misses.items)
        out << "    " << description << "\n";
    out << "Matching customers by phone number, only the customer named by a phone number "
           "matches.\n"
           "Made-up items are named by their Kelvora item number (Garden:10017): with their group\n"
           "selected and item levels above 0 they also match by item number. Nothing matches by\n"
           "UPC number. With Selected Items Only on, Halvane stages the descriptions ending in *\n"
           "without it, on sales lines and inventory alike, so those match no Kelvora item.\n"
           "\nWith --edited-on DATE (after --today), company-edited.qbxml is the same company as\n"
           "it stands after an office corrected it in QuickBooks on DATE, each change modifying\n"
           "its transaction then: invoice 1002 (the second) has its first line's quantity up by\n"
           "2, the next its largest quantity down, then an item changed on the first line, the\n"
           "customer changed, the last line removed, the invoice deleted (listed by\n"
           "TxnDeletedQueryRq), voided (every quantity 0), dated 40 days earlier, a line of 3\n"
           "added, and the reference changed to 9001 and more; the first credit memo has its\n"
           "first line's quantity up by 2. Export from company.qbxml, copy company-edited.qbxml\n"
           "over it, and Check QuickBooks Changes finds each of them.\n"
           "\nThe same options, --seed and --today give the same files, byte for byte. Defaults: "
        << defaults.customers << " customers, " << defaults.items << " items, "
        << defaults.sales.invoices << " invoices of " << defaults.sales.linesPerInvoice
        << " lines, seed " << defaults.seed << ", today's date.\n";
    return text;
}

int wholeNumber(const QCommandLineParser& parser, const QString& option)
{
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok)
        throw Failure(QStringLiteral("--%1 takes a whole number, not \"%2\".")
                          .arg(option, parser.value(option)));
    return value;
}

// The Data Path of the server database --kelvora-odbc names, written with or
// without "odbc:".
QString serverDataPath(const QString& connection)
{
    const QString dataPath = namesServer(connection)
                                 ? connection.trimmed()
                                 : QStringLiteral("odbc:") + connection.trimmed();
    if (dataPath.size() == QLatin1String("odbc:").size())
        throw Failure(QStringLiteral("--kelvora-odbc takes an ODBC data source name or "
                                     "connection string."));
    refuseUnsafeDataPath(dataPath, "kelvora-odbc");
    return dataPath;
}

bool processInventoryFrom(const QCommandLineParser& parser)
{
    const QString processInventory = parser.value(QStringLiteral("process-inventory"));
    if (processInventory != QLatin1String("0") && processInventory != QLatin1String("1"))
        throw Failure(
            QStringLiteral("--process-inventory takes 0 or 1, not \"%1\".").arg(processInventory));
    return processInventory == QLatin1String("1");
}

// An office's workspace holds no sample data, so no option that shapes it goes with --empty.
void refuseSampleOptions(const QCommandLineParser& parser)
{
    for (const char* option : {"customers", "items", "invoices", "lines-per-invoice", "seed",
                               "today", "force", "kelvora-odbc", "edited-on"}) {
        if (parser.isSet(QLatin1String(option)))
            throw Failure(QStringLiteral("--empty makes a workspace without sample data: leave "
                                         "out --%1.")
                              .arg(QLatin1String(option)));
    }
}

WorkspaceOptions optionsFrom(const QCommandLineParser& parser)
{
    WorkspaceOptions options;
    options.customers = wholeNumber(parser, QStringLiteral("customers"));
    options.items = wholeNumber(parser, QStringLiteral("items"));
    options.sales.invoices = wholeNumber(parser, QStringLiteral("invoices"));
    options.sales.linesPerInvoice = wholeNumber(parser, QStringLiteral("lines-per-invoice"));
    bool ok = false;
    options.seed = parser.value(QStringLiteral("seed")).toUInt(&ok);
    if (!ok)
        throw Failure(
            QStringLiteral("--seed takes a whole number from 0 to 4294967295, not \"%1\".")
                .arg(parser.value(QStringLiteral("seed"))));
    options.today = parser.isSet(QStringLiteral("today"))
                        ? QDate::fromString(parser.value(QStringLiteral("today")), Qt::ISODate)
                        : QDate::currentDate();
    if (parser.isSet(QStringLiteral("edited-on"))) {
        options.editedOn =
            QDate::fromString(parser.value(QStringLiteral("edited-on")), Qt::ISODate);
        if (!options.editedOn.isValid())
            throw Failure(QStringLiteral("--edited-on takes a date written yyyy-mm-dd, not \"%1\".")
                              .arg(parser.value(QStringLiteral("edited-on"))));
    }
    options.processInventory = processInventoryFrom(parser);
    options.force = parser.isSet(QStringLiteral("force"));
    if (parser.isSet(QStringLiteral("kelvora-odbc")))
        options.kelvoraServer = serverDataPath(parser.value(QStringLiteral("kelvora-odbc")));
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("halvane-workspace"));
    const WorkspaceOptions defaults;

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Makes a Halvane workspace in DIR: a staging database, a Kelvora database and a "
        "QuickBooks company with sample data, for demos, tests and benchmarks; with --empty, "
        "a workstation's workspace whose staging database alone names its Kelvora."));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("DIR"),
                                 QStringLiteral("The workspace folder, made when missing."));
    auto number = [](const char* name, const char* description, auto value) {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(description),
                                  QStringLiteral("N"), QString::number(value));
    };
    parser.addOptions({
        number("customers", "Number of QuickBooks customers.", defaults.customers),
        number("items", "Number of QuickBooks inventory items.", defaults.items),
        number("invoices", "Number of invoices.", defaults.sales.invoices),
        number("lines-per-invoice", "Average number of lines of an invoice.",
               defaults.sales.linesPerInvoice),
        QCommandLineOption(QStringLiteral("seed"), QStringLiteral("Seed of the sample data."),
                           QStringLiteral("S"), QString::number(defaults.seed)),
        QCommandLineOption(QStringLiteral("today"),
                           QStringLiteral("The last day sales are dated (default: today)."),
                           QStringLiteral("yyyy-mm-dd")),
        QCommandLineOption(QStringLiteral("edited-on"),
                           QStringLiteral("Also write company-edited.qbxml: the company as "
                                          "corrected in QuickBooks on this day (see below)."),
                           QStringLiteral("yyyy-mm-dd")),
        QCommandLineOption(QStringLiteral("process-inventory"),
                           QStringLiteral("ProcessInventory of the settings row."),
                           QStringLiteral("0|1"), defaults.processInventory ? "1" : "0"),
        QCommandLineOption(QStringLiteral("force"),
                           QStringLiteral("Replace the generated files of an existing workspace.")),
        QCommandLineOption(QStringLiteral("kelvora-odbc"),
                           QStringLiteral("Put Kelvora's tables and sample records into this "
                                          "existing, empty server database (an ODBC data source "
                                          "name or connection string, without a password) in "
                                          "place of kelvora/torvex.mdb; the Data Path becomes "
                                          "odbc:CONNECTION."),
                           QStringLiteral("CONNECTION")),
        QCommandLineOption(QStringLiteral("empty"),
                           QStringLiteral("Make a workstation's workspace: an empty staging "
                                          "database whose Data Path is --data-path, and nothing "
                                          "else.")),
        QCommandLineOption(QStringLiteral("data-path"),
                           QStringLiteral("With --empty: the Data Path of the workstation's "
                                          "Kelvora, its folder or odbc:CONNECTION (without a "
                                          "password)."),
                           QStringLiteral("PATH")),
    });

    QTextStream err(stderr);
    if (!parser.parse(app.arguments())) {
        err << "halvane-workspace: " << parser.errorText() << "\nSee halvane-workspace --help.\n";
        return 2;
    }
    if (parser.isSet(help)) {
        QTextStream(stdout) << parser.helpText() << emptyDescription << sampleDescription(defaults);
        return 0;
    }
    if (parser.positionalArguments().size() != 1) {
        err << "halvane-workspace: give one workspace folder: halvane-workspace DIR [options]\n"
               "See halvane-workspace --help.\n";
        return 2;
    }

    const QString dir = parser.positionalArguments().constFirst();
    try {
        if (parser.isSet(QStringLiteral("empty"))) {
            refuseSampleOptions(parser);
            const QString dataPath = createEmptyWorkspace(
                dir, parser.value(QStringLiteral("data-path")), processInventoryFrom(parser));
            QTextStream(stdout) << "Workspace made in " << QDir::toNativeSeparators(dir)
                                << ": brimwell.mdb with nothing staged; Data Path: " << dataPath
                                << "\n";
            return 0;
        }
        if (parser.isSet(QStringLiteral("data-path")))
            throw Failure(QStringLiteral("--data-path goes with --empty; a sample workspace's "
                                         "Kelvora is its own (or --kelvora-odbc)."));
        const WorkspaceOptions options = optionsFrom(parser);
        createWorkspace(dir, options);
        QTextStream(stdout) << "Workspace made in " << QDir::toNativeSeparators(dir) << ": "
                            << options.customers << " customers, " << options.items << " items, "
                            << options.sales.invoices << " invoices, "
                            << options.sales.creditMemos() << " credit memos.\n";
    } catch (const Failure& failure) {
        err << "halvane-workspace: " << failure.description() << "\n";
        return 1;
    }
    return 0;
}
