// halvane-workspace DIR [options]: makes a workspace for demos, tests and
// benchmarks. See --help.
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

QString sampleDescription(const WorkspaceOptions& defaults)
{
    const SampleMisses misses = sampleMisses();
    QString text;
    QTextStream out(&text);
    out << "\nThe workspace:\n"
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
           "(InvoiceLineGroupRet) and ends with a zero-quantity line; invoice references are\n"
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
           "UPC number.\n"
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
    if (holdsPassword(serverConnectionString(dataPath)))
        throw Failure(QStringLiteral("--kelvora-odbc gives a password, which Halvane does not "
                                     "keep or send. Keep it in the ODBC data source or the "
                                     "driver's own password file (PostgreSQL: pgpass), or log in "
                                     "with the system's account (SQL Server: "
                                     "Trusted_Connection=yes), and leave it out here."));
    if (const QString refused = refusedOption(serverConnectionString(dataPath)); !refused.isEmpty())
        throw Failure(QStringLiteral("--kelvora-odbc %1. %2").arg(refused, refusedOptionAdvice()));
    return dataPath;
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
    const QString processInventory = parser.value(QStringLiteral("process-inventory"));
    if (processInventory != QLatin1String("0") && processInventory != QLatin1String("1"))
        throw Failure(
            QStringLiteral("--process-inventory takes 0 or 1, not \"%1\".").arg(processInventory));
    options.processInventory = processInventory == QLatin1String("1");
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
        "QuickBooks company with sample data, for demos, tests and benchmarks."));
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
    });

    QTextStream err(stderr);
    if (!parser.parse(app.arguments())) {
        err << "halvane-workspace: " << parser.errorText() << "\nSee halvane-workspace --help.\n";
        return 2;
    }
    if (parser.isSet(help)) {
        QTextStream(stdout) << parser.helpText() << sampleDescription(defaults);
        return 0;
    }
    if (parser.positionalArguments().size() != 1) {
        err << "halvane-workspace: give one workspace folder: halvane-workspace DIR [options]\n"
               "See halvane-workspace --help.\n";
        return 2;
    }

    const QString dir = parser.positionalArguments().constFirst();
    try {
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
